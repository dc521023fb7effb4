/*
 * Computes one result's statistics over a batch: it keeps the finite values together with their
 * positions, then works out the spread, the order statistics, the capability indices against the
 * limits and an individuals control chart. Positions in the caller's vector, gaps included, are
 * what beyondControl reports.
 */
#include "capture/result_statistics.h"

#include <algorithm>
#include <cmath>

namespace vestrix::capture {

namespace {

// The mean moving range's bias for ranges of two: sigma = MR / d2.
constexpr double kD2 = 1.128;

}  // namespace

ResultStatistics StatisticsOf(const std::vector<double>& values, std::optional<double> lowerLimit,
                              std::optional<double> upperLimit) {
  ResultStatistics s;
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (std::isfinite(values[i])) places.push_back(i);
  }
  s.count = places.size();
  if (s.count == 0) return s;
  std::vector<double> kept;
  for (std::size_t i : places) kept.push_back(values[i]);
  // Two passes: the mean first, then the spread around it.
  double sum = 0;
  for (double v : kept) sum += v;
  s.mean = sum / static_cast<double>(s.count);
  double squares = 0;
  for (double v : kept) squares += (v - s.mean) * (v - s.mean);
  // With a single value the deviation stays 0, which also keeps the capability indices empty.
  s.deviation = s.count > 1 ? std::sqrt(squares / static_cast<double>(s.count - 1)) : 0;
  const auto [least, greatest] = std::minmax_element(kept.begin(), kept.end());
  s.least = *least;
  s.greatest = *greatest;
  std::vector<double> sorted = kept;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t half = s.count / 2;
  // Example: for the sorted values 1, 2, 4, 9, half is 2 and the median is (2 + 4) / 2 = 3; for an
  // odd count it is the middle value.
  s.median = s.count % 2 == 1 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;

  // Below the minimum count, or with every value equal, the indices stay empty rather than
  // dividing by zero.
  if (s.count >= ResultStatistics::kMinimumCount && s.deviation > 0) {
    if (upperLimit) s.cpu = (*upperLimit - s.mean) / (3 * s.deviation);
    if (lowerLimit) s.cpl = (s.mean - *lowerLimit) / (3 * s.deviation);
    if (lowerLimit && upperLimit) {
      s.cp = (*upperLimit - *lowerLimit) / (6 * s.deviation);
      s.cpk = std::min(*s.cpu, *s.cpl);
    }
  }
  if (s.count >= 2) {
    double moving = 0;
    // The moving ranges follow test order, not sorted order; for example 10, 12, 11 gives ranges 2
    // and 1, a mean of 1.5, and sigma 1.5 / 1.128 ≈ 1.33.
    for (std::size_t i = 1; i < s.count; ++i) moving += std::abs(kept[i] - kept[i - 1]);
    const double sigma = moving / static_cast<double>(s.count - 1) / kD2;
    s.lowerControl = s.mean - 3 * sigma;
    s.upperControl = s.mean + 3 * sigma;
    for (std::size_t k = 0; k < s.count; ++k) {
      // k indexes the kept values; places[k] maps it back to its position in the input.
      if (kept[k] < *s.lowerControl || kept[k] > *s.upperControl) s.beyondControl.push_back(places[k]);
    }
  }
  return s;
}

}  // namespace vestrix::capture
