// Tests judged by different rules are listed and figured apart: the results
// file gives each set of rules with its tests and their Cp and Cpk.
#include "capture/rule_sets.h"

#include "capture/results_file.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace vestrix::capture {
namespace {

CapturedTest Made(int number, double peak, int ruleSet, Verdict verdict, EndReason end = EndReason::EndLevel) {
  CapturedTest t;
  t.number = number;
  t.peak = peak;
  t.ruleSet = ruleSet;
  t.verdict = verdict;
  t.end = end;
  t.startMs = number * 1000;
  t.endMs = t.startMs + 500;
  t.peakMs = t.startMs + 250;
  return t;
}

CaptureSettings Limits(double lower, double upper) {
  CaptureSettings r;
  r.lowerLimit = lower;
  r.upperLimit = upper;
  return r;
}

TEST(RuleSets, GroupTheTestsWithTheirOwnFigures) {
  const std::vector<CaptureSettings> sets = {Limits(500, 800), Limits(500, 700), Limits(0, 1)};
  const std::vector<CapturedTest> tests = {
      Made(1, 600, 0, Verdict::Pass),    Made(2, 760.49, 0, Verdict::Pass),
      Made(3, 760.49, 1, Verdict::Fail), Made(4, 650, 1, Verdict::Pass),
      Made(5, 640, 0, Verdict::Pass),    Made(6, 300, 1, Verdict::None, EndReason::Interrupted)};
  const std::vector<RuleSetTests> groups = GroupByRuleSet(tests, sets);
  ASSERT_EQ(groups.size(), 2u);  // the third set judged nothing
  EXPECT_EQ(groups[0].index, 0);
  EXPECT_EQ(groups[0].rules, sets[0]);
  EXPECT_EQ(NumberRanges(groups[0].tests), QString::fromUtf8("1\u20132, 5"));
  EXPECT_EQ(groups[0].batch.tests, 3);
  EXPECT_EQ(groups[0].batch.passed, 3);
  EXPECT_EQ(groups[1].batch.tests, 3);
  EXPECT_EQ(groups[1].batch.failed, 1);
  EXPECT_EQ(groups[1].batch.interrupted, 1);
  EXPECT_EQ(groups[1].batch.peaks.count(), 2u);
  EXPECT_EQ(groups[0].capability.missing, Capability::Missing::TooFewTests);
  // The limits of the figures: only where every set agrees.
  EXPECT_FALSE(CommonLimits(groups, sets[0]).upper);
  EXPECT_EQ(CommonLimits({groups[0]}, sets[1]).upper, 800);
  EXPECT_EQ(CommonLimits({}, sets[1]).upper, 700);
}

TEST(RuleSets, NumberRanges) {
  std::vector<CapturedTest> tests;
  for (const int n : {1, 2, 3, 5, 7, 8}) tests.push_back(Made(n, 1, 0, Verdict::None));
  EXPECT_EQ(NumberRanges(tests), QString::fromUtf8("1\u20133, 5, 7\u20138"));
  EXPECT_EQ(NumberRanges({}), QString());
}

// Two sets of limits, each block as the file of one set would be, Cp and
// Cpk per block, and a last line of all the tests without them.
TEST(RuleSets, TheResultsFileGivesEachSetWithItsTests) {
  const std::vector<CaptureSettings> sets = {Limits(500, 800), Limits(500, 700)};
  std::vector<CapturedTest> tests;
  int n = 0;
  for (const double peak : {600.0, 650.0, 700.0, 640.0, 660.0}) tests.push_back(Made(++n, peak, 0, Verdict::Pass));
  tests.push_back(Made(++n, 760.49, 1, Verdict::Fail));
  const QByteArray text = ResultsText(tests, sets, sets[1], ClockBase{0, true}, QLatin1Char('.'));
  const QList<QByteArray> lines = text.split('\n');
  ASSERT_EQ(lines.size(), 19);  // 2 + 1 + 5 + 2, 2 + 1 + 1 + 2, 2, and the empty tail
  EXPECT_EQ(lines[1], "tension;10.0000;5.0000;0.00;0.000;0.500;0.500;500.0000;800.0000;;\r");
  EXPECT_TRUE(lines[3].startsWith("1;;;;0.500;600.0000;")) << lines[3].toStdString();
  // Mean 650, s = sqrt(5200 / 4) = 36.0555: Cp = 300 / (6 s), Cpk = 150 / (3 s).
  EXPECT_EQ(lines[9], "5;5;0;0;650.0000;36.0555;600.0000;700.0000;1.387;1.387;\r");
  EXPECT_EQ(lines[11], "tension;10.0000;5.0000;0.00;0.000;0.500;0.500;500.0000;700.0000;;\r");
  EXPECT_TRUE(lines[13].startsWith("6;;;;0.500;760.4900;")) << lines[13].toStdString();
  EXPECT_EQ(lines[15], "1;0;1;0;760.4900;0.0000;760.4900;760.4900;;;\r");
  EXPECT_EQ(lines[16],
            "All tests;Passed;Failed;Interrupted;Mean peak;Std. dev. of peaks;Lowest peak;Highest peak;Cp;Cpk;\r");
  EXPECT_TRUE(lines[17].startsWith("6;5;1;0;")) << lines[17].toStdString();
  EXPECT_TRUE(lines[17].endsWith(";;;\r")) << lines[17].toStdString();
}

// A test of a run recorded without the PC's clock has no date and time.
TEST(RuleSets, AnUndatedTestHasNoDate) {
  CapturedTest t = Made(1, 600, 0, Verdict::Pass);
  EXPECT_FALSE(TestLine(t, ClockBase{1'781'000'000'000, false}, QLatin1Char('.')).startsWith("1;;"));
  t.dated = false;
  EXPECT_TRUE(TestLine(t, ClockBase{1'781'000'000'000, false}, QLatin1Char('.')).startsWith("1;;;;0.500;"));
}

}  // namespace
}  // namespace vestrix::capture
