#include "figures/test_figures.h"

#include "capture/capture_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace vestrix::figures {
namespace {

using capture::CaptureRun;
using capture::CaptureSettings;
using capture::Direction;

// A spring pulled (or pushed) on a test stand, 10 ms a sample: at rest,
// then the crosshead moves 0.05 mm a sample (5 counts at 100 counts a mm)
// while the force follows the spring, force = stiffness × travel; at the
// peak it breaks (or is let go slowly, down through the end level).
struct Stand {
  Direction direction = Direction::Tension;
  bool countsFall = false;  // the encoder counts down as the crosshead moves on
  double stiffness = 40;    // N/mm
  int steps = 100;          // samples on the way up
  bool breaks = true;

  CaptureRun run() const {
    CaptureSettings rules;
    rules.direction = direction;
    const double sign = direction == Direction::Compression ? -1 : 1;
    rules.startLevel = sign * 10;
    rules.endLevel = sign * 5;
    rules.breakPercent = breaks ? 50 : 0;
    rules.preSeconds = 0.1;
    rules.postSeconds = 0.1;
    CaptureRun r(rules);
    std::int64_t now = 0;
    const auto feed = [&](double force, double counts) {
      r.feed(now, force, static_cast<float>(countsFall ? 100000 - counts : 100000 + counts));
      now += 10;
    };
    for (int i = 0; i < 30; ++i) feed(0, 0);
    for (int i = 1; i <= steps; ++i) feed(sign * stiffness * 0.05 * i, 5.0 * i);
    if (breaks) {
      for (int i = 0; i < 30; ++i) feed(0, 5.0 * steps);
    } else {
      for (int i = steps - 1; i >= 0; --i) feed(sign * stiffness * 0.05 * i, 5.0 * i);
      for (int i = 0; i < 30; ++i) feed(0, 0);
    }
    r.finish();
    return r;
  }
  double mmPerCount() const { return (countsFall ? -1.0 : 1.0) / 100.0; }
};

TestFigures Figures(const Stand& stand, FiguresChoice choice = {}) {
  const CaptureRun r = stand.run();
  EXPECT_EQ(r.capture().tests().size(), 1u);
  EXPECT_EQ(r.traces().size(), 1u);
  if (r.traces().empty()) return {};
  return FiguresOf(r.capture().tests().front(), r.traces().front(), stand.direction, choice, stand.mmPerCount());
}

// The test starts at the first sample at the start level: 10 N at 40 N/mm
// is the fifth step (0.25 mm), so its displacement counts from there.
TEST(TestFigures, ASpringsWorkAndStiffnessInEitherDirectionAndEitherCount) {
  struct Case {
    Direction direction;
    bool countsFall;
    double stiffness;
  };
  for (const Case c : {Case{Direction::Tension, false, 40}, Case{Direction::Tension, true, 40},
                       Case{Direction::Compression, false, 25}, Case{Direction::Compression, true, 64}}) {
    Stand stand;
    stand.direction = c.direction;
    stand.countsFall = c.countsFall;
    stand.stiffness = c.stiffness;
    const TestFigures f = Figures(stand);
    // The first sample at or beyond 10 N: step ceil(10 / (k × 0.05)).
    const int first = static_cast<int>(std::ceil(10 / (c.stiffness * 0.05) - 1e-9));
    const double start = 0.05 * first;  // mm at the test's start
    const double travel = 0.05 * stand.steps - start;
    ASSERT_TRUE(f.displacementAtPeak && f.work && f.stiffness);
    EXPECT_NEAR(*f.displacementAtPeak, travel, 1e-9);
    // The trapezoid rule is exact on a straight line.
    EXPECT_NEAR(*f.work, c.stiffness * (start * travel + travel * travel / 2), 1e-6 * *f.work);
    EXPECT_NEAR(*f.stiffness, c.stiffness, 1e-6 * c.stiffness);
    EXPECT_NEAR(*f.timeToPeak, 0.01 * (stand.steps - first), 1e-9);
    // 10 % to 90 % of the peak at k × 0.05 N each 10 ms.
    ASSERT_TRUE(f.loadingRate);
    EXPECT_NEAR(*f.loadingRate, c.stiffness * 5, 1e-6 * c.stiffness * 5);
    ASSERT_TRUE(f.forceAtBreak);
    EXPECT_NEAR(std::abs(*f.forceAtBreak), c.stiffness * 0.05 * stand.steps, 1e-3);
  }
}

TEST(TestFigures, WithoutTheCounterOrItsScaleNoDisplacement) {
  const Stand stand;
  const CaptureRun r = stand.run();
  capture::CapturedTrace bare = r.traces().front();
  bare.counts.clear();
  for (const TestFigures& f : {FiguresOf(r.capture().tests().front(), bare, stand.direction, {}, stand.mmPerCount()),
                               FiguresOf(r.capture().tests().front(), r.traces().front(), stand.direction, {}, 0)}) {
    EXPECT_FALSE(f.displacementAtPeak || f.work || f.stiffness || f.forceAtDisplacement);
    EXPECT_TRUE(f.timeToPeak && f.loadingRate && f.forceAtBreak);
  }
}

// Up to the end: the way down gives back what the way up took, but for
// the part below the end level.
TEST(TestFigures, WorkToTheEndAndNoForceAtBreakWithoutABreak) {
  Stand stand;
  stand.breaks = false;
  FiguresChoice toEnd;
  toEnd.workTo = WorkTo::End;
  const TestFigures up = Figures(stand);
  const TestFigures round = Figures(stand, toEnd);
  EXPECT_FALSE(up.forceAtBreak);
  ASSERT_TRUE(up.work && round.work);
  EXPECT_NEAR(*up.work, 498.75, 1e-6);  // 40 × (0.25 × 4.75 + 4.75² / 2)
  EXPECT_LT(std::abs(*round.work), 0.05 * *up.work);
}

TEST(TestFigures, ReadAtATimeADisplacementAndAForceBetweenSamples) {
  FiguresChoice choice;
  choice.forceAtSeconds = 0.105;  // half way between two samples
  choice.forceAtMm = 1.0;
  choice.mmAtForce = 102;
  const Stand stand;  // 40 N/mm, starting at 0.25 mm
  const TestFigures f = Figures(stand, choice);
  ASSERT_TRUE(f.forceAtTime && f.forceAtDisplacement && f.displacementAtForce);
  EXPECT_NEAR(*f.forceAtTime, 40 * (0.25 + 0.05 * 10.5), 1e-3);
  EXPECT_NEAR(*f.forceAtDisplacement, 40 * 1.25, 1e-3);
  EXPECT_NEAR(*f.displacementAtForce, 102.0 / 40 - 0.25, 1e-6);
  choice.forceAtSeconds = 100;  // beyond the test
  choice.mmAtForce = 1e6;
  const TestFigures beyond = Figures(stand, choice);
  EXPECT_FALSE(beyond.forceAtTime || beyond.displacementAtForce);
}

// A window given in force or displacement; too narrow a window for two
// samples gives no stiffness.
TEST(TestFigures, StiffnessWindowsInForceOrDisplacement) {
  const Stand stand;
  FiguresChoice byForce;
  byForce.stiffnessBy = WindowBy::Force;
  byForce.stiffnessFrom = 50;
  byForce.stiffnessTo = 150;
  FiguresChoice byTravel;
  byTravel.stiffnessBy = WindowBy::Displacement;
  byTravel.stiffnessFrom = 1;
  byTravel.stiffnessTo = 2;
  FiguresChoice narrow = byForce;
  narrow.stiffnessTo = 50.5;
  for (const FiguresChoice& c : {byForce, byTravel}) {
    const TestFigures f = Figures(stand, c);
    ASSERT_TRUE(f.stiffness);
    EXPECT_NEAR(*f.stiffness, 40, 1e-6);
  }
  EXPECT_FALSE(Figures(stand, narrow).stiffness);
}

}  // namespace
}  // namespace vestrix::figures
