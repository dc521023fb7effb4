/*
 * Tests two things about ReportData. BatchOf must rebuild from the captured tests the same batch
 * figures the capture kept while it was fed. A ReportData must also come back field for field
 * after ReportJson and then ReadReportJson. Captured feeds six whole pulses and one cut short, so
 * the batch holds passed, failed and interrupted tests. ReadReportJson must refuse, and fill the
 * error for, malformed documents. These include a bare schema object, an unknown end reason, trace
 * arrays of unequal length and a test naming a rule set the document lacks. A value that is not
 * finite must survive the round trip.
 */
#include "capture/report_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace vestrix::capture {
namespace {

// A batch captured from a signal, so that the batch made anew can be set
// beside the one the capture counted.
ForceTestCapture Captured() {
  CaptureSettings rules;
  rules.lowerLimit = 90;
  rules.upperLimit = 110;
  ForceTestCapture capture(rules);
  std::int64_t now = 0;
  for (double peak : {95.0, 100.0, 120.0, 105.0, 101.0, 99.0}) {
    // Each pulse is five samples 10 ms apart, rising through 50 to the peak and back to 0; against
    // limits 90..110 only the 120 peak lies outside.
    for (double v : {0.0, 50.0, peak, 50.0, 0.0}) capture.feed(now += 10, v);
  }
  capture.feed(now += 10, 60);  // a test under way when the samples stop
  // The last sample leaves a test open; interrupt() closes it, and it becomes the seventh test
  // counted below.
  capture.interrupt();
  return capture;
}

TEST(ReportData, TheBatchMadeAnewIsTheOneTheCaptureCounted) {
  const ForceTestCapture capture = Captured();
  const Batch& counted = capture.batch();
  // BatchOf sees only the list of tests. The mean and deviation are compared exactly, not within a
  // tolerance, so the rebuilt figures must round just as the capture's did.
  const Batch made = BatchOf(capture.tests());
  EXPECT_EQ(made.tests, 7);
  EXPECT_EQ(made.tests, counted.tests);
  EXPECT_EQ(made.passed, counted.passed);
  EXPECT_EQ(made.failed, counted.failed);
  EXPECT_EQ(made.interrupted, counted.interrupted);
  EXPECT_EQ(made.peaks.count(), counted.peaks.count());
  EXPECT_EQ(made.peaks.mean(), counted.peaks.mean());
  EXPECT_EQ(made.peaks.deviation(), counted.peaks.deviation());
  EXPECT_EQ(made.longestMs, counted.longestMs);
}

TEST(ReportData, GoesThroughJsonUnchanged) {
  const ForceTestCapture capture = Captured();
  ReportData d;
  d.header = {QStringLiteral("VESTRIX PC 1.10"), QStringLiteral("VESTRIX"), QStringLiteral("1.10"), QString(),
              QStringLiteral("/tmp/ł ó.csv")};
  d.createdMs = 1'781'000'000'123;
  d.unit = QStringLiteral("kN");
  d.rules = capture.settings();
  d.rules.direction = Direction::Compression;
  // Compression and a reset upper limit check that the direction and an absent limit come back,
  // not only the values set.
  d.rules.upperLimit.reset();
  d.clock = {1'781'000'000'000, false};
  d.tests = capture.tests();
  // One trace with samples, including a negative fraction, and one with empty arrays, which must
  // also survive.
  d.traces = {{1, {-500, 0, 10}, {0.5f, 10.0f, -3.25f}, {}}, {3, {}, {}, {}}};
  d.ruleSets = {capture.ruleSets().front(), d.rules};
  // Test 2 points to the second rule set, which must be in ruleSets for the reader to accept it.
  d.tests[2].ruleSet = 1;
  d.tests[3].missed = 7;
  d.tests[4].dated = false;
  d.record.methodName = QStringLiteral("Spring ż");
  d.record.operatorName = QStringLiteral("Anna");
  d.record.lot = QStringLiteral("L42");
  d.record.notes = QStringLiteral("two\nlines");
  d.record.specimenPattern = QStringLiteral("S{n}");
  d.record.specimens[2] = QStringLiteral("re-cut");
  d.record.exclusions[3] = QStringLiteral("slipped");
  d.figures = {{QStringLiteral("Work")}, {QStringLiteral("N·mm")}, {{1, {12.5}}, {2, {-0.25}}}, {{2, {-1, 0}}}};
  // 64 hex characters, the length of a SHA-256 digest written in hex.
  d.rawDataSha256 = QStringLiteral("ab").repeated(32);
  d.mmPerCount = -0.0025;
  QString error;
  const std::optional<ReportData> back = ReadReportJson(ReportJson(d), &error);
  ASSERT_TRUE(back) << error.toStdString();
  EXPECT_EQ(back->header, d.header);
  EXPECT_EQ(back->createdMs, d.createdMs);
  EXPECT_EQ(back->unit, d.unit);
  EXPECT_EQ(back->rules.direction, Direction::Compression);
  EXPECT_EQ(back->rules.lowerLimit, d.rules.lowerLimit);
  EXPECT_FALSE(back->rules.upperLimit);
  EXPECT_EQ(back->rules.preSeconds, d.rules.preSeconds);
  EXPECT_EQ(back->clock.wallOffsetMs, d.clock.wallOffsetMs);
  EXPECT_EQ(back->traces, d.traces);
  EXPECT_EQ(back->ruleSets, d.ruleSets);
  EXPECT_EQ(back->record, d.record);
  EXPECT_EQ(back->figures, d.figures);
  EXPECT_EQ(back->mmPerCount, d.mmPerCount);
  EXPECT_EQ(back->rawDataSha256, d.rawDataSha256);
  ASSERT_EQ(back->tests.size(), d.tests.size());
  for (std::size_t i = 0; i < d.tests.size(); ++i) {
    const CapturedTest& a = d.tests[i];
    const CapturedTest& b = back->tests[i];
    // std::tie compares every stored field of a test at once, and the failure message shows which
    // one differs.
    EXPECT_EQ(std::tie(a.number, a.startMs, a.endMs, a.keptFromMs, a.keptToMs, a.peak, a.peakMs, a.samples, a.end,
                       a.verdict, a.mean, a.deviation, a.ruleSet, a.missed, a.dated),
              std::tie(b.number, b.startMs, b.endMs, b.keptFromMs, b.keptToMs, b.peak, b.peakMs, b.samples, b.end,
                       b.verdict, b.mean, b.deviation, b.ruleSet, b.missed, b.dated));
  }
}

TEST(ReportData, RefusesWhatIsNoReport) {
  for (const char* json :
       {"", "[]", "{}", R"({"schema":1})", R"({"schema":2})", R"({"schema":3,"tests":[{"endReason":9}]})",
        R"({"schema":3,"traces":[{"times":[1,2],"values":[1]}]})",
        // A test of rules the document does not give.
        R"({"schema":3,"ruleSets":[],"tests":[{"endReason":0,"verdict":0,"ruleSet":0}]})"}) {
    QString error;
    // Each document must be refused with a message, never an empty error.
    EXPECT_FALSE(ReadReportJson(json, &error)) << json;
    EXPECT_FALSE(error.isEmpty()) << json;
  }
}

TEST(ReportData, AValueThatIsNotFiniteComesBackAsOne) {
  ReportData d;
  d.traces = {{1, {0, 1}, {NAN, 1.0f}, {}}};
  // JSON has no NaN, so the writer must store it in some other form that the reader turns back
  // into NaN; the finite neighbour must stay exact. The error pointer may be null here.
  const std::optional<ReportData> back = ReadReportJson(ReportJson(d), nullptr);
  ASSERT_TRUE(back);
  EXPECT_TRUE(std::isnan(back->traces[0].values[0]));
  EXPECT_EQ(back->traces[0].values[1], 1.0f);
}

}  // namespace
}  // namespace vestrix::capture
