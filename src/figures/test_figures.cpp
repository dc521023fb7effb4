/*
 * Derives one test's figures from its trace. The trace's times are taken in milliseconds from the
 * test's start and must be sorted for the binary searches. Forces are negated for compression, so
 * the load rises positively, while forceAtBreak, forceAtTime and forceAtDisplacement report the
 * raw values. Displacement is counts relative to the first sample, times mmPerCount. Time-based
 * figures come first; the displacement figures need a nonzero mmPerCount and counts aligned with
 * the values. A figure left empty means its conditions were not met.
 */
#include "figures/test_figures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vestrix::figures {

namespace {

// Between two samples, the value where the other quantity is at `at`.
double Between(double x0, double y0, double x1, double y1, double at) {
  // Equal x returns y1 rather than dividing by zero; Between(0, 0, 2, 10, 1) is 5.
  return x1 == x0 ? y1 : y0 + (y1 - y0) * (at - x0) / (x1 - x0);
}

// The least-squares slope of y over x, in two passes (the sums of large
// counts lose nothing to the mean's size); nullopt without two distinct x.
template <typename X, typename Y>
std::optional<double> Slope(std::size_t from, std::size_t to, X x, Y y, auto inWindow) {
  std::size_t n = 0;
  double sx = 0;
  double sy = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (!inWindow(i)) continue;
    ++n;
    sx += x(i);
    sy += y(i);
  }
  // Two or more points are needed; all-equal x is caught by sxx == 0 below.
  if (n < 2) return std::nullopt;
  const double mx = sx / static_cast<double>(n);
  const double my = sy / static_cast<double>(n);
  double sxx = 0;
  double sxy = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (!inWindow(i)) continue;
    sxx += (x(i) - mx) * (x(i) - mx);
    sxy += (x(i) - mx) * (y(i) - my);
  }
  if (sxx == 0) return std::nullopt;
  return sxy / sxx;
}

}  // namespace

TestFigures FiguresOf(const capture::CapturedTest& test, const capture::CapturedTrace& trace,
                      capture::Direction direction, const FiguresChoice& choice, double mmPerCount) {
  TestFigures f;
  const std::vector<std::int64_t>& t = trace.timesMs;
  const std::vector<float>& v = trace.values;
  // Mismatched sizes leave every figure empty.
  if (t.size() != v.size()) return f;
  // The test's own samples: from its start to the one before its end.
  const std::int64_t duration = test.endMs - test.startMs;
  const auto first = static_cast<std::size_t>(std::lower_bound(t.begin(), t.end(), std::int64_t{0}) - t.begin());
  // Samples kept are those with times in [0, duration): for t = {-10, 0, 5, 10, 15} and a duration
  // of 10, first = 1 and end = 3.
  const auto end = static_cast<std::size_t>(std::lower_bound(t.begin(), t.end(), duration) - t.begin());
  if (first >= end) return f;
  const double sign = direction == capture::Direction::Compression ? -1.0 : 1.0;
  const auto force = [&](std::size_t i) { return sign * static_cast<double>(v[i]); };
  const auto seconds = [&](std::size_t i) { return static_cast<double>(t[i]) / 1000.0; };
  const std::int64_t peakAt = test.peakMs - test.startMs;
  // The peak is the first sample at or after the peak time, clamped to the last kept sample.
  const std::size_t peak = std::min<std::size_t>(
      end - 1, static_cast<std::size_t>(std::lower_bound(t.begin() + static_cast<std::ptrdiff_t>(first),
                                                         t.begin() + static_cast<std::ptrdiff_t>(end), peakAt) -
                                        t.begin()));
  // The peak is signed like force(), so percentage thresholds compare in the same direction.
  const double peakForce = sign * test.peak;
  // Time to peak comes from the test's own timestamps, not from a sample's time.
  f.timeToPeak = static_cast<double>(peakAt) / 1000.0;

  // The loading rate: from the first sample at the lower share of the peak
  // to the first at the upper one, on the way up.
  {
    std::optional<std::size_t> low;
    std::optional<std::size_t> high;
    // The scan stops at the first sample reaching the upper share: with a peak of 100 at 10 % and
    // 90 %, low is the first sample ≥ 10 and high the first ≥ 90; if one sample crosses both, the
    // times are equal and no rate is given.
    for (std::size_t i = first; i <= peak && !high; ++i) {
      if (!low && force(i) >= peakForce * choice.rateFromPercent / 100.0) low = i;
      if (low && force(i) >= peakForce * choice.rateToPercent / 100.0) high = i;
    }
    if (low && high && t[*high] > t[*low]) {
      f.loadingRate = (force(*high) - force(*low)) / (seconds(*high) - seconds(*low));
    }
  }
  if (test.end == capture::EndReason::Break) f.forceAtBreak = v[end - 1];
  if (choice.forceAtSeconds) {
    const double at = *choice.forceAtSeconds;
    for (std::size_t i = first; i + 1 < end; ++i) {
      // No segment brackets a time outside the kept samples, so forceAtTime stays empty.
      if (seconds(i) <= at && at <= seconds(i + 1)) {
        f.forceAtTime = Between(seconds(i), v[i], seconds(i + 1), v[i + 1], at);
        break;
      }
    }
  }

  if (mmPerCount == 0 || trace.counts.size() != v.size()) return f;
  // mm(first) is therefore 0.
  const double zero = trace.counts[first];
  const auto mm = [&](std::size_t i) { return (static_cast<double>(trace.counts[i]) - zero) * mmPerCount; };
  f.displacementAtPeak = mm(peak);
  const std::size_t upTo = choice.workTo == WorkTo::Peak ? peak : end - 1;
  double work = 0;
  // Trapezoids of force over displacement: forces of 10 and 20 over 0.5 mm add 7.5.
  for (std::size_t i = first; i < upTo; ++i) work += (force(i) + force(i + 1)) / 2 * (mm(i + 1) - mm(i));
  f.work = work;
  // The stiffness: on the way up to the peak, inside its window.
  const double from =
      choice.stiffnessBy == WindowBy::PeakShare ? peakForce * choice.stiffnessFrom / 100.0 : choice.stiffnessFrom;
  const double to =
      choice.stiffnessBy == WindowBy::PeakShare ? peakForce * choice.stiffnessTo / 100.0 : choice.stiffnessTo;
  const auto inWindow = [&](std::size_t i) {
    const double at = choice.stiffnessBy == WindowBy::Displacement ? mm(i) : force(i);
    return at >= from && at <= to;
  };
  // Fits force against displacement over the samples from first to the peak inclusive, taking only
  // those inside the window.
  f.stiffness = Slope(first, peak + 1, mm, force, inWindow);
  if (choice.forceAtMm) {
    const double at = *choice.forceAtMm;
    for (std::size_t i = first; i + 1 < end; ++i) {
      // A product ≤ 0 means the segment reaches `at`; segments with no movement are skipped.
      if ((mm(i) - at) * (mm(i + 1) - at) <= 0 && mm(i) != mm(i + 1)) {
        f.forceAtDisplacement = Between(mm(i), v[i], mm(i + 1), v[i + 1], at);
        break;
      }
    }
  }
  if (choice.mmAtForce) {
    const double at = *choice.mmAtForce;
    for (std::size_t i = first; i < end; ++i) {
      if (force(i) < at) continue;
      // The first sample reaching the force has no earlier sample to interpolate from when it is
      // the first one, so its own mm is used.
      f.displacementAtForce = i == first ? mm(i) : Between(force(i - 1), mm(i - 1), force(i), mm(i), at);
      break;
    }
  }
  return f;
}

}  // namespace vestrix::figures
