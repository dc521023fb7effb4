#pragma once

#include "protocol/measurement_sample.h"
#include "simulated_instrument/demo_load.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <vector>

namespace vestrix::sim {

// The instrument's clock reading.
struct InstrumentTime {
  std::uint16_t year = 2026;
  std::uint8_t month = 1;
  std::uint8_t day = 1;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
};

// What the simulated load cell feels: a slow wave, or a series of pull
// tests (rest, a ramp to a peak that varies from test to test, a sharp
// break, rest), or the same tests on a test stand pulling a spring, the
// counter an encoder on its crosshead that moves with the force; or the
// steady loads a verification asks for (the DemoLoad), read with a gain
// error and a little noise.
enum class Signal { Wave, Tests, Spring, Verification };

// A signal with what it is given: the verification's gain error (in %) and
// the load the operator applies.
struct DemoSignal {
  DemoSignal() = default;
  DemoSignal(Signal s) : signal(s) {}  // NOLINT: a plain signal is a DemoSignal

  Signal signal = Signal::Wave;
  double gainErrorPercent = 0.30;
  std::shared_ptr<DemoLoad> load = std::make_shared<DemoLoad>();
};

// A signal by the name the programs' --signal takes ("wave", "tests",
// "spring", "verification" or "verification:E" with a gain error of E %);
// nullopt for another.
std::optional<DemoSignal> SignalNamed(std::string_view name);
// Those names, as a sentence says them.
constexpr const char* kSignalNames = "'wave', 'tests', 'spring' or 'verification[:E]'";

// The VESTRIX instrument's side of the protocol: it answers a measurement
// request with a measurement from its own clock and live signals, a read
// request with the stored value, an action with its own code; a write
// command stores its value and is not answered. Not thread-safe.
class InstrumentModel {
 public:
  InstrumentModel();

  // The answer to one message (code and payload), if any.
  std::optional<std::vector<std::uint8_t>> handle(const std::uint8_t* message, std::size_t size);

  // The clock (default: the local time of the PC).
  void setClock(std::function<InstrumentTime()> clock) { clock_ = std::move(clock); }
  // Seconds that drive the live signals (default: time since creation).
  void setSignalTime(std::function<double()> seconds) { seconds_ = std::move(seconds); }
  // Amplitude of the load-cell noise (default 0.5).
  void setNoise(double amplitude) { noise_ = amplitude; }
  void setSignal(Signal signal) { signal_ = signal; }
  // The verification signal's gain error and the load it follows.
  void setVerification(double gainErrorPercent, std::shared_ptr<DemoLoad> load) {
    gainError_ = gainErrorPercent / 100.0;
    load_ = std::move(load);
  }
  // A request it leaves unanswered, as an instrument whose firmware lacks it.
  void setUnanswered(std::uint8_t readCode) { unanswered_.insert(readCode); }

  // The pull tests' timing: one every kTestCycle seconds, resting for
  // kTestRest, rising for kTestRamp, holding the peak for kTestHold, then
  // breaking at once. Their peaks, in turn.
  static constexpr double kTestCycle = 6.0;
  static constexpr double kTestRest = 2.0;
  static constexpr double kTestRamp = 2.9;
  static constexpr double kTestHold = 0.1;
  static constexpr std::array<double, 15> kTestPeaks = {612, 655, 590, 720, 480, 640, 830, 600,
                                                        700, 560, 675, 515, 760, 630, 545};

  // The spring's test stand: its crosshead moves at kSpringSpeed while the
  // force rises, the encoder giving kSpringCountsPerMm; it stands at the
  // break and goes back to zero when the next test's rest begins.
  static constexpr double kSpringSpeed = 5.0;  // mm/s
  static constexpr double kSpringCountsPerMm = 100.0;

  // A load the verification asks for is reached over this time: the
  // reading moves meanwhile, as under an operator's hands.
  static constexpr double kLoadingSeconds = 0.6;

  // The stored value bytes of a parameter (4, or 1 for a list), by read code.
  std::vector<std::uint8_t> storedValue(std::uint8_t readCode) const;
  float storedFloat(std::uint8_t readCode) const;

  // A measurement now; MIN, MAX and the relays follow it.
  protocol::MeasurementSample measure();

 private:
  std::uint8_t storedIndex(std::uint8_t readCode) const;
  double rawLoad(double t);
  double verificationLoad(double t);
  double counts(double t) const;
  float sourceValue(std::uint8_t source, const protocol::MeasurementSample& s) const;
  void updateRelay(std::uint8_t& relay, std::uint8_t sourceCode, std::uint8_t onCode, std::uint8_t offCode,
                   const protocol::MeasurementSample& s);

  std::array<std::array<std::uint8_t, 4>, 256> values_{};  // by read code: looked up at every poll
  std::set<std::uint8_t> unanswered_;
  std::function<InstrumentTime()> clock_;
  std::function<double()> seconds_;
  std::mt19937 random_{1234};
  double noise_ = 0.5;
  Signal signal_ = Signal::Wave;
  double gainError_ = 0;
  std::shared_ptr<DemoLoad> load_;
  double loadFrom_ = 0;
  double loadTarget_ = 0;
  double loadSince_ = 0;
  double tare_ = 0;
  bool minMaxValid_ = false;
  float min_ = 0;
  float max_ = 0;
  std::uint8_t relay1_ = 0;
  std::uint8_t relay2_ = 0;
};

}  // namespace vestrix::sim
