#include "capture/peak_histogram.h"

#include <algorithm>
#include <cmath>

namespace vestrix::capture {

int Histogram::most() const { return counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end()); }

std::vector<double> CompletedPeaks(const std::vector<CapturedTest>& tests) {
  std::vector<double> peaks;
  for (const CapturedTest& t : tests) {
    if (t.end != EndReason::Interrupted) peaks.push_back(t.peak);
  }
  return peaks;
}

Histogram PeakHistogram(const std::vector<double>& peaks, std::optional<double> lowerLimit,
                        std::optional<double> upperLimit) {
  Histogram h;
  if (peaks.empty()) return h;
  double low = *std::min_element(peaks.begin(), peaks.end());
  double high = *std::max_element(peaks.begin(), peaks.end());
  for (const std::optional<double>& limit : {lowerLimit, upperLimit}) {
    if (limit && std::isfinite(*limit)) {
      low = std::min(low, *limit);
      high = std::max(high, *limit);
    }
  }
  int bins = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(peaks.size())))) + 1,
                        Histogram::kLeastBins, Histogram::kMostBins);
  // Equal peaks and no limits: bins of one unit around them.
  double span = high - low;
  if (!(span > 0)) span = std::max(1.0, std::abs(low) * 1e-3) * bins;
  const std::optional<double> anchor = lowerLimit ? lowerLimit : upperLimit;
  if (!anchor) {
    // A tenth of a bin's room on each side, so that no peak sits on the outer edge.
    h.width = span / (bins - 0.2);
    h.from = (high - low > 0 ? low : low - span / 2) - h.width * 0.1;
  } else {
    // A limit on an edge between bins, so that a bin is wholly within the
    // limits or wholly outside; both limits: a whole number of bins between.
    h.width = span / (bins - 1);
    if (lowerLimit && upperLimit && *upperLimit > *lowerLimit) {
      const double between = *upperLimit - *lowerLimit;
      h.width = between / std::max(1.0, std::round(between / h.width));
    }
    for (;;) {
      // The first edge below the least value (a value on an edge counts in the bin above it).
      h.from = *anchor - (std::floor((*anchor - low) / h.width) + 1) * h.width;
      bins = static_cast<int>(std::floor((high - h.from) / h.width)) + 1;
      if (bins <= Histogram::kMostBins) break;
      h.width *= 2;  // far-flung peaks: wider bins, the limits still on edges
    }
    bins = std::max(bins, Histogram::kLeastBins);
  }
  h.counts.assign(static_cast<std::size_t>(bins), 0);
  for (double p : peaks) {
    const int bin = std::clamp(static_cast<int>(std::floor((p - h.from) / h.width)), 0, bins - 1);
    ++h.counts[static_cast<std::size_t>(bin)];
  }
  return h;
}

}  // namespace vestrix::capture
