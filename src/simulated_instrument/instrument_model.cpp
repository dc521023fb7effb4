/*
 * Simulates the instrument's side of the protocol. The constructor fills a 256-entry table of
 * 4-byte values, keyed by read code, from each parameter's default. `handle` sends each message by
 * its code to one of four paths: a measurement, a read of a stored value, a write that overwrites
 * the table, or an action. `measure` takes time from `seconds_` and `clock_` and derives the
 * tension, counter and analog readings from the live signals, scaled by stored coefficients and
 * offsets. It then updates MIN, MAX and both relays from that same sample, and the random noise
 * state it advances is not guarded against concurrent use.
 */
#include "simulated_instrument/instrument_model.h"

#include "protocol/codecs.h"
#include "protocol/message_codes.h"
#include "protocol/parameter_table.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace vestrix::sim {

namespace {

using protocol::ValueKind;

// Read codes of the stored coefficient and offset for the tension, encoder and ADC channels, and
// of each relay's source, on threshold and off threshold.
constexpr std::uint8_t kTensCoef = 34, kTensOffset = 33, kEncCoef = 21, kEncOffset = 20, kAdcCoef = 11, kAdcOffset = 10;
constexpr std::uint8_t kPk1Source = 50, kPk1On = 51, kPk1Off = 52, kPk2Source = 54, kPk2On = 55, kPk2Off = 56;

// Read at every poll, but the local time changes only once a second: worked
// out anew only then (the time zone's rules are looked up on disk each time).
InstrumentTime LocalTime() {
  // Each thread keeps its own cache: `second` is the epoch second last converted, and -1 forces a
  // conversion on the first call.
  thread_local qint64 second = -1;
  thread_local InstrumentTime time{};
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // For example, now values of 12345 and 12999 ms both give second 12, so the second call returns
  // the cached time.
  if (now / 1000 == second) return time;
  second = now / 1000;
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(now);
  const QDate d = local.date();
  const QTime t = local.time();
  time = {static_cast<std::uint16_t>(d.year()),  static_cast<std::uint8_t>(d.month()),
          static_cast<std::uint8_t>(d.day()),    static_cast<std::uint8_t>(t.hour()),
          static_cast<std::uint8_t>(t.minute()), static_cast<std::uint8_t>(t.second())};
  return time;
}

}  // namespace

InstrumentModel::InstrumentModel() {
  // Each default is encoded as the protocol carries it: 4 bytes for floats and integers, one byte
  // for list indexes and addresses, with the other bytes left zero.
  for (const protocol::Parameter& p : protocol::Parameters()) {
    std::array<std::uint8_t, 4> bytes{};
    switch (p.kind) {
      case ValueKind::Float32: protocol::PutFloat32(bytes.data(), static_cast<float>(p.defaultValue)); break;
      case ValueKind::UInt32: protocol::PutUInt32(bytes.data(), static_cast<std::uint32_t>(p.defaultValue)); break;
      case ValueKind::Index:
      case ValueKind::ModbusAddress: bytes[0] = static_cast<std::uint8_t>(p.defaultValue); break;
    }
    values_[p.readCode] = bytes;
  }
  const auto start = std::chrono::steady_clock::now();
  // Signal time starts at zero at construction and runs on the monotonic clock, so a change of the
  // PC's clock does not move the signals.
  seconds_ = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  clock_ = LocalTime;
}

std::vector<std::uint8_t> InstrumentModel::storedValue(std::uint8_t readCode) const {
  const protocol::Parameter* p = protocol::FindParameterByReadCode(readCode);
  if (p == nullptr) return {};
  const auto& bytes = values_.at(readCode);
  // `writeLength` counts the code byte as well: a length of 5 returns all 4 bytes, and a length of
  // 2 returns only the first. An unknown read code returns empty.
  return {bytes.begin(), bytes.begin() + (p->writeLength() - 1)};
}

float InstrumentModel::storedFloat(std::uint8_t readCode) const {
  return protocol::MessageView(values_.at(readCode).data(), 4).float32(0);
}

std::uint8_t InstrumentModel::storedIndex(std::uint8_t readCode) const { return values_.at(readCode)[0]; }

