/*
 * Serves the instrument this program holds to other local programs. It connects to the device
 * directly, opens a local listener at the address the environment supplies, and hands both to a
 * server that relays instrument messages and connection changes. The session's callbacks are wired
 * to the server before polling starts. The call then blocks in the session's wait until a
 * termination signal or the --duration timer interrupts it. Afterwards polling stops and the
 * callbacks are cleared before the server is destroyed.
 */
#include "cli/commands.h"
#include "cli/exit_code.h"
#include "loop/signal_watch.h"
#include "share/link_server.h"

#include <QTimer>

#include <algorithm>

namespace vestrix::cli {

int ServeCommand(CommandContext& context) {
  const std::optional<double> duration = context.seconds("--duration");
  // --client-buffer counts KiB, 1024 (1 MiB) by default, capped at 1024*1024 KiB (1 GiB) before
  // multiplying, so 4 gives 4096 bytes and a huge count cannot overflow.
  const std::size_t queueLimit = static_cast<std::size_t>(
      std::min<long long>(context.count("--client-buffer").value_or(1024), 1024 * 1024) * 1024);
  ConsoleEnvironment& env = context.env();
  std::string why = "no place to listen at";
  // Without a serverAddress hook the address stays empty and is refused on the next line.
  const std::string address = env.serverAddress ? env.serverAddress(context.args().has("--demo"), &why) : std::string();
  if (address.empty()) throw CommandEnd{kNoAccess, "no private folder for the socket: " + why};
  // The instrument itself, never through another server.
  DeviceSession& session = context.lookAtDevices();
  context.connect();
  std::string error;
  std::unique_ptr<share::LocalListener> listener = share::ListenLocal(address, queueLimit, &error);
  if (!listener) throw CommandEnd{kNoAccess, error};
  const std::unique_ptr<share::InstrumentServer> served =
      share::ServeLink(session.link(), std::move(listener), env.unixMs);
  share::InstrumentServer& server = *served;
  server.onNote = [&](const std::string& line) { context.note(line); };
  session.onInstrumentMessage = [&](const std::uint8_t* data, std::size_t size) {
    server.instrumentMessage(data, size);
  };
  session.onConnection = [&](bool connected) {
    server.connectionChanged();
    context.note(connected ? "the instrument is back: serving it again"
                           : "the instrument is gone: waiting for it to come back");
  };
  session.readUnit();
  session.startPolling();
  context.note("serving the instrument at " + session.node() + " to the programs of this user, at " + address);
  loop::SignalWatch termination([&] { session.interrupt(); });
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [&] { session.interrupt(); });
  // QTimer takes int milliseconds, so the duration is capped at 2e9 ms, below INT_MAX. Without
  // --duration, only a signal ends the serve.
  if (duration) limit.start(static_cast<int>(std::min(*duration * 1000.0, 2.0e9)));
  // The condition is never met, so this returns only when the signal or the timer calls
  // interrupt(); -1 is passed as the time limit.
  session.waitFor([] { return false; }, -1);
  session.stopPolling();
  // The callbacks are cleared before served is destroyed at return, because they capture server by
  // reference.
  session.onInstrumentMessage = nullptr;
  session.onConnection = nullptr;
  return kDone;
}

}  // namespace vestrix::cli
