// The errors of a verification, worked by hand, and the verdict against the
// classes: per point, overall, and the best class met.
#include "verification/verification_results.h"

#include <gtest/gtest.h>

namespace vestrix::verification {
namespace {

// Five points of 1000, two series and a decreasing one; the readings in
// the order of the steps.
VerificationRecord Record(const std::vector<std::optional<double>>& readings) {
  VerificationRecord r;
  r.setup.range = 1000;
  r.setup.points = {0, 25, 50, 75, 100};
  r.setup.series = 2;
  r.setup.decreasing = true;
  r.setup.operatorName = QStringLiteral("Anna");
  r.classes = DefaultClasses();
  for (const std::optional<double>& x : readings) r.taken.push_back({!x, x.value_or(0)});
  return r;
}

// Series 1: 0 250 500 750 1000, zero; series 2: the same, down 750 500 250, zero.
const std::vector<std::optional<double>> kReadings = {0.1,   251.0, 502.0,  753.0, 1004.0, 0.2,   -0.1, 252.0,
                                                      504.0, 756.0, 1006.0, 758.0, 506.0,  253.0, -0.3};

TEST(VerificationResults, TheErrorsAreWorkedFromTheReadings) {
  const VerificationResults r = Compute(Record(kReadings));
  ASSERT_EQ(r.points.size(), 5u);
  const PointResult& p = r.points[1];  // 250
  EXPECT_DOUBLE_EQ(*p.mean, 251.5);
  EXPECT_NEAR(*p.q, (251.5 - 250) / 250 * 100, 1e-9);  // 0.6
  EXPECT_NEAR(*p.b, (252.0 - 251.0) / 251.5 * 100, 1e-9);
  EXPECT_NEAR(*p.v, (253.0 - 251.5) / 250 * 100, 1e-9);
  EXPECT_TRUE(p.complete);
  // Zero: a mean, no relative errors; the top: no reversibility.
  EXPECT_NEAR(*r.points[0].mean, 0.0, 1e-12);
  EXPECT_FALSE(r.points[0].q);
  EXPECT_FALSE(r.points[4].v);
  EXPECT_NEAR(*r.points[4].q, 0.5, 1e-9);
  // The zero furthest from 0 after unloading, over the range.
  EXPECT_NEAR(*r.f0, -0.3 / 1000 * 100, 1e-12);
}

TEST(VerificationResults, TheVerdictIsPerPointAndTheBestClassIsTheSmallestMet) {
  const VerificationResults r = Compute(Record(kReadings));
  const std::vector<VerificationClass> classes = DefaultClasses();
  // q is 0.6 % at 250, 500 and 750 (0.5 at the top), b 0.4, |v| up to 0.6: class 1, not 0.5.
  const Verdict half = Judge(r, *FindClass(classes, QStringLiteral("0.5")));
  EXPECT_FALSE(half.met);
  EXPECT_EQ(half.points[3], std::optional<bool>(false));
  EXPECT_EQ(half.points[4], std::optional<bool>(true));
  EXPECT_TRUE(Judge(r, *FindClass(classes, QStringLiteral("1"))).met);
  EXPECT_EQ(BestClassMet(r, classes)->name, QStringLiteral("1"));
}

TEST(VerificationResults, AZeroOutsideTheClassFailsItWhateverThePoints) {
  std::vector<std::optional<double>> readings = kReadings;
  readings.back() = 1.5;  // 0.15 % of the range: beyond class 1's 0.1
  const VerificationResults r = Compute(Record(readings));
  EXPECT_FALSE(Judge(r, DefaultClasses()[1]).met);
  EXPECT_EQ(BestClassMet(r, DefaultClasses())->name, QStringLiteral("2"));
}

// A skipped point is not judged; with fewer than five points complete no
// class is met; an unfinished verification has no zero error yet.
TEST(VerificationResults, SkippedPointsAreNotJudgedAndTooFewMeetNoClass) {
  std::vector<std::optional<double>> readings = kReadings;
  readings[2] = std::nullopt;  // 500 of series 1
  const VerificationResults r = Compute(Record(readings));
  EXPECT_FALSE(r.points[2].complete);
  EXPECT_NEAR(*r.points[2].mean, 504.0, 1e-12);  // what was read is still shown
  const Verdict verdict = Judge(r, DefaultClasses()[3]);
  EXPECT_EQ(verdict.points[2], std::nullopt);
  EXPECT_FALSE(verdict.met);  // four points complete
  EXPECT_FALSE(BestClassMet(r, DefaultClasses()));

  const VerificationResults unfinished = Compute(Record({0.1, 251.0}));
  EXPECT_FALSE(unfinished.f0);
  EXPECT_FALSE(Judge(unfinished, DefaultClasses()[3]).met);
}

}  // namespace
}  // namespace vestrix::verification
