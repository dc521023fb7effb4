/*
 * Waits by running a nested QEventLoop. The message callbacks store replies, count measurements
 * and acknowledgements, and the session's events call check(), which quits the loop once the
 * awaited condition holds or interrupt() was called. read, measure and act each note the state,
 * send their request, then wait for that state to change. A wait inside a wait's callback is
 * allowed: check_ and ended_ are saved on entry and put back on return.
 */
#include "cli/instrument_session.h"

#include "protocol/message_codes.h"

#include <QEventLoop>
#include <QTimer>

#include <utility>

namespace vestrix::cli {

void InstrumentSession::measurementReceived(const protocol::MeasurementSample& sample) {
  ++measurements_;
  if (onMeasurement) onMeasurement(sample);
}

void InstrumentSession::connectionChanged(bool connected) {
  if (onConnection) onConnection(connected);
}

void InstrumentSession::check() {
  if (check_) check_();
}

bool InstrumentSession::waitFor(const std::function<bool()>& done, int timeoutMs) {
  // ended_ serves waitEnded() during this wait; the outer wait's one is restored afterwards.
  std::function<bool()> outerEnded = std::exchange(ended_, [&] { return interrupted_ || done(); });
  // Messages left for later can already satisfy done, and are then the only ones taken.
  handOverPending();
  if (done() || interrupted_) {
    ended_ = std::move(outerEnded);
    return done();
  }
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  // A negative time never starts the timer: only check() or interrupt() ends the loop.
  if (timeoutMs >= 0) deadline.start(timeoutMs);
  std::function<void()> outer = std::exchange(check_, [&] {
    if (interrupted_ || done()) loop.quit();
  });
  loop.exec();
  check_ = std::move(outer);
  ended_ = std::move(outerEnded);
  return done();
}

void InstrumentSession::interrupt() {
  interrupted_ = true;
  check();
}

std::optional<protocol::ParameterValue> InstrumentSession::read(const protocol::Parameter& parameter, int timeoutMs) {
  const std::uint8_t code = parameter.readCode;
  // An earlier reply is erased so that only one coming after this request counts.
  replies_.erase(code);
  request(code);
  if (!waitFor([&] { return replies_.count(code) != 0; }, timeoutMs)) return std::nullopt;
  return replies_.at(code);
}

std::optional<protocol::MeasurementSample> InstrumentSession::measure(int timeoutMs) {
  // Any new measurement after the poll ends the wait, not a particular one.
  const std::uint64_t before = measurements_;
  poll();
  if (!waitFor([&] { return measurements_ != before; }, timeoutMs)) return std::nullopt;
  return sample();
}

bool InstrumentSession::act(std::uint8_t code, int timeoutMs) {
  // Counted per code: any acknowledgement of this code after the request ends the wait.
  const std::uint64_t before = handled_[code];
  request(code);
  return waitFor([&] { return handled_[code] != before; }, timeoutMs);
}

void InstrumentSession::valueReplied(const protocol::ParameterValue& value) {
  replies_[value.parameter->readCode] = value;
}

measure::ForceUnit InstrumentSession::readUnit(int timeoutMs) {
  // The read's value is not used: the unit comes from unit(), which keeps its earlier value when
  // no reply came.
  if (const protocol::Parameter* p = protocol::FindParameterByReadCode(protocol::kTensUnitRead)) read(*p, timeoutMs);
  return unit();
}

}  // namespace vestrix::cli
