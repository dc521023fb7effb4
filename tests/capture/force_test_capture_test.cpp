// Test capture on tables of synthetic signals, and its statistics against
// a straightforward two-pass computation.
#include "capture/force_test_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vestrix::capture {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A signal: runs of values, one sample every 15 ms.
std::vector<double> Ramp(double from, double to, int samples) {
  std::vector<double> v;
  for (int i = 0; i < samples; ++i) v.push_back(from + (to - from) * i / std::max(samples - 1, 1));
  return v;
}
std::vector<double> Flat(double value, int samples) { return std::vector<double>(samples, value); }
std::vector<double> Join(std::initializer_list<std::vector<double>> parts) {
  std::vector<double> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// What a test must be, worked out by hand from the signal: sample i comes
// at 15 * i ms, so a time is the index of its sample times 15.
struct Expected {
  EndReason end;
  double peak;
  std::int64_t startMs;
  std::int64_t endMs;
  double breakDrop = 0;
  std::uint64_t skipped = 0;
};

struct SignalCase {
  const char* name;
  std::vector<double> signal;
  CaptureSettings settings;
  std::vector<Expected> tests;
  bool interruptAtEnd = false;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

CaptureSettings With(double start, double end, double breakPercent = 0, double longest = 0) {
  CaptureSettings s;
  s.startLevel = start;
  s.endLevel = end;
  s.breakPercent = breakPercent;
  s.longestSeconds = longest;
  return s;
}

class Signals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(Signals, GiveTheTestsTheyHold) {
  const SignalCase& c = GetParam();
  ForceTestCapture capture(c.settings);
  std::vector<double> values;  // what each test holds, for the oracle
  std::vector<std::vector<double>> held;
  for (std::size_t i = 0; i < c.signal.size(); ++i) {
    const bool wasIn = capture.inTest();
    const bool ended = capture.feed(static_cast<std::int64_t>(i) * 15, c.signal[i]);
    if (ended) {
      held.push_back(values);
      values.clear();
    } else if (capture.inTest() && std::isfinite(c.signal[i])) {
      values.push_back(c.signal[i]);
    }
    (void)wasIn;
  }
  if (c.interruptAtEnd) {
    EXPECT_TRUE(capture.interrupt());
    held.push_back(values);
  }
  ASSERT_EQ(capture.tests().size(), c.tests.size());
  for (std::size_t k = 0; k < c.tests.size(); ++k) {
    const CapturedTest& t = capture.tests()[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(t.number, static_cast<int>(k) + 1);
    EXPECT_EQ(t.end, c.tests[k].end);
    EXPECT_DOUBLE_EQ(t.peak, c.tests[k].peak);
    EXPECT_EQ(t.startMs, c.tests[k].startMs);
    EXPECT_EQ(t.endMs, c.tests[k].endMs);
    EXPECT_NEAR(t.breakDropPercent, c.tests[k].breakDrop, 1e-9);
    EXPECT_EQ(t.skipped, c.tests[k].skipped);
    // The statistics, two passes over what the test held.
    const std::vector<double>& v = held[k];
    ASSERT_EQ(t.samples, v.size());
    long double sum = 0;
    for (double x : v) sum += x;
    const long double mean = sum / v.size();
    long double squares = 0;
    for (double x : v) squares += (x - mean) * (x - mean);
    EXPECT_NEAR(t.mean, static_cast<double>(mean), 1e-9 * (1 + std::abs(t.mean)));
    EXPECT_NEAR(t.deviation, v.size() > 1 ? std::sqrt(static_cast<double>(squares / (v.size() - 1))) : 0, 1e-9);
    EXPECT_DOUBLE_EQ(t.lowest, *std::min_element(v.begin(), v.end()));
    EXPECT_GE(t.startMs - t.keptFromMs, 0);
    EXPECT_LE(t.startMs - t.keptFromMs, 500);
    EXPECT_EQ(t.keptToMs, t.endMs + 500);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Signals,
                         ::testing::Values(
                             // Starts at the sample that meets the start level exactly (60: 10),
                             // ends at the first below the end level (247: 4).
                             SignalCase{"clean",
                                        Join({Flat(0, 50), Ramp(0, 100, 101), Ramp(100, 0, 101), Flat(0, 50)}),
                                        With(10, 5),
                                        {{EndReason::EndLevel, 100, 60 * 15, 247 * 15}}},
                             // Breaks at exactly the share of the peak (21: 60 of 100); a hair
                             // above, it does not (the fall to 0 at 26 breaks it).
                             SignalCase{"break_at_exactly_the_percentage",
                                        Join({Flat(0, 10), Ramp(0, 100, 11), Flat(60, 5), Flat(0, 10)}),
                                        With(10, 5, 40),
                                        {{EndReason::Break, 100, 11 * 15, 21 * 15, 40}}},
                             SignalCase{"break_just_above",
                                        Join({Flat(0, 10), Ramp(0, 100, 11), Flat(60.001, 5), Flat(0, 10)}),
                                        With(10, 5, 40),
                                        {{EndReason::Break, 100, 11 * 15, 26 * 15, 100}}},
                             // A plateau that never falls: the longest time (2 s from 150 ms)
                             // ends it at the first sample at or after 2150 ms, and no new test
                             // starts while it stays up.
                             SignalCase{"plateau_ends_at_the_longest",
                                        Join({Flat(0, 10), Flat(50, 400)}),
                                        With(10, 5, 0, 2),
                                        {{EndReason::Longest, 50, 10 * 15, 144 * 15}}},
                             // 1.5 s is a hundred samples: the one exactly 1.5 s after the start ends it.
                             SignalCase{"longest_at_its_boundary",
                                        Join({Flat(0, 10), Flat(50, 200)}),
                                        With(10, 5, 0, 1.5),
                                        {{EndReason::Longest, 50, 10 * 15, 110 * 15}}},
                             // Noise around the start level inside a test: one test, not many.
                             SignalCase{"noise_around_the_start",
                                        Join({Flat(0, 10), Ramp(0, 9.9, 5), Flat(10.1, 1), Flat(9.8, 1), Flat(10.2, 1),
                                              Flat(9.7, 1), Flat(10.3, 1), Flat(6, 3), Flat(0, 5)}),
                                        With(10, 5),
                                        {{EndReason::EndLevel, 10.3, 15 * 15, 23 * 15}}},
                             // After a break the sample stays up: no second test until it is
                             // down below both levels.
                             SignalCase{"up_after_a_break",
                                        Join({Flat(0, 5), Ramp(0, 100, 11), Flat(40, 20), Flat(80, 5), Flat(0, 5)}),
                                        With(10, 5, 50),
                                        {{EndReason::Break, 100, 6 * 15, 16 * 15, 60}}},
                             SignalCase{"back_to_back",
                                        Join({Flat(0, 5), Ramp(0, 70, 8), Flat(2, 1), Ramp(0, 90, 10), Flat(0, 5)}),
                                        With(10, 5),
                                        {{EndReason::EndLevel, 70, 6 * 15, 13 * 15},
                                         {EndReason::EndLevel, 90, 15 * 15, 24 * 15}}},
                             // Values that are not finite inside a test are skipped and counted;
                             // outside one they do nothing.
                             SignalCase{"not_finite_values",
                                        Join({Flat(kNaN, 3), Flat(0, 5), Ramp(0, 50, 6), Flat(kNaN, 2), Flat(kInf, 1),
                                              Flat(-kInf, 1), Ramp(50, 0, 6), Flat(kNaN, 3)}),
                                        With(10, 5),
                                        {{EndReason::EndLevel, 50, 9 * 15, 23 * 15, 0, 4}}},
                             // The connection ends in the middle of a test: closed at its last
                             // sample and marked.
                             SignalCase{"open_when_the_samples_stop",
                                        Join({Flat(0, 5), Ramp(0, 80, 20)}),
                                        With(10, 5),
                                        {{EndReason::Interrupted, 80, 8 * 15, 24 * 15}},
                                        true},
                             // Already loaded when capture begins: no test until it rises through.
                             SignalCase{"loaded_at_the_start",
                                        Join({Flat(50, 20), Flat(0, 5), Ramp(0, 60, 5), Flat(0, 5)}),
                                        With(10, 5),
                                        {{EndReason::EndLevel, 60, 26 * 15, 30 * 15}}}));

// Compression is tension the other way up: every signal above, turned over
// with its levels and limits, gives the same tests turned over (peak the
// lowest value, a break a rise back towards zero), and the same verdicts.
TEST_P(Signals, TurnedOverAreTheSameCompressionTests) {
  const SignalCase& c = GetParam();
  CaptureSettings pull = c.settings;
  pull.lowerLimit = 30;
  pull.upperLimit = 95;
  CaptureSettings push = pull;
  push.direction = Direction::Compression;
  push.startLevel = -pull.startLevel;
  push.endLevel = -pull.endLevel;
  push.lowerLimit = -*pull.upperLimit;
  push.upperLimit = -*pull.lowerLimit;
  ForceTestCapture tension(pull);
  ForceTestCapture compression(push);
  for (std::size_t i = 0; i < c.signal.size(); ++i) {
    const auto at = static_cast<std::int64_t>(i) * 15;
    EXPECT_EQ(tension.feed(at, c.signal[i]), compression.feed(at, -c.signal[i])) << i;
  }
  if (c.interruptAtEnd) {
    EXPECT_EQ(tension.interrupt(), compression.interrupt());
  }
  ASSERT_EQ(compression.tests().size(), c.tests.size());
  for (std::size_t k = 0; k < c.tests.size(); ++k) {
    const CapturedTest& t = tension.tests()[k];
    const CapturedTest& p = compression.tests()[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(p.end, t.end);
    EXPECT_EQ(p.peak, -t.peak);
    EXPECT_EQ(p.peakMs, t.peakMs);
    EXPECT_EQ(p.lowest, -t.lowest);
    EXPECT_NEAR(p.mean, -t.mean, 1e-12 * (1 + std::abs(t.mean)));
    EXPECT_NEAR(p.deviation, t.deviation, 1e-12 * (1 + t.deviation));
    EXPECT_EQ(p.breakDropPercent, t.breakDropPercent);
    EXPECT_EQ(p.verdict, t.verdict);
    EXPECT_EQ(std::pair(p.startMs, p.endMs), std::pair(t.startMs, t.endMs));
  }
  EXPECT_EQ(compression.batch().passed, tension.batch().passed);
  EXPECT_EQ(compression.batch().peaks.mean(), -tension.batch().peaks.mean());
}

// A push test as a compression rig gives it: rest near zero, a fall to
// -120 and back; a pull of the same size is no compression test.
TEST(Compression, APushIsATestAndAPullIsNot) {
  CaptureSettings s = With(-10, -5);
  s.direction = Direction::Compression;
  s.lowerLimit = -130;
  s.upperLimit = -110;
  ForceTestCapture capture(s);
  const std::vector<double> signal =
      Join({Flat(0.5, 10), Ramp(0, 120, 9), Flat(0, 10), Ramp(0, -120, 13), Ramp(-120, 0, 13), Flat(0.2, 10)});
  for (std::size_t i = 0; i < signal.size(); ++i) capture.feed(static_cast<std::int64_t>(i) * 15, signal[i]);
  ASSERT_EQ(capture.tests().size(), 1u);
  const CapturedTest& t = capture.tests().front();
  EXPECT_EQ(t.peak, -120);
  EXPECT_EQ(t.end, EndReason::EndLevel);
  EXPECT_EQ(t.verdict, Verdict::Pass);
  EXPECT_EQ(t.lowest, -10);  // the value nearest rest: the start level, met exactly
}

TEST(Verdicts, AtTheLimitsExactly) {
  struct Case {
    std::optional<double> lower, upper;
    double peak;
    Verdict verdict;
  };
  for (const Case c :
       {Case{100, 200, 100, Verdict::Pass}, Case{100, 200, 200, Verdict::Pass}, Case{100, 200, 99.999, Verdict::Fail},
        Case{100, 200, 200.001, Verdict::Fail}, Case{std::nullopt, std::nullopt, 5, Verdict::None},
        Case{100, std::nullopt, 1e9, Verdict::Pass}, Case{std::nullopt, 10, 10.5, Verdict::Fail}}) {
    CaptureSettings s = With(1, 0.5);
    s.lowerLimit = c.lower;
    s.upperLimit = c.upper;
    ForceTestCapture capture(s);
    capture.feed(0, 0);
    capture.feed(15, c.peak);
    ASSERT_TRUE(capture.feed(30, 0));
    EXPECT_EQ(capture.tests().back().verdict, c.verdict) << c.peak;
  }
}

// The batch: tests, passed, failed and the peaks' statistics; cleared, a new
// batch counts from one while the test under way goes on.
TEST(Batches, CountAndCanBeginAnew) {
  CaptureSettings s = With(10, 5);
  s.lowerLimit = 50;
  s.upperLimit = 100;
  ForceTestCapture capture(s);
  std::int64_t t = 0;
  auto test = [&](double peak) {
    for (const double v : {0.0, peak, 0.0}) capture.feed(t += 15, v);
  };
  for (const double peak : {60.0, 120.0, 80.0, 40.0, 90.0}) test(peak);
  const Batch& b = capture.batch();
  EXPECT_EQ(b.tests, 5);
  EXPECT_EQ(b.passed, 3);
  EXPECT_EQ(b.failed, 2);
  EXPECT_DOUBLE_EQ(b.peaks.mean(), 78);
  EXPECT_NEAR(b.peaks.deviation(), std::sqrt((18.0 * 18 + 42 * 42 + 2 * 2 + 38 * 38 + 12 * 12) / 4), 1e-12);
  EXPECT_DOUBLE_EQ(b.peaks.least(), 40);
  EXPECT_DOUBLE_EQ(b.peaks.greatest(), 120);
  capture.feed(t += 15, 0);
  capture.feed(t += 15, 70);  // a test under way
  capture.clear();
  EXPECT_TRUE(capture.tests().empty());
  capture.feed(t += 15, 0);
  ASSERT_EQ(capture.tests().size(), 1u);
  EXPECT_EQ(capture.tests()[0].number, 1);
  EXPECT_EQ(capture.batch().tests, 1);
}

// An interrupted test has no verdict and is counted apart: its peak may
// still have been to come.
TEST(Batches, AnInterruptedTestIsNotJudged) {
  CaptureSettings s = With(10, 5);
  s.upperLimit = 50;
  ForceTestCapture capture(s);
  for (const double v : {0.0, 40.0, 0.0, 0.0, 30.0, 80.0}) capture.feed(0, v);
  ASSERT_TRUE(capture.interrupt());
  ASSERT_EQ(capture.tests().size(), 2u);
  EXPECT_EQ(capture.tests()[1].end, EndReason::Interrupted);
  EXPECT_EQ(capture.tests()[1].verdict, Verdict::None);
  EXPECT_EQ(capture.batch().tests, 2);
  EXPECT_EQ(capture.batch().passed, 1);
  EXPECT_EQ(capture.batch().failed, 0);
  EXPECT_EQ(capture.batch().interrupted, 1);
  EXPECT_EQ(capture.batch().peaks.count(), 1u);
  EXPECT_EQ(capture.batch().peaks.greatest(), 40);
}

// Samples that come again after a pause (capture disarmed, a connection
// ended) start no test until the value was below both levels, as when
// capture was first armed: in the middle of a ramp nothing starts.
TEST(Batches, AfterAPauseATestNeedsTheValueBelowFirst) {
  ForceTestCapture capture(With(10, 5));
  for (const double v : {20.0, 30.0}) capture.feed(0, v);  // armed first mid-ramp: nothing
  EXPECT_FALSE(capture.inTest());
  for (const double v : {0.0, 20.0, 0.0, 0.0}) capture.feed(0, v);
  ASSERT_EQ(capture.tests().size(), 1u);
  EXPECT_FALSE(capture.interrupt());                       // nothing under way; armed no more
  for (const double v : {20.0, 30.0}) capture.feed(0, v);  // armed again mid-ramp
  EXPECT_FALSE(capture.inTest());
  for (const double v : {0.0, 20.0}) capture.feed(0, v);
  EXPECT_TRUE(capture.inTest());
}

// New rules take effect for the next test, not the one under way.
TEST(Settings, TakeEffectForTheNextTest) {
  ForceTestCapture capture(With(10, 5));
  capture.feed(0, 0);
  capture.feed(15, 20);
  capture.setSettings(With(10, 15));
  EXPECT_FALSE(capture.feed(30, 12));  // still the old end level
  EXPECT_TRUE(capture.feed(45, 4));
  capture.feed(60, 20);
  EXPECT_TRUE(capture.feed(75, 12));  // the new one
}

// An interrupt begins capture anew: the "before" window of the next test
// reaches back no further than the first sample after the pause.
TEST(Batches, AnInterruptBeginsTheKeptTimeAnew) {
  ForceTestCapture capture(With(10, 5));  // half a second kept before
  for (const std::int64_t t : {0, 15, 30}) capture.feed(t, 0);
  capture.interrupt();
  for (const auto& [t, v] : std::vector<std::pair<std::int64_t, double>>{{5000, 0}, {5015, 0}, {5030, 20}, {5045, 0}}) {
    capture.feed(t, v);
  }
  ASSERT_EQ(capture.tests().size(), 1u);
  EXPECT_EQ(capture.tests()[0].startMs, 5030);
  EXPECT_EQ(capture.tests()[0].keptFromMs, 5000);
  EXPECT_EQ(capture.tests()[0].keptToMs, 5545);
}

// Any change of the rules: the next test waits for the value below both
// new levels, as when capture was first armed; the same rules again change
// nothing.
TEST(RuleChanges, TheNextTestNeedsTheValueBelowTheNewLevels) {
  ForceTestCapture capture(With(10, 5));
  capture.feed(0, 0);  // armed by the old levels
  EXPECT_FALSE(capture.setSettings(With(30, 20)));
  capture.feed(15, 25);  // between the old start and the new one
  capture.feed(30, 40);  // through the new start, but never below it since the change
  EXPECT_FALSE(capture.inTest());
  capture.feed(45, 10);  // below both new levels: armed
  capture.feed(60, 40);
  EXPECT_TRUE(capture.inTest());
  // The same rules once more (a box left without an edit) leave it as it is.
  EXPECT_FALSE(capture.setSettings(With(30, 20)));
  EXPECT_TRUE(capture.feed(75, 10));
  capture.feed(90, 40);
  EXPECT_TRUE(capture.inTest());
}

// Switched to compression while a pull is under way: the pull ends there,
// interrupted and not judged, and no push starts until the value was
// above both new levels.
TEST(RuleChanges, AChangeOfDirectionEndsATestUnderWay) {
  CaptureSettings pull = With(10, 5);
  pull.lowerLimit = 0;
  ForceTestCapture capture(pull);
  capture.feed(0, 0);
  capture.feed(15, 50);
  ASSERT_TRUE(capture.inTest());
  CaptureSettings push = With(-10, -5);
  push.direction = Direction::Compression;
  EXPECT_TRUE(capture.setSettings(push));
  ASSERT_EQ(capture.tests().size(), 1u);
  EXPECT_EQ(capture.tests()[0].end, EndReason::Interrupted);
  EXPECT_EQ(capture.tests()[0].endMs, 15);
  EXPECT_EQ(capture.tests()[0].verdict, Verdict::None);
  capture.feed(30, -20);  // below the start, but never above both levels since the change
  EXPECT_FALSE(capture.inTest());
  capture.feed(45, 0);
  capture.feed(60, -20);
  EXPECT_TRUE(capture.inTest());
}

// The rules a test was judged by stay with it: a limit changed later
// judges only the tests after it, and each set is listed once.
TEST(RuleChanges, EachTestKeepsTheRulesItWasJudgedBy) {
  CaptureSettings wide = With(10, 5);
  wide.lowerLimit = 500;
  wide.upperLimit = 800;
  CaptureSettings narrow = wide;
  narrow.upperLimit = 700;
  ForceTestCapture capture(wide);
  std::int64_t t = 0;
  const auto test = [&](double peak) {
    for (const double v : {0.0, peak, 0.0}) capture.feed(t += 15, v);
  };
  test(760.49);
  capture.setSettings(narrow);
  test(760.49);
  capture.setSettings(wide);
  test(760.49);
  ASSERT_EQ(capture.tests().size(), 3u);
  EXPECT_EQ(capture.tests()[0].verdict, Verdict::Pass);
  EXPECT_EQ(capture.tests()[1].verdict, Verdict::Fail);
  EXPECT_EQ(capture.tests()[2].verdict, Verdict::Pass);
  EXPECT_EQ(capture.ruleSets(), (std::vector<CaptureSettings>{wide, narrow}));
  EXPECT_EQ(capture.tests()[0].ruleSet, 0);
  EXPECT_EQ(capture.tests()[1].ruleSet, 1);
  EXPECT_EQ(capture.tests()[2].ruleSet, 0);
  capture.clear();
  EXPECT_TRUE(capture.ruleSets().empty());
}

// Samples are the instrument's floats: a peak read as 650.30 is judged
// equal to a limit typed as 650.3 (limits stay inclusive), and one read as
// 800.01 to an upper limit of 800.01.
TEST(Verdicts, AtThePrecisionOfTheMeasurement) {
  struct Case {
    std::optional<double> lower, upper;
    float peak;
    Verdict verdict;
  };
  for (const Case c :
       {Case{650.3, std::nullopt, 650.30f, Verdict::Pass}, Case{650.31, std::nullopt, 650.30f, Verdict::Fail},
        Case{std::nullopt, 800.01, 800.01f, Verdict::Pass}, Case{std::nullopt, 800.0, 800.01f, Verdict::Fail},
        Case{-650.3, -100, -650.30f, Verdict::Pass}, Case{500, 500, 500.0f, Verdict::Pass}}) {
    CaptureSettings s = With(1, 0.5);
    s.lowerLimit = c.lower;
    s.upperLimit = c.upper;
    if (c.peak < 0) {
      s = With(-1, -0.5);
      s.direction = Direction::Compression;
      s.lowerLimit = c.lower;
      s.upperLimit = c.upper;
    }
    ForceTestCapture capture(s);
    capture.feed(0, 0);
    capture.feed(15, c.peak);  // as the instrument's float reaches the capture
    ASSERT_TRUE(capture.feed(30, 0)) << c.peak;
    EXPECT_EQ(capture.tests().back().verdict, c.verdict) << c.peak;
  }
}

// Judged again on the results beyond the peak once a test's samples are
// in: a failure fails it, a pass leaves its peak's verdict (or passes it
// when the peak had no limits), an interrupted test stays unjudged; the
// batch's counts follow.
TEST(Verdicts, OnTheResultsBeyondThePeak) {
  struct Case {
    std::optional<double> upper;
    float peak;
    bool interrupted, passed;
    Verdict verdict;
    bool changed;
  };
  for (const Case c :
       {Case{100, 50, false, true, Verdict::Pass, false}, Case{100, 50, false, false, Verdict::Fail, true},
        Case{100, 150, false, true, Verdict::Fail, false}, Case{100, 150, false, false, Verdict::Fail, false},
        Case{std::nullopt, 50, false, true, Verdict::Pass, true},
        Case{std::nullopt, 50, false, false, Verdict::Fail, true}, Case{100, 50, true, false, Verdict::None, false}}) {
    CaptureSettings s = With(1, 0.5);
    s.upperLimit = c.upper;
    ForceTestCapture capture(s);
    capture.feed(0, 0);
    capture.feed(15, c.peak);
    if (c.interrupted) {
      capture.interrupt();
    } else {
      capture.feed(30, 0);
    }
    ASSERT_EQ(capture.tests().size(), 1u);
    EXPECT_EQ(capture.judgeOnResults(0, c.passed), c.changed) << c.peak;
    EXPECT_EQ(capture.tests().back().verdict, c.verdict) << c.peak;
    EXPECT_EQ(capture.batch().passed, c.verdict == Verdict::Pass ? 1 : 0);
    EXPECT_EQ(capture.batch().failed, c.verdict == Verdict::Fail ? 1 : 0);
    EXPECT_EQ(capture.batch().peaks.count(), c.interrupted ? 0u : 1u);
  }
}

// Polls that brought no sample inside a test are counted: at 15 ms a poll,
// a gap of 60 ms is three missed; jitter under half a period is none.
TEST(MissedPolls, AreCountedBetweenATestsSamples) {
  ForceTestCapture capture(With(10, 5));
  capture.setPollPeriodMs(15);
  for (const auto& [t, v] : std::vector<std::pair<std::int64_t, double>>{
           {0, 0}, {15, 20}, {37, 30}, {97, 40}, {112, 40}, {172, 0}, {500, 0}, {515, 20}, {530, 0}}) {
    capture.feed(t, v);
  }
  ASSERT_EQ(capture.tests().size(), 2u);
  // 15 -> 37 is 22 ms (one period, late), 37 -> 97 three missed, 112 -> 172 three more.
  EXPECT_EQ(capture.tests()[0].missed, 6u);
  EXPECT_EQ(capture.tests()[1].missed, 0u);
}

// Values around a million that differ in the last places: the running
// statistics hold where a sum of squares would cancel.
TEST(RunningStats, StayExactFarFromZero) {
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0, 0.01);
  RunningStats stats;
  std::vector<double> values;
  for (int i = 0; i < 100000; ++i) {
    values.push_back(1e6 + noise(random));
    stats.add(values.back());
  }
  long double sum = 0;
  for (double v : values) sum += v;
  const long double mean = sum / values.size();
  long double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  const double deviation = std::sqrt(static_cast<double>(squares / (values.size() - 1)));
  EXPECT_NEAR(stats.mean(), static_cast<double>(mean), 1e-6);  // 1e-12 of the value
  EXPECT_NEAR(stats.deviation(), deviation, deviation * 1e-6);
}

}  // namespace
}  // namespace vestrix::capture
