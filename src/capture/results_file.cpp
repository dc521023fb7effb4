/*
 * Writes test results as semicolon-separated text with CR LF line ends, in blocks: the rules a
 * group of tests was taken by, a results header, a line for each test, and a batch line with its
 * counts, peak figures and capability. ResultsText groups the tests by rule set through
 * GroupByRuleSet and puts these parts together; RulesText, ResultsHeader, TestLine and BatchText
 * can also be used one at a time. Every number goes through Fixed, so all of them use the caller's
 * decimal separator.
 */
#include "capture/results_file.h"

#include "capture/rule_sets.h"
#include "clock/iso_time.h"
#include "clock/local_clock.h"
#include "protocol/format_fixed.h"
#include "record/record_line.h"

#include <QDateTime>

namespace vestrix::capture {

namespace {

QByteArray Fixed(double value, int decimals, QChar separator) {
  return protocol::FormatFixed(value, 15, decimals, separator).toUtf8();
}

// A heading of a value, with its unit when known.
QByteArray Heading(const char* name, const QString& unit) {
  // Example: "Peak" with unit "N" gives "Peak [N]"; with no unit, just "Peak".
  return unit.isEmpty() ? QByteArray(name) : QByteArray(name) + " [" + unit.toUtf8() + ']';
}

}  // namespace

const char* EndText(EndReason reason) {
  switch (reason) {
    case EndReason::EndLevel: return "end level";
    case EndReason::Break: return "break";
    case EndReason::Longest: return "longest";
    case EndReason::Interrupted: return "interrupted";
  }
  // Reached only by a value outside the enum's named cases; it gives an empty field.
  return "";
}

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::Pass: return "PASS";
    case Verdict::Fail: return "FAIL";
    case Verdict::None: return "";
  }
  return "";
}

QByteArray RulesText(const CaptureSettings& r, QChar s, const QString& unit) {
  QByteArray text = "Direction;" + Heading("Start level", unit) + ';' + Heading("End level", unit) +
                    ";Break [%];Longest [s];Before [s];After [s];" + Heading("Lower limit", unit) + ';' +
                    Heading("Upper limit", unit) + ";Unit;\r\n";
  // Any direction other than compression is written as "tension".
  text += QByteArray(r.direction == Direction::Compression ? "compression" : "tension") + ';';
  text += Fixed(r.startLevel, 4, s) + ';' + Fixed(r.endLevel, 4, s) + ';' + Fixed(r.breakPercent, 2, s) + ';';
  text += Fixed(r.longestSeconds, 3, s) + ';' + Fixed(r.preSeconds, 3, s) + ';' + Fixed(r.postSeconds, 3, s) + ';';
  // An unset limit leaves its field empty, but the separator is still written, so the columns stay
  // in line.
  text += (r.lowerLimit ? Fixed(*r.lowerLimit, 4, s) : QByteArray()) + ';';
  text += (r.upperLimit ? Fixed(*r.upperLimit, 4, s) : QByteArray()) + ';';
  return text + unit.toUtf8() + ";\r\n";
}

QByteArray ResultsHeader(const QString& unit) {
  return "No.;Date;Time;Start (ISO 8601);Duration [s];" + Heading("Peak", unit) + ";Peak at [s];" +
         Heading("Least load", unit) + ';' + Heading("Mean", unit) + ';' + Heading("Std. dev.", unit) +
         ";Samples;Skipped;End;Break drop [%];Verdict;Missed polls;\r\n";
}