std::optional<std::vector<std::uint8_t>> InstrumentModel::handle(const std::uint8_t* message, std::size_t size) {
  const protocol::MessageView m(message, size);
  const std::uint8_t code = m.code();
  // Codes given to `setUnanswered` get no reply before any other handling, the measurement request
  // included.
  if (unanswered_.count(code) != 0) return std::nullopt;
  if (code == protocol::kReadMeasurement) {
    const auto encoded = protocol::EncodeMeasurement(measure());
    return std::vector<std::uint8_t>(encoded.begin(), encoded.end());
  }
  // Read codes are matched before the write flag is looked at; the reply is the code followed by
  // the stored bytes.
  if (protocol::FindParameterByReadCode(code) != nullptr) {
    std::vector<std::uint8_t> reply{code};
    const std::vector<std::uint8_t> value = storedValue(code);
    reply.insert(reply.end(), value.begin(), value.end());
    return reply;
  }
  if (code & protocol::kWriteFlag) {
    const std::uint8_t readCode = code & ~protocol::kWriteFlag;
    if (const protocol::Parameter* p = protocol::FindParameterByReadCode(readCode)) {
      std::array<std::uint8_t, 4> bytes{};
      // Copies the `writeLength - 1` payload bytes after the code into a zeroed array, so a
      // one-byte write also clears the bytes above it.
      for (std::uint32_t i = 0; i + 1 < p->writeLength(); ++i) bytes[i] = m.byte(1 + i);
      values_[readCode] = bytes;
      return std::nullopt;  // writes are not answered
    }
  }
  switch (code) {
    // Taring keeps the current raw load as the offset later tension readings subtract. Resetting
    // MIN/MAX makes the next `measure` restart both from its own sample. Each action replies with
    // its own code.
    case protocol::kTaring: tare_ = rawLoad(seconds_()); return std::vector<std::uint8_t>{code};
    case protocol::kResetMinMax: minMaxValid_ = false; return std::vector<std::uint8_t>{code};
    case protocol::kInputCalibration: return std::vector<std::uint8_t>{code};
    default: return std::nullopt;
  }
}

double InstrumentModel::verificationLoad(double t) {
  const double target = load_ ? load_->applied() : 0.0;
  // Moves linearly from `loadFrom_` to `loadTarget_` over `kLoadingSeconds` after `loadSince_`:
  // going from 0 to 100, 0.3 s in, gives 50.
  const auto reached = [&] {
    return loadFrom_ + (loadTarget_ - loadFrom_) * std::clamp((t - loadSince_) / kLoadingSeconds, 0.0, 1.0);
  };
  // A new target restarts the ramp from the value reached so far, so a change in the middle of a
  // ramp does not jump.
  if (target != loadTarget_) {
    loadFrom_ = reached();
    loadTarget_ = target;
    loadSince_ = t;
  }
  const double load = reached();
  // A load cell's noise grows a little with the load.
  const double amplitude = 0.0002 * std::abs(load) + 0.05;
  std::uniform_real_distribution<double> noise(-amplitude, amplitude);
  return load * (1 + gainError_) + noise(random_);
}

double InstrumentModel::rawLoad(double t) {
  if (signal_ == Signal::Verification) return verificationLoad(t);
  std::uniform_real_distribution<double> noise(-noise_, noise_);
  // With a zero amplitude no number is drawn, so the random sequence does not advance.
  const double jitter = noise_ > 0 ? noise(random_) : 0;
  if (signal_ == Signal::Wave) return 500 + 400 * std::sin(2 * std::numbers::pi * t / 8) + jitter;
  // `test` counts whole cycles and `u` is the time into the current one; the peaks repeat after 15
  // tests. At t = 14.5: test 2, u = 2.5, peak 590, ramp value 590 × 0.5 / 2.9 ≈ 101.7.
  const auto test = static_cast<long long>(std::floor(t / kTestCycle));
  const double u = t - static_cast<double>(test) * kTestCycle;
  const double peak = kTestPeaks[static_cast<std::size_t>(test % static_cast<long long>(kTestPeaks.size()))];
  if (u < kTestRest) return jitter;
  if (u < kTestRest + kTestRamp) return peak * (u - kTestRest) / kTestRamp + jitter;
  if (u < kTestRest + kTestRamp + kTestHold) return peak + jitter;
  return jitter;  // broken: the load is gone at once
}

