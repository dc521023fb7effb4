/*
 * Runs one measuring stretch on the connected instrument. It starts polling and insists on a first
 * measurement within the session's reply timeout. It then keeps polling until finished() holds,
 * the seconds run out, a termination signal comes or the silence limit passes. Each of these ways
 * out calls session.interrupt(), which is what lets the single waitFor(finished, -1) return. The
 * timers and flags are locals that the callbacks reach by reference, so onMeasurement and
 * onConnection are cleared before run() returns.
 */
#include "cli/measurement_run.h"

#include "cli/exit_code.h"
#include "loop/signal_watch.h"

#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace vestrix::cli {

std::int64_t MeasurementRun::elapsedMs() const { return context_.env().monotonicMs() - startMs_; }

void MeasurementRun::run(const std::function<void(const protocol::MeasurementSample&)>& onSample,
                         const std::function<bool()>& finished, std::optional<double> seconds) {
  InstrumentSession& session = context_.connect();
  startMs_ = context_.env().monotonicMs();
  loop::SignalWatch termination([&] {
    signalled_ = true;
    session.interrupt();
  });
  QTimer silence;
  silence.setSingleShot(true);
  bool silenced = false;
  QObject::connect(&silence, &QTimer::timeout, [&] {
    silenced = true;
    session.interrupt();
  });
  if (silenceLimitMs_) {
    session.onMeasurement = [&](const protocol::MeasurementSample& sample) {
      // Every sample restarts the single-shot silence timer; QTimer takes an int, so the limit is
      // capped at 2e9 ms.
      silence.start(static_cast<int>(std::min<std::int64_t>(*silenceLimitMs_, 2000000000)));
      onSample(sample);
    };
  } else {
    session.onMeasurement = onSample;
  }
  session.onConnection = [this](bool connected) {
    context_.note(connected ? "the instrument is back: measuring again"
                            : "the instrument is gone: waiting for it to come back");
  };
  // Silence while connected is said once, and its end once.
  std::uint64_t seen = session.measurements();
  bool silent = false;
  QTimer watchdog;
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    // Silent means connected with no new measurement since the previous tick; a disconnection also
    // ends the silent state, and only changes of state are noted.
    const bool quiet = session.connected() && session.measurements() == seen;
    if (quiet != silent) {
      context_.note(quiet ? "no measurement from the instrument for a second: still asking"
                          : "measurements come again");
    }
    silent = quiet;
    seen = session.measurements();
  });
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [&] { session.interrupt(); });
  session.startPolling();
  const std::uint64_t before = session.measurements();
  const bool first =
      session.waitFor([&] { return session.measurements() != before; }, InstrumentSession::kReplyTimeoutMs);
  if (!session.lost().empty()) throw CommandEnd{kNoInstrument, session.lost()};
  if (!first && !session.interrupted()) {
    session.stopPolling();
    throw CommandEnd{kNoReply, "no measurement from the instrument within one second"};
  }
  watchdog.start(InstrumentSession::kReplyTimeoutMs);
  if (seconds) {
    // The duration counts from the start of run(), first wait included: 10 s with the first sample
    // after 300 ms leaves 9700 ms, and a negative rest is clamped to 0.
    const double remaining = *seconds * 1000.0 - static_cast<double>(elapsedMs());
    limit.start(static_cast<int>(std::clamp(remaining, 0.0, 2.0e9)));
  }
  if (silenceLimitMs_ && !silence.isActive())
    silence.start(static_cast<int>(std::min<std::int64_t>(*silenceLimitMs_, 2000000000)));
  session.waitFor(finished, -1);
  session.stopPolling();
  session.onMeasurement = nullptr;
  session.onConnection = nullptr;
  // A lost instrument after a signal is not an error, because the signal's clean end takes
  // precedence.
  if (!session.lost().empty() && !signalled_) throw CommandEnd{kNoInstrument, session.lost()};
  if (silenced) {
    char limit[32];
    // %g keeps the limit short: 2500 ms prints as "2.5".
    std::snprintf(limit, sizeof limit, "%g", static_cast<double>(*silenceLimitMs_) / 1000.0);
    throw CommandEnd{kNoReply, std::string("no measurement from the instrument for ") + limit + " s"};
  }
}

}  // namespace vestrix::cli
