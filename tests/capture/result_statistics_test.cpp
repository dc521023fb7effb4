#include "capture/result_statistics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vestrix::capture {
namespace {

// Worked by hand: 10, 12, 11, 13, 14 — mean 12, s = sqrt(10 / 4), median
// 12, range 4; moving ranges 2, 1, 2, 1: sigma = 1.5 / 1.128.
TEST(ResultStatistics, FiguresOfAFewValues) {
  const ResultStatistics s = StatisticsOf({10, 12, 11, 13, 14}, 8, 17);
  EXPECT_EQ(s.count, 5u);
  EXPECT_DOUBLE_EQ(s.mean, 12);
  EXPECT_DOUBLE_EQ(s.deviation, std::sqrt(2.5));
  EXPECT_EQ(s.least, 10);
  EXPECT_EQ(s.greatest, 14);
  EXPECT_EQ(s.median, 12);
  EXPECT_EQ(s.range(), 4);
  ASSERT_TRUE(s.cp && s.cpk && s.cpu && s.cpl);
  EXPECT_DOUBLE_EQ(*s.cp, 9 / (6 * std::sqrt(2.5)));
  EXPECT_DOUBLE_EQ(*s.cpu, 5 / (3 * std::sqrt(2.5)));
  EXPECT_DOUBLE_EQ(*s.cpl, 4 / (3 * std::sqrt(2.5)));
  EXPECT_DOUBLE_EQ(*s.cpk, *s.cpl);
  ASSERT_TRUE(s.lowerControl && s.upperControl);
  EXPECT_DOUBLE_EQ(*s.upperControl, 12 + 3 * 1.5 / 1.128);
  EXPECT_DOUBLE_EQ(*s.lowerControl, 12 - 3 * 1.5 / 1.128);
  EXPECT_TRUE(s.beyondControl.empty());
}

// One limit: its one-sided figure, no Cp or Cpk. Too few values or no
// spread: none.
TEST(ResultStatistics, OneSidedAndNoneWhereTheyWouldSayNothing) {
  const ResultStatistics upper = StatisticsOf({10, 12, 11, 13, 14}, std::nullopt, 17);
  EXPECT_TRUE(upper.cpu && !upper.cpl && !upper.cp && !upper.cpk);
  const ResultStatistics lower = StatisticsOf({10, 12, 11, 13, 14}, 8, std::nullopt);
  EXPECT_TRUE(!lower.cpu && lower.cpl && !lower.cp && !lower.cpk);
  const ResultStatistics four = StatisticsOf({10, 12, 11, 13}, 8, 17);
  EXPECT_FALSE(four.cp || four.cpk || four.cpu || four.cpl);
  EXPECT_DOUBLE_EQ(four.median, 11.5);
  const ResultStatistics flat = StatisticsOf({5, 5, 5, 5, 5}, 4, 6);
  EXPECT_FALSE(flat.cp || flat.cpk);
  EXPECT_TRUE(StatisticsOf({}).beyondControl.empty());
  EXPECT_EQ(StatisticsOf({}).count, 0u);
}

// A value far from the rest is beyond the control limits, named by its
// place among the values given (those left out keep theirs).
TEST(ResultStatistics, AValueBeyondTheControlLimitsByItsPlace) {
  std::vector<double> values = {100, 101, 99, 100, 102, 98, 100, 101, NAN, 99, 100, 101, 99, 100, 140, 100, 99};
  const ResultStatistics s = StatisticsOf(values);
  EXPECT_EQ(s.count, values.size() - 1);
  EXPECT_EQ(s.beyondControl, std::vector<std::size_t>{14});
}

}  // namespace
}  // namespace vestrix::capture