QByteArray TestLine(const CapturedTest& t, ClockBase clock, QChar s) {
  const clock::ClockReading start = clock::LocalClockAt(t.startMs + clock.wallOffsetMs);
  // A run without the PC's clock has no date and time to give.
  const bool undated = clock.elapsed || !t.dated;
  QByteArray text = QByteArray::number(t.number) + ';';
  text += (undated ? QByteArray() : record::DateText(start)) + ';';
  text += (undated ? QByteArray() : record::TimeText(start)) + ';';
  text += (undated ? QByteArray() : clock::IsoText(t.startMs + clock.wallOffsetMs, clock.utc)) + ';';
  text += Fixed(t.durationSeconds(), 3, s) + ';' + Fixed(t.peak, 4, s) + ';';
  // The peak's time is given from the test's start, in seconds: for example, a start at 1000 ms
  // and a peak at 3500 ms gives 2.500.
  text += Fixed((t.peakMs - t.startMs) / 1000.0, 3, s) + ';' + Fixed(t.lowest, 4, s) + ';';
  text += Fixed(t.mean, 4, s) + ';' + Fixed(t.deviation, 4, s) + ';';
  text += QByteArray::number(static_cast<qulonglong>(t.samples)) + ';';
  text += QByteArray::number(static_cast<qulonglong>(t.skipped)) + ';';
  text += QByteArray(EndText(t.end)) + ';';
  // The break drop is written only for a test that ended by a break; for any other end the field
  // stays empty.
  text += (t.end == EndReason::Break ? Fixed(t.breakDropPercent, 2, s) : QByteArray()) + ';';
  text += QByteArray(VerdictText(t.verdict)) + ';';
  text += QByteArray::number(static_cast<qulonglong>(t.missed)) + ";\r\n";
  return text;
}

QByteArray BatchText(const Batch& batch, const std::optional<Capability>& capability, QChar s, const QString& unit,
                     const char* countHeading) {
  QByteArray text = QByteArray(countHeading) + ";Passed;Failed;Interrupted;";
  for (const char* heading : {"Mean peak", "Std. dev. of peaks", "Lowest peak", "Highest peak"}) {
    text += Heading(heading, unit) + ';';
  }
  text += "Cp;Cpk;\r\n";
  // With no completed peaks, the four peak fields are left empty instead of showing the figures of
  // an empty set.
  const bool any = batch.peaks.count() > 0;
  text += QByteArray::number(batch.tests) + ';' + QByteArray::number(batch.passed) + ';' +
          QByteArray::number(batch.failed) + ';' + QByteArray::number(batch.interrupted) + ';';
  text += (any ? Fixed(batch.peaks.mean(), 4, s) : QByteArray()) + ';';
  text += (any ? Fixed(batch.peaks.deviation(), 4, s) : QByteArray()) + ';';
  text += (any ? Fixed(batch.peaks.least(), 4, s) : QByteArray()) + ';';
  text += (any ? Fixed(batch.peaks.greatest(), 4, s) : QByteArray()) + ';';
  // Cp and Cpk are written only when a capability was given and it has enough data; otherwise the
  // fields are left empty.
  const bool shown = capability && capability->shown();
  text += (shown ? Fixed(capability->cp, 3, s) : QByteArray()) + ';';
  text += (shown ? Fixed(capability->cpk, 3, s) : QByteArray()) + ";\r\n";
  return text;
}

QByteArray ResultsText(const std::vector<CapturedTest>& tests, const std::vector<CaptureSettings>& ruleSets,
                       const CaptureSettings& current, ClockBase clock, QChar s, const QString& unit) {
  const std::vector<RuleSetTests> groups = GroupByRuleSet(tests, ruleSets);
  if (groups.empty()) {
    // With no test, the current rules and an empty batch are written; its capability has too few
    // tests, so Cp and Cpk stay empty.
    const Batch none;
    return RulesText(current, s, unit) + ResultsHeader(unit) +
           BatchText(none, ProcessCapability(none.peaks, current.lowerLimit, current.upperLimit), s, unit);
  }
  QByteArray text;
  for (const RuleSetTests& g : groups) {
    text += RulesText(g.rules, s, unit) + ResultsHeader(unit);
    for (const CapturedTest& t : g.tests) text += TestLine(t, clock, s);
    text += BatchText(g.batch, g.capability, s, unit);
  }
  if (groups.size() > 1) {
    Batch all;
    // The total adds up every test passed in, not only those gathered into groups.
    for (const CapturedTest& t : tests) all.add(t);
    text += BatchText(all, std::nullopt, s, unit, "All tests");
  }
  return text;
}

}  // namespace vestrix::capture
