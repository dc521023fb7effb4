#pragma once

#include <vector>

namespace vestrix::verification {

// When a reading counts as steady: over the last `window` samples the
// spread (largest less smallest) stays within `share` of the load (of a
// tenth of the range at least, so that zero has a tolerance too), and their
// mean is within `near` of the range from the load asked for, so that the
// load still standing from the point before is not taken for this one.
struct StabilityRule {
  double share = 0.002;
  int window = 40;   // samples: 0.6 s at the instrument's 15 ms
  int samples = 50;  // then averaged for the reading
  double near = 0.1;
};

// One point's reading from the samples that come after the operator was
// asked to apply its load: it waits until the value is steady, then takes
// the mean of a fixed number of samples. A sample that moves the value out
// of its tolerance while they are taken starts the wait again: a reading is
// never taken while the value moves.
class PointReading {
 public:
  PointReading(double load, double range, StabilityRule rule = {});

  enum class State { Moving, Taking, Done };

  // One sample; the state after it.
  State feed(double value);

  State state() const { return state_; }
  // The bar: how far the wait for steadiness and then the taking has come,
  // 0 to 1 (steady at 0.5).
  double progress() const;
  // The reading once Done: the mean of the samples taken.
  double mean() const { return mean_; }
  double tolerance() const { return tolerance_; }

 private:
  void restartWith(double value);

  double load_;
  double range_;
  StabilityRule rule_;
  double tolerance_;
  State state_ = State::Moving;
  std::vector<double> steady_;  // the latest run of samples within tolerance
  std::vector<double> taken_;
  double mean_ = 0;
};

}  // namespace vestrix::verification
