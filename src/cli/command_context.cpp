/*
 * Gives one command run its view of the instrument. The constructor checks --device and --decimal.
 * look() first tries a program already serving the instrument over a local stream, and otherwise
 * opens the HID platform (the simulated one under --demo) and a DeviceSession. connect() turns the
 * link found by that lookup into the session or into a CommandEnd carrying an exit code and a
 * message. The session is made once and kept in session_, and devices_ points into it only when it
 * is the device session.
 */
#include "cli/command_context.h"

#include "cli/exit_code.h"
#include "cli/shared_session.h"
#include "clock/local_clock.h"
#include "device/access_help.h"
#include "device/device_selector.h"
#include "numbers/number_input.h"
#include "settings/config_location.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>

namespace vestrix::cli {

namespace {

// The demo window keeps its settings apart from the real program's.
QString SettingsName(bool demo) { return demo ? QStringLiteral("demo.ini") : QStringLiteral("config.ini"); }

}  // namespace

CommandEnd NoReplyEnd(const InstrumentSession& session, std::string line) {
  // When the serving program has gone, its lost() text replaces the caller's line and the code
  // becomes kNoInstrument instead of kNoReply.
  if (!session.lost().empty()) return {kNoInstrument, session.lost()};
  return {kNoReply, std::move(line)};
}

std::string AccessAdvice() { return device::AccessHelpFor(QCoreApplication::applicationDirPath()).advice; }

std::string InUseText(const device::Refusal& refusal) {
  // An empty holder gives "in use by another program".
  return "the instrument at " + refusal.node + " is in use by " +
         (refusal.holder.empty() ? std::string("another program") : refusal.holder);
}

CommandContext::CommandContext(const Invocation& invocation, ConsoleEnvironment& environment, StandardOutput& output)
    : args_(invocation), env_(environment), output_(output) {
  if (const std::optional<std::string> name = args_.value("--device")) {
    // A link to the node (a udev symlink) names the same device; a serial
    // number or a port path is taken as it stands.
    const QString canonical = QFileInfo(QString::fromStdString(*name)).canonicalFilePath();
    // The canonical path is used only when the name contains '/' and resolves to an existing file,
    // since canonicalFilePath() is empty otherwise; a serial such as "ABC123" is kept as given.
    wanted_ = canonical.isEmpty() || name->find('/') == std::string::npos ? *name : canonical.toStdString();
    if (wanted_.empty()) throw CommandEnd{kUsage, "--device needs a device node, serial number or port path"};
  }
  if (const std::optional<std::string> decimal = args_.value("--decimal")) {
    if (*decimal != "point" && *decimal != "comma") {
      throw CommandEnd{kUsage, "--decimal is 'point' or 'comma', not '" + *decimal + "'"};
    }
    // Only the environment's separator changes; positive() below still parses its options with
    // '.'.
    env_.decimalSeparator = *decimal == "comma" ? QLatin1Char(',') : QLatin1Char('.');
  }
}

CommandContext::~CommandContext() {
  // The session's readers stop before the services they read from go away.
  session_.reset();
  platform_.reset();
}

InstrumentSession& CommandContext::look() {
  if (session_) return *session_;
  // Evaluated before any session is chosen, so a bad --signal, or --signal without --demo, ends
  // the command even when a serving program would have been used.
  const sim::DemoSignal signal = demoSignal();
  if (std::unique_ptr<SharedSession> shared = served()) {
    session_ = std::move(shared);
    // link_ keeps discover()'s result from this one lookup, and connect() switches on it later.
    link_ = session_->discover();
    return *session_;
  }
  return devices(signal);
}

DeviceSession& CommandContext::lookAtDevices() {
  if (devices_ != nullptr) return *devices_;
  // A shared session already in session_ leaves devices_ null, so the devices are not opened
  // beside it.
  if (session_) throw CommandEnd{kUsage, "the instrument is served by another program here"};
  return devices(demoSignal());
}

sim::DemoSignal CommandContext::demoSignal() const {
  if (!args_.has("--demo")) {
    if (args_.has("--signal")) throw CommandEnd{kUsage, "--signal goes with --demo"};
    return {};
  }
  const std::string signal = args_.value("--signal").value_or("wave");
  const std::optional<sim::DemoSignal> named = sim::SignalNamed(signal);
  if (!named) throw CommandEnd{kUsage, "--signal is " + std::string(sim::kSignalNames) + ", not '" + signal + "'"};
  return *named;
}

std::unique_ptr<SharedSession> CommandContext::served() {
  // With no serverAddress function, or an empty address, no serving program is tried.
  if (!env_.serverAddress) return nullptr;
  const std::string address = env_.serverAddress(args_.has("--demo"), nullptr);
  if (address.empty()) return nullptr;
  // The devices are used where no program serves: said where one is there
  // but cannot be used, so that its instrument is not taken for this one.
  std::string error;
  std::unique_ptr<share::LocalStream> stream =
      share::ConnectLocal(address, SharedSession::kQueueLimit, InstrumentSession::kReplyTimeoutMs, &error);
  if (!stream) {
    // Nothing is said when ConnectLocal gave no error text.
    if (!error.empty()) note(error + ": using the devices");
    return nullptr;
  }
  std::string why;
  std::unique_ptr<SharedSession> shared =
      SharedSession::Open(std::move(stream), InstrumentSession::kReplyTimeoutMs, &why);
  if (!shared) {
    note("the program serving the instrument at " + address + " " + why + ": using the devices");
    return nullptr;
  }
  // Another instrument than the one named: this program goes to its own.
  const share::InstrumentIdentity served = shared->identity();
  // When the selector does not name the served instrument, shared is destroyed on return and
  // look() opens the devices instead.
  if (!device::DeviceSelector(wanted_).names(served.node, served.serial, served.port)) return nullptr;
  if (args_.has("--signal")) {
    note("--signal is not used: another program serves the simulated instrument (" + address + ")");
  }
  return shared;
}

DeviceSession& CommandContext::devices(const sim::DemoSignal& signal) {
  // Set only under --demo, so demoLoad() stays null for served and real instruments.
  if (args_.has("--demo")) demoLoad_ = signal.load;
  // platform_ is filled before the DeviceSession that is built on *platform_, and the destructor
  // frees them in the reverse order.
  platform_ = args_.has("--demo") ? env_.demoPlatform(signal) : env_.systemPlatform();
  auto devices = std::make_unique<DeviceSession>(*platform_, wanted_);
  // A non-owning alias of the object that session_ owns from the next line on.
  devices_ = devices.get();
  session_ = std::move(devices);
  link_ = session_->discover();
  return *devices_;
}

InstrumentSession& CommandContext::connect() {
  InstrumentSession& session = look();
  // An empty wanted_ leaves the message without an " at ..." part.
  const std::string at = wanted_.empty() ? "" : " at " + wanted_;
  switch (link_) {
    case InstrumentSession::Link::Connected:
      if (!session.lost().empty()) throw CommandEnd{kNoInstrument, session.lost()};
      // awaitReader() is waited on only at the first connect; heard_ skips the wait on later
      // calls.
      if (!heard_ && !session.awaitReader()) {
        throw CommandEnd{kNoReply, "no reply from the instrument within one second"};
      }
      heard_ = true;
      return session;
    case InstrumentSession::Link::NoInstrument:
      throw CommandEnd{kNoInstrument, "no VESTRIX instrument" + at + " (see 'vestrix-cli list')"};
    case InstrumentSession::Link::NoAccess: break;
  }
  // look() returns the cached session here, so no second lookup happens.
  const std::string node = deviceNode();
  // A refusal because another program holds the instrument gets its own text; every other
  // no-access case gets the access advice.
  if (session.refusal() && session.refusal()->kind == device::Refusal::Kind::InUse) {
    throw CommandEnd{kNoAccess, InUseText(*session.refusal())};
  }
  throw CommandEnd{kNoAccess,
                   "no read/write access to " + (node.empty() ? "the instrument" : node) + ": " + AccessAdvice()};
}

std::string CommandContext::deviceNode() { return look().node(); }

std::string CommandContext::deviceSerial() { return look().identity().serial; }

void CommandContext::note(const std::string& line) {
  std::fputs(("vestrix-cli: " + line + "\n").c_str(), env_.err);
  std::fflush(env_.err);
}

std::optional<long long> CommandContext::count(const std::string& option) const {
  const std::optional<std::string> text = args_.value(option);
  if (!text) return std::nullopt;
  bool ok = false;
  // The base-10 parse turns "0", "-3", "1.5" or "abc" into a kUsage end, so any returned value is
  // at least 1.
  const long long n = QString::fromStdString(*text).toLongLong(&ok, 10);
  if (!ok || n < 1) throw CommandEnd{kUsage, option + " takes a whole number from 1, not '" + *text + "'"};
  return n;
}

std::optional<double> CommandContext::positive(const std::string& option, const std::string& what) const {
  const std::optional<std::string> text = args_.value(option);
  if (!text) return std::nullopt;
  // The value must be finite and in (0, 1e9]; "2.5" passes, while "0" or a value over 1e9 ends
  // with kUsage.
  const std::optional<double> n = numbers::ParseNumber(QString::fromStdString(*text), QLatin1Char('.'));
  if (!n || !std::isfinite(*n) || *n <= 0 || *n > 1e9) {
    throw CommandEnd{kUsage, option + " takes " + what + " above 0, not '" + *text + "'"};
  }
  return n;
}

QString CommandContext::settingsFile() const {
  // A settings file given in the environment wins; otherwise demo.ini or config.ini is placed via
  // ConfigFilePath from the application directory.
  if (!env_.settingsFile.isEmpty()) return env_.settingsFile;
  return settings::ConfigFilePath(QCoreApplication::applicationDirPath(), SettingsName(args_.has("--demo")));
}

std::int64_t CommandContext::measuredUnixMs() {
  // Before look() has made a session, or when the session has no measurement time, the current
  // clock is used.
  const std::optional<std::int64_t> at = session_ ? session_->measuredAtMs() : std::nullopt;
  return at ? *at : env_.unixMs();
}

record::ClockReading CommandContext::measuredLocalClock() {
  // Same choice as measuredUnixMs, converted to a local clock reading from the measurement time.
  const std::optional<std::int64_t> at = session_ ? session_->measuredAtMs() : std::nullopt;
  return at ? clock::LocalClockAt(*at) : env_.localClock();
}

}  // namespace vestrix::cli
