#pragma once

#include "capture/force_test_capture.h"

#include <optional>
#include <vector>

namespace vestrix::capture {

// The completed tests' peaks counted in bins of equal width. The bins
// cover the peaks and the limits that are set, so that the limits can be
// marked on it; their count grows with the root of the number of peaks,
// from kLeastBins to kMostBins.
struct Histogram {
  static constexpr int kLeastBins = 5;
  static constexpr int kMostBins = 40;

  double from = 0;   // the first bin's lower edge
  double width = 1;  // of every bin
  std::vector<int> counts;

  double to() const { return from + width * static_cast<double>(counts.size()); }
  int most() const;  // the largest count (0 without bins)
};

// The peaks of the completed tests, in their order (the run chart's points).
std::vector<double> CompletedPeaks(const std::vector<CapturedTest>& tests);

// Without a peak: no bins. A peak on the edge between two bins counts in
// the upper one; the last bin holds its upper edge.
Histogram PeakHistogram(const std::vector<double>& peaks, std::optional<double> lowerLimit,
                        std::optional<double> upperLimit);

}  // namespace vestrix::capture
