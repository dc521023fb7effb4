#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace vestrix::capture {

// What a quality engineer reads of one result over a batch (a peak, a
// work, a stiffness...), its values in test order:
// - n, mean, the sample standard deviation s (n - 1), least, greatest,
//   median and range;
// - against its limits, from kMinimumCount values on and with some
//   spread: Cpu = (upper - mean) / 3s and Cpl = (mean - lower) / 3s for the
//   limit set; with both, Cp = (upper - lower) / 6s and Cpk = min(Cpu, Cpl);
// - an individuals control chart: the centre line at the mean, the limits
//   3 sigma from it with sigma the mean moving range over d2 = 1.128, and
//   the values beyond them by their place.
struct ResultStatistics {
  static constexpr std::size_t kMinimumCount = 5;

  std::size_t count = 0;
  double mean = 0;
  double deviation = 0;  // sample (n - 1); 0 below two values
  double least = 0;
  double greatest = 0;
  double median = 0;
  double range() const { return greatest - least; }
  std::optional<double> cp;
  std::optional<double> cpk;
  std::optional<double> cpu;
  std::optional<double> cpl;
  // The individuals chart, from two values on.
  std::optional<double> lowerControl;
  std::optional<double> upperControl;
  std::vector<std::size_t> beyondControl;  // places in the values given
};

// The statistics of the values (those that are not finite left out, their
// places kept for beyondControl).
ResultStatistics StatisticsOf(const std::vector<double>& values, std::optional<double> lowerLimit = std::nullopt,
                              std::optional<double> upperLimit = std::nullopt);

}  // namespace vestrix::capture
