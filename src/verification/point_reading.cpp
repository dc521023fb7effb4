/*
 * Turns a stream of samples into one point's reading by waiting for the value to settle near the
 * asked load and then averaging a fixed number of samples. feed moves a state from Moving to
 * Taking to Done and keeps two runs: steady_, the latest samples within the tolerance, and taken_,
 * the samples being averaged. A taken sample that widens the combined spread past the tolerance
 * sends the reading back to Moving. progress maps that state onto 0 to 1 for a bar.
 */
#include "verification/point_reading.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vestrix::verification {

namespace {

// Largest less smallest over both runs together; with both empty it is minus infinity, which never
// exceeds a tolerance.
double Spread(const std::vector<double>& a, const std::vector<double>& b) {
  double lo = INFINITY, hi = -INFINITY;
  for (const std::vector<double>* v : {&a, &b}) {
    for (const double x : *v) {
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
  }
  return hi - lo;
}

// An empty run has mean 0.
double Mean(const std::vector<double>& v) {
  return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

}  // namespace

// Tolerance uses the rule as given, e.g. share 0.002, load 500, range 1000: 0.002 × max(500, 100)
// = 1.0; at load 0 it is 0.002 × 100 = 0.2.
PointReading::PointReading(double load, double range, StabilityRule rule)
    : load_(load),
      range_(range),
      rule_(rule),
      tolerance_(rule.share * std::max(std::abs(load), std::abs(range) / 10.0)) {
  // The clamps keep the divisions in progress away from zero.
  rule_.window = std::max(2, rule_.window);
  rule_.samples = std::max(1, rule_.samples);
}

// The sample that broke the spread starts the new steady run.
void PointReading::restartWith(double value) {
  steady_.clear();
  taken_.clear();
  state_ = State::Moving;
  steady_.push_back(value);
}

PointReading::State PointReading::feed(double value) {
  if (state_ == State::Done) return state_;
  // A non-finite sample drops both runs, so nothing measured before it counts.
  if (!std::isfinite(value)) {
    steady_.clear();
    taken_.clear();
    state_ = State::Moving;
    return state_;
  }
  if (state_ == State::Taking) {
    taken_.push_back(value);
    // Taken samples must fit in one band together with the steady window, not only among
    // themselves.
    if (Spread(steady_, taken_) > tolerance_) {
      restartWith(value);
      return state_;
    }
    if (static_cast<int>(taken_.size()) >= rule_.samples) {
      mean_ = Mean(taken_);
      state_ = State::Done;
    }
    return state_;
  }
  // Moving: keep the latest run of samples that stay within the tolerance.
  steady_.push_back(value);
  while (steady_.size() > 1 && Spread(steady_, {}) > tolerance_) steady_.erase(steady_.begin());
  // Dropping the oldest keeps the steady run at most one window long.
  if (static_cast<int>(steady_.size()) > rule_.window) steady_.erase(steady_.begin());
  // With near 0.1 and range 1000, a full window whose mean is within 100 of the load starts the
  // taking.
  if (static_cast<int>(steady_.size()) == rule_.window && std::abs(Mean(steady_) - load_) <= rule_.near * range_) {
    state_ = State::Taking;
  }
  return state_;
}

double PointReading::progress() const {
  switch (state_) {
    case State::Done: return 1;
    // E.g. 25 of 50 taken gives 0.75; Done is reached before the count equals samples here.
    case State::Taking: return 0.5 + 0.5 * static_cast<double>(taken_.size()) / rule_.samples;
    case State::Moving: break;
  }
  // Far from the load asked for, the wait has not begun.
  if (steady_.empty() || std::abs(Mean(steady_) - load_) > rule_.near * range_) return 0;
  // E.g. 20 of a 40-sample window gives 0.25.
  return 0.5 * static_cast<double>(steady_.size()) / rule_.window;
}

}  // namespace vestrix::verification
