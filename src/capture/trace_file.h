#pragma once

#include "capture/captured_trace.h"
#include "capture/force_test_capture.h"
#include "capture/results_file.h"

#include <QByteArray>
#include <QChar>
#include <QString>

namespace vestrix::capture {

// One test's samples as a semicolon-separated file, as the results file
// writes its lines: the rules, the test's results line, then a line a
// sample (its time from the test's start, its date and time on the PC's
// clock and in ISO 8601, its value), the samples before and after the
// test included. A value that was not finite is left empty.
QByteArray TraceText(const CapturedTest& test, const CapturedTrace& trace, const CaptureSettings& rules,
                     ClockBase clock, QChar decimalSeparator, const QString& unit = {});

}  // namespace vestrix::capture
