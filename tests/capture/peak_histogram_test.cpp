#include "capture/peak_histogram.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(std::accumulate(h.counts.begin(), h.counts.end(), 0), static_cast<int>(c.peaks.size()));
    for (double p : c.peaks) {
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
  EXPECT_EQ(h.counts, (std::vector<int>{3, 0, 0, 0, 1}));
  EXPECT_EQ(h.most(), 3);
  // A limit beyond the peaks widens the bins, and the peaks move with them.
  const Histogram wide = PeakHistogram({0, 0, 0, 9}, std::nullopt, 18.0);
  EXPECT_EQ(wide.counts, (std::vector<int>{3, 0, 1, 0, 0}));
}

TEST(PeakHistogram, NoPeaksNoBins) {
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
  EXPECT_EQ(CompletedPeaks(tests), (std::vector<double>{1, 3}));
}

}  // namespace
}  // namespace vestrix::capture
