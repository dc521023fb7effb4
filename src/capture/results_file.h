#pragma once

#include "capture/force_test_capture.h"
#include "capture/process_capability.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vestrix::capture {

// How the tests' times read as the PC's clock.
struct ClockBase {
  std::int64_t wallOffsetMs = 0;  // added to a test's time gives the clock
  bool elapsed = false;           // the times count from a start: no date and time
  bool utc = false;               // the ISO 8601 times in UTC ("Z"), not with the zone's offset
};

// The end of a test in words, as the results file and the table give it.
const char* EndText(EndReason reason);
// "PASS", "FAIL" or nothing.
const char* VerdictText(Verdict verdict);

// The results as a semicolon-separated file, lines as the record file
// has them (every field followed by ";", CR LF), in blocks of a header
// line and its lines. For each set of rules the tests were taken by: the
// rules (direction, levels, break, times, limits, unit), a line a test of
// them (its start as the PC's date and time, and in ISO 8601 with the
// zone's offset; empty for a run recorded without the clock), then their
// batch, with Cp and Cpk against their limits (empty where they are not
// shown). With more than one set, a last batch line counts all the tests
// ("All tests", without Cp and Cpk: those belong to one set of limits).
// Without a test, the rules in effect (`current`) and an empty batch.
// Numbers in the user's decimal separator. The unit of the values, when
// known, follows their headings ("Peak [N]").
QByteArray ResultsText(const std::vector<CapturedTest>& tests, const std::vector<CaptureSettings>& ruleSets,
                       const CaptureSettings& current, ClockBase clock, QChar decimalSeparator,
                       const QString& unit = {});
// Its parts, for a program that prints each test as it ends: the rules,
// the header, a test's line, and the batch's header and line.
QByteArray RulesText(const CaptureSettings& rules, QChar decimalSeparator, const QString& unit = {});
QByteArray ResultsHeader(const QString& unit = {});
QByteArray TestLine(const CapturedTest& test, ClockBase clock, QChar decimalSeparator);
// The batch's counts and peaks, with Cp and Cpk where capability is given
// and shown; countHeading names the first column.
QByteArray BatchText(const Batch& batch, const std::optional<Capability>& capability, QChar decimalSeparator,
                     const QString& unit = {}, const char* countHeading = "Tests");

}  // namespace vestrix::capture
