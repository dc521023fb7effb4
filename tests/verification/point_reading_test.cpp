// A point's reading: taken only once the value is steady at the load asked
// for, as the mean of a fixed number of samples; never while it moves.
#include "verification/point_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vestrix::verification {
namespace {

constexpr StabilityRule kRule{0.002, 10, 5, 0.1};  // tolerance 0.4 at 200 of 1000

// Feeds values; the sample at which the reading was done (-1: never) and it.
std::pair<int, PointReading> Feed(double load, const std::vector<double>& values) {
  PointReading reading(load, 1000, kRule);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (reading.feed(values[i]) == PointReading::State::Done) return {static_cast<int>(i), reading};
  }
  return {-1, reading};
}

std::vector<double> Repeat(std::vector<double> pattern, int times) {
  std::vector<double> v;
  for (int i = 0; i < times; ++i) v.insert(v.end(), pattern.begin(), pattern.end());
  return v;
}

TEST(PointReading, ASteadyValueIsTakenAfterTheWindowAsTheMeanOfItsSamples) {
  const auto [at, reading] = Feed(200, Repeat({200.5, 200.7}, 20));
  EXPECT_EQ(at, 10 + 5 - 1);  // the window, then the samples taken
  EXPECT_NEAR(reading.mean(), 200.6, 0.05);
  EXPECT_DOUBLE_EQ(reading.progress(), 1.0);
}

TEST(PointReading, NothingIsTakenWhileTheValueMoves) {
  struct Case {
    const char* name;
    std::vector<double> values;
  };
  std::vector<double> ramp;
  for (int i = 0; i < 200; ++i) ramp.push_back(150 + 0.5 * i);  // 0.5 a sample: beyond 0.4 in any two
  std::vector<double> creep;
  for (int i = 0; i < 200; ++i) creep.push_back(199 + 0.05 * i);  // slow, but 0.45 over a window
  const Case cases[] = {
      {"a ramp through the load", ramp},
      {"a creep over the window", creep},
      {"the load of the point before, steady", Repeat({0.1, 0.0}, 100)},
      {"noise wider than the tolerance", Repeat({199.7, 200.3}, 100)},
      {"no number", Repeat({NAN}, 100)},
  };
  for (const Case& c : cases) EXPECT_EQ(Feed(200, c.values).first, -1) << c.name;
}

// A jump while the samples are taken throws them away: the wait begins again.
TEST(PointReading, AMoveWhileTakingStartsTheWaitAgain) {
  std::vector<double> values = Repeat({200.0}, 12);  // steady, two taken
  values.push_back(203);                             // a knock
  const std::vector<double> after = Repeat({201.0}, 20);
  values.insert(values.end(), after.begin(), after.end());
  const auto [at, reading] = Feed(200, values);
  EXPECT_EQ(at, 13 + 10 - 1 + 5);  // the knock, then a new window and five samples
  EXPECT_NEAR(reading.mean(), 201.0, 1e-9);
}

// Zero has a tolerance too: a share of a tenth of the range.
TEST(PointReading, ZeroIsReadWithinATenthOfTheRangesTolerance) {
  const auto [at, reading] = Feed(0, Repeat({0.05, -0.05}, 20));
  EXPECT_NE(at, -1);
  EXPECT_NEAR(reading.mean(), 0, 0.06);
  EXPECT_NEAR(reading.tolerance(), 0.2, 1e-12);
}

TEST(PointReading, TheBarFillsWhileTheValueIsSteadyAndNearTheLoad) {
  PointReading reading(200, 1000, kRule);
  reading.feed(0);
  EXPECT_DOUBLE_EQ(reading.progress(), 0.0);  // far from the load
  for (int i = 0; i < 5; ++i) reading.feed(200);
  EXPECT_DOUBLE_EQ(reading.progress(), 0.25);  // half the window
  for (int i = 0; i < 5; ++i) reading.feed(200);
  EXPECT_EQ(reading.state(), PointReading::State::Taking);
  EXPECT_DOUBLE_EQ(reading.progress(), 0.5);
}

}  // namespace
}  // namespace vestrix::verification
