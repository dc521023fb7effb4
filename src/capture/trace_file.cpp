/*
 * Writes one test as semicolon-separated text: the same rules, header and results line that the
 * results file uses, then a line for each sample with its time from the start, its clock time and
 * its value.
 */
#include "capture/trace_file.h"

#include "clock/iso_time.h"
#include "clock/local_clock.h"
#include "protocol/format_fixed.h"
#include "record/record_line.h"

#include <cmath>

namespace vestrix::capture {

QByteArray TraceText(const CapturedTest& test, const CapturedTrace& trace, const CaptureSettings& rules,
                     ClockBase clock, QChar s, const QString& unit) {
  QByteArray text = RulesText(rules, s, unit) + ResultsHeader(unit) + TestLine(test, clock, s);
  text += "Time from start [s];Date;Time;Time (ISO 8601);" +
          (unit.isEmpty() ? QByteArray("Value") : "Value [" + unit.toUtf8() + ']') + ";\r\n";
  for (std::size_t i = 0; i < trace.values.size(); ++i) {
    // Sample times are offsets from the test's start, and samples before the start are negative,
    // so adding startMs gives the test clock's time of the sample.
    const std::int64_t at = test.startMs + trace.timesMs[i];
    text += protocol::FormatFixed(trace.timesMs[i] / 1000.0, 15, 3, s).toUtf8() + ';';
    if (clock.elapsed) {
      // When the run counts time from a start, the three clock fields are written empty but keep
      // their separators.
      text += ";;;";
    } else {
      const clock::ClockReading reading = clock::LocalClockAt(at + clock.wallOffsetMs);
      text += record::DateText(reading) + ';' + record::TimeText(reading) + ';' +
              clock::IsoText(at + clock.wallOffsetMs) + ';';
    }
    const float v = trace.values[i];
    // A non-finite value leaves the field empty.
    text += (std::isfinite(v) ? protocol::FormatFixed(v, 15, 4, s).toUtf8() : QByteArray()) + ";\r\n";
  }
  return text;
}

}  // namespace vestrix::capture
