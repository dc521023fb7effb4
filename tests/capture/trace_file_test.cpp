/*
 * Checks TraceText's output for one test. The output holds rule lines, a results header and row,
 * then a row per sample with its time from the start, three clock columns and its value. Decimals
 * take the given separator and lines end in CR LF. The clock columns are filled only on the PC's
 * clock.
 */
#include "capture/trace_file.h"

#include "clock/iso_time.h"

#include <QList>

#include <gtest/gtest.h>

#include <cmath>

namespace vestrix::capture {
namespace {

TEST(TraceText, TheRulesTheTestAndEverySampleWithItsTimes) {
  CapturedTest t;
  t.number = 4;
  t.startMs = 10'000;
  t.endMs = 10'020;
  t.peak = 12.5;
  const CapturedTrace trace{4, {-500, 0, 20}, {0.25f, 12.5f, NAN}, {}};
  CaptureSettings rules;
  // Elapsed times: no clock columns, so that the text does not hang on the zone.
  const QByteArray text = TraceText(t, trace, rules, {0, true}, QLatin1Char(','), QStringLiteral("kN"));
  const QList<QByteArray> lines = text.split('\n');
  ASSERT_EQ(lines.size(), 9);  // rules 2, results 2, samples 1 + 3, and the empty tail
  EXPECT_TRUE(lines[0].startsWith("Direction;"));
  EXPECT_TRUE(lines[2].startsWith("No.;"));
  EXPECT_TRUE(lines[3].startsWith("4;"));
  EXPECT_EQ(lines[4], "Time from start [s];Date;Time;Time (ISO 8601);Value [kN];\r");
  // -500 ms prints as seconds with three decimals and the value with four, both using the comma
  // passed in.
  EXPECT_EQ(lines[5], "-0,500;;;;0,2500;\r");
  EXPECT_EQ(lines[6], "0,000;;;;12,5000;\r");
  EXPECT_EQ(lines[7], "0,020;;;;;\r");  // not finite: empty
  EXPECT_TRUE(text.endsWith("\r\n"));
}

TEST(TraceText, OnThePcsClockEachSampleHasItsDateAndIsoTime) {
  CapturedTest t;
  t.number = 1;
  t.startMs = 1000;
  const CapturedTrace trace{1, {0}, {1.0f}, {}};
  const std::int64_t wall = 1'781'000'000'000;
  const QByteArray text = TraceText(t, trace, {}, {wall, false}, QLatin1Char('.'));
  const QByteArray sample = text.split('\n')[5];
  // The sample at 0 of a test starting at 1000 ms is looked for at wall + 1000.
  EXPECT_TRUE(sample.contains(clock::IsoText(wall + 1000))) << sample.toStdString();
  EXPECT_TRUE(sample.endsWith("1.0000;\r"));
}

}  // namespace
}  // namespace vestrix::capture
