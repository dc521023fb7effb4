/*
 * Composes the two status texts under the results table from a ForceTestCapture, filling the
 * host's message templates by positional arguments. BatchLine sums up the batch: its counts,
 * interrupted tests, peak statistics and either Cp and Cpk or the number of rule sets.
 * OpenTestText describes the test under way and reports whether it has run suspiciously long.
 */
#include "capture/ui/capture_texts.h"

#include "capture/process_capability.h"
#include "capture/rule_sets.h"
#include "clock/local_clock.h"
#include "i18n/counted_text.h"
#include "protocol/format_fixed.h"

namespace vestrix::capture {

QString BatchLine(chart::ChartsHost& host, const capture::ForceTestCapture& capture, const QString& unit,
                  QChar separator) {
  const capture::Batch& b = capture.batch();
  // The template gets the tests, passed and failed counts in that order.
  QString line = host.message(QStringLiteral("TXT_CAPTURE_BATCH")).arg(b.tests).arg(b.passed).arg(b.failed);
  // The interrupted part appears only when at least one test was interrupted.
  if (b.interrupted > 0) line += host.message(QStringLiteral("TXT_CAPTURE_INTERRUPTED")).arg(b.interrupted);
  // Peak statistics appear only once a peak has been counted, and each value gets the unit when
  // one is given.
  if (b.peaks.count() > 0) {
    const auto value = [&](double v) {
      const QString text = protocol::FormatFixed(v, 15, 4, separator);
      return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
    };
    line +=
        host.message(QStringLiteral("TXT_CAPTURE_PEAKS"))
            .arg(value(b.peaks.mean()), value(b.peaks.deviation()), value(b.peaks.least()), value(b.peaks.greatest()));
  }
  // Cp and Cpk belong to one set of limits: with the rules changed on the
  // way, the export and the report give them per set.
  const std::vector<capture::RuleSetTests> groups = capture::GroupByRuleSet(capture.tests(), capture.ruleSets());
  // With more than one rule set only their count is shown; with exactly one whose capability is
  // shown, Cp and Cpk with two decimals and the test count; otherwise nothing.
  if (groups.size() > 1) {
    line += host.message(QStringLiteral("TXT_CAPTURE_RULE_SETS")).arg(groups.size());
  } else if (groups.size() == 1 && groups.front().capability.shown()) {
    const capture::Capability& capability = groups.front().capability;
    line += host.message(QStringLiteral("TXT_CAPTURE_CAPABILITY"))
                .arg(protocol::FormatFixed(capability.cp, 15, 2, separator),
                     protocol::FormatFixed(capability.cpk, 15, 2, separator))
                .arg(capability.count);
  }
  return line;
}

OpenTestLine OpenTestText(chart::ChartsHost& host, const capture::ForceTestCapture& capture,
                          const capture::ForceTestCapture::OpenTest& open, std::int64_t wallOffsetMs,
                          std::int64_t nowMs, QChar separator) {
  // The open test's start moved onto the PC's clock; unlike the table, the hour is padded to two
  // digits.
  const clock::ClockReading start = clock::LocalClockAt(open.startMs + wallOffsetMs);
  const QString since = QStringLiteral("%1:%2:%3")
                            .arg(start.hour, 2, 10, QLatin1Char('0'))
                            .arg(start.minute, 2, 10, QLatin1Char('0'))
                            .arg(start.second, 2, 10, QLatin1Char('0'));
  OpenTestLine line;
  line.text = host.message(QStringLiteral("TXT_CAPTURE_OPEN"))
                  .arg(since, i18n::CountedText(host.message(QStringLiteral("TXT_N_SAMPLES")),
                                                static_cast<std::int64_t>(open.samples)));
  const std::int64_t longest = capture.batch().longestMs;
  // With a longest test of 4000 ms, an open test flags after more than 40 s. A longest of 0,
  // before any test has ended, never flags.
  line.overlong = longest > 0 && nowMs - open.startMs > 10 * longest;
  if (line.overlong) {
    line.text += host.message(QStringLiteral("TXT_CAPTURE_OPEN_LONG"))
                     .arg(protocol::FormatFixed(longest / 1000.0, 15, 1, separator));
  }
  return line;
}

}  // namespace vestrix::capture
