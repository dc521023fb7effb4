// A test's results beyond its peak judged by their limits: a result out of
// them, or missing where it has them, fails the test and is named.
#include "figures/result_limits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vestrix::figures {
namespace {

constexpr int kWork = 7;
constexpr int kStiffness = 8;

std::vector<double> Row(double work, double stiffness) {
  std::vector<double> row(kFigureColumns, NAN);
  row[kWork] = work;
  row[kStiffness] = stiffness;
  return row;
}

struct Case {
  const char* name;
  std::vector<double> row;
  std::vector<int> failed;
};

class Judged : public ::testing::TestWithParam<Case> {};

TEST_P(Judged, FailsOnTheResultsOutOfTheirLimits) {
  ResultLimits limits;
  limits[kWork] = {900, 1100};
  limits[kStiffness].lower = 40;
  EXPECT_EQ(FailedResults(GetParam().row, limits), GetParam().failed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Judged,
    ::testing::Values(Case{"within", Row(1000, 41), {}}, Case{"on_the_limits", Row(900, 40), {}},
                      Case{"on_the_upper", Row(1100, 1e9), {}}, Case{"work_below", Row(899.5, 41), {kWork}},
                      Case{"work_above", Row(1100.5, 41), {kWork}}, Case{"both", Row(2000, 39), {kWork, kStiffness}},
                      Case{"stiffness_missing", Row(1000, NAN), {kStiffness}}, Case{"no_row", {}, {kWork, kStiffness}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Judged, NoLimitsJudgeNothing) { EXPECT_TRUE(FailedResults(Row(NAN, NAN), ResultLimits{}).empty()); }

// The documents' table: a test that fails a result fails, named; the peak
// named too when it fails its rules; an interrupted test is judged by
// nothing; the batch counted from the verdicts agrees.
TEST(JudgeFigures, FailsTheTestsAndNamesWhatFailed) {
  capture::ReportData d;
  capture::CaptureSettings rules;
  rules.upperLimit = 100;
  d.ruleSets = {rules};
  const auto test = [](int number, double peak, capture::Verdict verdict) {
    capture::CapturedTest t;
    t.number = number;
    t.peak = peak;
    t.verdict = verdict;
    if (verdict == capture::Verdict::None) t.end = capture::EndReason::Interrupted;
    return t;
  };
  d.tests = {test(1, 50, capture::Verdict::Pass), test(2, 50, capture::Verdict::Pass),
             test(3, 150, capture::Verdict::Fail), test(4, 150, capture::Verdict::Fail),
             test(5, 50, capture::Verdict::None)};
  d.figures.rows = {{1, Row(1000, 41)}, {2, Row(800, 41)}, {3, Row(1000, 41)}, {4, Row(800, 41)}, {5, Row(0, 0)}};
  ResultLimits limits;
  limits[kWork] = {900, 1100};
  JudgeFigures(d, limits);
  const std::map<int, std::vector<int>> failed = {{2, {kWork}}, {3, {kPeakFailed}}, {4, {kPeakFailed, kWork}}};
  EXPECT_EQ(d.figures.failed, failed);
  EXPECT_EQ(d.tests[0].verdict, capture::Verdict::Pass);
  EXPECT_EQ(d.tests[1].verdict, capture::Verdict::Fail);
  EXPECT_EQ(d.tests[4].verdict, capture::Verdict::None);
  const capture::Batch batch = d.batch();
  EXPECT_EQ(batch.passed, 1);
  EXPECT_EQ(batch.failed, 3);
}

// Without limits of its peak, a test is judged by its results alone.
TEST(JudgeFigures, ATestWhosePeakHadNoLimitsPassesOnItsResults) {
  capture::ReportData d;
  d.ruleSets = {capture::CaptureSettings{}};
  d.tests.resize(2);
  d.tests[0].number = 1;
  d.tests[1].number = 2;
  d.figures.rows = {{1, Row(1000, 41)}, {2, Row(1000, 39)}};
  ResultLimits limits;
  limits[kStiffness].lower = 40;
  JudgeFigures(d, limits);
  EXPECT_EQ(d.tests[0].verdict, capture::Verdict::Pass);
  EXPECT_EQ(d.tests[1].verdict, capture::Verdict::Fail);
  EXPECT_EQ(d.figures.failed, (std::map<int, std::vector<int>>{{2, {kStiffness}}}));
  // No limits: the verdicts stay as the peak left them.
  d.tests[0].verdict = capture::Verdict::None;
  JudgeFigures(d, ResultLimits{});
  EXPECT_EQ(d.tests[0].verdict, capture::Verdict::None);
}

}  // namespace
}  // namespace vestrix::figures
