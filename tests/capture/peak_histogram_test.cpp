/*
 * Tests PeakHistogram, which bins peak forces into counts that start at from and share one width.
 * Also tests CompletedPeaks, which picks the peaks to bin. The cases check that the bin count
 * stays between kLeastBins and kMostBins and that every peak is counted exactly once. They also
 * check that peaks and any given limits lie strictly inside the range, and that limits fall on bin
 * edges where the bins are narrow enough. With no peaks there are no bins.
 */
#include "capture/peak_histogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace vestrix::capture {
namespace {

TEST(PeakHistogram, CountsEveryPeakOnceAndCoversTheLimits) {
  const struct {
    const char* name;
    std::vector<double> peaks;
    std::optional<double> lower, upper;
  } cases[] = {
      {"one peak", {100}, std::nullopt, std::nullopt},
      {"equal peaks", {5, 5, 5, 5}, std::nullopt, std::nullopt},
      {"equal peaks within limits", {5, 5, 5}, 4.0, 6.0},
      {"one limit only", {98, 99, 100, 101, 102}, std::nullopt, 110.0},
      {"peaks outside the limits", {80, 90, 100, 120}, 95.0, 105.0},
      {"negative (compression)", {-102, -100, -99}, -110.0, -90.0},
      {"many", std::vector<double>(10000, 1.0), 0.0, 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Histogram h = PeakHistogram(c.peaks, c.lower, c.upper);
    ASSERT_GE(static_cast<int>(h.counts.size()), Histogram::kLeastBins);
    ASSERT_LE(static_cast<int>(h.counts.size()), Histogram::kMostBins);
    EXPECT_GT(h.width, 0);
    // The counts must add up to the number of peaks, so no peak is lost off either end or counted
    // in two bins, even the 10000 equal peaks of "many".
    EXPECT_EQ(std::accumulate(h.counts.begin(), h.counts.end(), 0), static_cast<int>(c.peaks.size()));
    for (double p : c.peaks) {
      // Strict inequalities: no peak sits on the outer edges, even when every peak is equal and
      // the range must be made around one value.
      EXPECT_GT(p, h.from);
      EXPECT_LT(p, h.to());
    }
    for (const std::optional<double>& limit : {c.lower, c.upper}) {
      if (!limit) continue;
      EXPECT_GT(*limit, h.from);
      EXPECT_LT(*limit, h.to());
    }
  }
}

TEST(PeakHistogram, PutsEachPeakInItsBin) {
  // Four peaks: the least bins (five), three equal ones in the first and
  // the odd one in the last.
  const Histogram h = PeakHistogram({0, 0, 0, 9}, std::nullopt, std::nullopt);
  ASSERT_EQ(static_cast<int>(h.counts.size()), Histogram::kLeastBins);
  // The three zeros land in the first of the five bins and 9 in the last, and most() is the
  // tallest count, 3.
  EXPECT_EQ(h.counts, (std::vector<int>{3, 0, 0, 0, 1}));
  EXPECT_EQ(h.most(), 3);
}

// The limits lie on edges between bins: a bin is wholly within them or
// wholly outside, so that its colour tells.
TEST(PeakHistogram, TheLimitsAreEdgesBetweenBins) {
  const struct {
    const char* name;
    std::vector<double> peaks;
    std::optional<double> lower, upper;
    bool upperOnEdge;  // bins wider than the limits' gap hold it in one
  } cases[] = {
      {"both", {480, 612, 655, 590, 720, 640, 830, 600, 700, 560}, 500.0, 800.0, true},
      {"lower only", {98, 99, 100, 101, 102}, 99.5, std::nullopt, false},
      {"upper only", {98, 99, 100, 101, 102}, std::nullopt, 100.2, true},
      {"far-flung peaks", {0, 1e6}, 10.0, 11.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Histogram h = PeakHistogram(c.peaks, c.lower, c.upper);
    ASSERT_LE(static_cast<int>(h.counts.size()), Histogram::kMostBins);
    EXPECT_EQ(std::accumulate(h.counts.begin(), h.counts.end(), 0), static_cast<int>(c.peaks.size()));
    for (const std::optional<double>& limit : {c.lower, c.upperOnEdge ? c.upper : std::optional<double>()}) {
      if (!limit) continue;
      // edges is how many bin widths the limit lies above from; a whole number, within 1e-9 for
      // rounding, means the limit is an edge.
      const double edges = (*limit - h.from) / h.width;
      EXPECT_NEAR(edges, std::round(edges), 1e-9) << *limit;
    }
  }
  // 500 to 800 in whole bins: 480 alone below, 830 alone above.
  const Histogram h = PeakHistogram(cases[0].peaks, 500.0, 800.0);
  // below and above are the indices of the bins that start at 500 and 800, so the bins before
  // below hold the peaks under 500 and those from above on hold the peaks over 800.
  const int below = static_cast<int>(std::round((500 - h.from) / h.width));
  const int above = static_cast<int>(std::round((800 - h.from) / h.width));
  EXPECT_EQ(std::accumulate(h.counts.begin(), h.counts.begin() + below, 0), 1);
  EXPECT_EQ(std::accumulate(h.counts.begin() + above, h.counts.end(), 0), 1);
}

TEST(PeakHistogram, NoPeaksNoBins) {
  // Limits alone give no range to bin, and most() falls back to 0.
  EXPECT_TRUE(PeakHistogram({}, 1.0, 2.0).counts.empty());
  EXPECT_EQ(PeakHistogram({}, 1.0, 2.0).most(), 0);
}

TEST(CompletedPeaks, LeavesOutInterruptedTests) {
  std::vector<CapturedTest> tests(3);
  tests[0].peak = 1;
  tests[1].peak = 2;
  tests[1].end = EndReason::Interrupted;
  tests[2].peak = 3;
  tests[2].end = EndReason::Break;
  // Only an interrupted end leaves a peak out; a test ended by Break still counts, and the tests
  // keep their order.
  EXPECT_EQ(CompletedPeaks(tests), (std::vector<double>{1, 3}));
}

}  // namespace
}  // namespace vestrix::capture