std::optional<DemoSignal> SignalNamed(std::string_view name) {
  if (name == "wave") return DemoSignal(Signal::Wave);
  if (name == "tests") return DemoSignal(Signal::Tests);
  if (name == "spring") return DemoSignal(Signal::Spring);
  constexpr std::string_view verification = "verification";
  if (name.substr(0, verification.size()) != verification) return std::nullopt;
  DemoSignal chosen(Signal::Verification);
  std::string_view rest = name.substr(verification.size());
  if (rest.empty()) return chosen;
  // After the prefix only ':' followed by text may come: "verification:" alone and "verificationX"
  // are both refused.
  if (rest.front() != ':' || rest.size() == 1) return std::nullopt;
  rest.remove_prefix(1);
  // A gain error of -50 % to 50 %, with a point for its decimals.
  const QString text = QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()));
  bool ok = false;
  const double percent = text.toDouble(&ok);
  if (!ok || !std::isfinite(percent) || std::abs(percent) > 50 || text.contains(QLatin1Char(' '))) return std::nullopt;
  chosen.gainErrorPercent = percent;
  return chosen;
}

double InstrumentModel::counts(double t) const {
  // Signals other than the spring count up 25 per second. For the spring, at u = 3.0 the travel is
  // 1.0 × 5 = 5 mm, or 500 counts; after the ramp the count holds at 1450 until the next cycle
  // begins.
  if (signal_ != Signal::Spring) return std::floor(t * 25);
  const double u = t - std::floor(t / kTestCycle) * kTestCycle;
  const double travel = std::clamp(u - kTestRest, 0.0, kTestRamp) * kSpringSpeed;
  return std::round(travel * kSpringCountsPerMm);
}

float InstrumentModel::sourceValue(std::uint8_t source, const protocol::MeasurementSample& s) const {
  switch (source) {
    // Source index 0 selects tension, 1 the counter, and any other value the analog reading.
    case 0: return s.tensValue;
    case 1: return s.counterValue;
    default: return s.analogValue;
  }
}

void InstrumentModel::updateRelay(std::uint8_t& relay, std::uint8_t sourceCode, std::uint8_t onCode,
                                  std::uint8_t offCode, const protocol::MeasurementSample& s) {
  const float value = sourceValue(storedIndex(sourceCode), s);
  // The relay switches on at or above the on threshold and off at or below the off threshold;
  // between the two it keeps its state.
  if (value >= storedFloat(onCode))
    relay = 1;
  else if (value <= storedFloat(offCode))
    relay = 0;
}

protocol::MeasurementSample InstrumentModel::measure() {
  const double t = seconds_();
  const InstrumentTime now = clock_();
  protocol::MeasurementSample s;
  s.year = now.year;
  s.month = now.month;
  s.day = now.day;
  s.hour = now.hour;
  s.minute = now.minute;
  s.second = now.second;
  // Each channel is scaled as (signal − tare) × coefficient + offset, with no tare on the counter
  // and analog channels. The analog signal is a 13 s sine between 0.5 and 9.5 before scaling.
  s.tensValue = static_cast<float>((rawLoad(t) - tare_) * storedFloat(kTensCoef) + storedFloat(kTensOffset));
  s.counterValue = static_cast<float>(counts(t) * storedFloat(kEncCoef) + storedFloat(kEncOffset));
  s.analogValue = static_cast<float>((5 + 4.5 * std::sin(2 * std::numbers::pi * t / 13)) * storedFloat(kAdcCoef) +
                                     storedFloat(kAdcOffset));
  // MIN and MAX follow the scaled tension, starting from the first sample after construction or
  // after a reset.
  if (!minMaxValid_) {
    min_ = max_ = s.tensValue;
    minMaxValid_ = true;
  }
  min_ = std::min(min_, s.tensValue);
  max_ = std::max(max_, s.tensValue);
  s.minValue = min_;
  s.maxValue = max_;
  updateRelay(relay1_, kPk1Source, kPk1On, kPk1Off, s);
  updateRelay(relay2_, kPk2Source, kPk2On, kPk2Off, s);
  s.relay1 = relay1_;
  s.relay2 = relay2_;
  return s;
}

}  // namespace vestrix::sim
