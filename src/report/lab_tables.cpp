/*
 * Builds the two text tables of the lab report from captured data. SpecimenTable gives one row per
 * test, with its peak, exclusion reason and figures. StatisticsTable gives one row per statistics
 * set returned by BatchStatistics. Headings come from ';'-separated messages. Numbers go through
 * FormatFixed with the words' separator, and missing or non-finite values are left as empty cells.
 */
#include "report/lab_tables.h"

#include "capture/batch_statistics.h"
#include "protocol/format_fixed.h"

#include <algorithm>
#include <cmath>

namespace vestrix::report {

namespace {

// The unit is shown in brackets after the name, for example "Force [kN]", and left out when it is
// empty.
QString Named(const QString& name, const QString& unit) {
  return unit.isEmpty() ? name : name + QStringLiteral(" [") + unit + u']';
}

}  // namespace

TextTable SpecimenTable(const capture::ReportData& data, const ReportWords& words) {
  QStringList headings = words.message(QStringLiteral("TXT_REPORT_SPECIMEN_COLUMNS")).split(u';');
  // The peak heading is kept without its unit so it can name the peak in the failed-on lists.
  const QString peak = headings.value(2);
  headings[2] = Named(headings[2], data.unit);
  const QStringList names = words.message(QStringLiteral("TXT_REPORT_FIGURE_NAMES")).split(u';');
  // What a test failed on, where a result beyond the peak has limits.
  const bool failedOn = !data.figures.failed.empty();
  // The failed-on column is inserted at position 3 both here and in every row, so headings and
  // cells stay aligned.
  if (failedOn) headings.insert(3, words.message(QStringLiteral("TXT_REPORT_FAILED_ON")));
  std::vector<std::size_t> shown;  // the figure columns that hold a value
  // A figure column is shown only if at least one test has a finite value in it. Shorter rows
  // count as having no value there.
  for (qsizetype c = 0; c < data.figures.names.size(); ++c) {
    const bool any = std::any_of(data.figures.rows.begin(), data.figures.rows.end(), [&](const auto& row) {
      return static_cast<std::size_t>(c) < row.second.size() && std::isfinite(row.second[static_cast<std::size_t>(c)]);
    });
    if (!any) continue;
    shown.push_back(static_cast<std::size_t>(c));
    headings << Named(names.value(c, data.figures.names[c]), data.figures.units.value(c));
  }
  const auto number = [&](double v) { return protocol::FormatFixed(v, 15, 4, words.separator); };
  std::vector<QStringList> rows;
  for (const capture::CapturedTest& t : data.tests) {
    const auto reason = data.record.exclusions.find(t.number);
    QStringList row{QString::number(t.number), data.record.specimenOf(t.number), number(t.peak),
                    reason == data.record.exclusions.end() ? QString() : reason->second};
    if (failedOn) {
      QStringList failed;
      const auto f = data.figures.failed.find(t.number);
      if (f != data.figures.failed.end()) {
        // A negative index stands for the peak. Other indices name the figure by its message name,
        // or by the data's own name when no message name exists.
        for (int c : f->second) failed << (c < 0 ? peak : names.value(c, data.figures.names.value(c)));
      }
      row.insert(3, failed.join(QStringLiteral(", ")));
    }
    const auto figures = data.figures.rows.find(t.number);
    for (std::size_t c : shown) {
      const bool has =
          figures != data.figures.rows.end() && c < figures->second.size() && std::isfinite(figures->second[c]);
      row << (has ? number(figures->second[c]) : QString());
    }
    rows.push_back(row);
  }
  // The flag vector covers the fixed leading columns: five when the failed-on column is present
  // and four when it is not.
  return TextTable(
      headings, rows,
      failedOn ? std::vector<bool>{false, true, false, true, true} : std::vector<bool>{false, true, false, true});
}

TextTable StatisticsTable(const capture::ReportData& data, const ReportWords& words) {
  const QStringList headings = words.message(QStringLiteral("TXT_REPORT_STATISTICS_COLUMNS")).split(u';');
  const QStringList names = words.message(QStringLiteral("TXT_REPORT_FIGURE_NAMES")).split(u';');
  const QString peak = words.message(QStringLiteral("TXT_REPORT_SPECIMEN_COLUMNS")).split(u';').value(2);
  // Values that are absent or non-finite print as empty strings.
  const auto number = [&](std::optional<double> v, int decimals) {
    return v && std::isfinite(*v) ? protocol::FormatFixed(*v, 15, decimals, words.separator) : QString();
  };
  std::vector<QStringList> rows;
  for (const capture::NamedStatistics& n : capture::BatchStatistics(data)) {
    const capture::ResultStatistics& s = n.statistics;
    QStringList beyond;
    // beyondControl holds positions within the set, and each is mapped through n.numbers to the
    // test number that is printed.
    for (std::size_t place : s.beyondControl) beyond << QString::number(n.numbers.at(place));
    // A negative figure stands for the peak. Capability indices are printed with 2 decimals and
    // all other values with 4.
    rows.push_back({Named(n.figure < 0 ? peak : names.value(n.figure, n.name), n.unit), QString::number(s.count),
                    number(s.mean, 4), number(s.deviation, 4), number(s.least, 4), number(s.greatest, 4),
                    number(s.median, 4), number(s.range(), 4), number(s.cp, 2), number(s.cpk, 2), number(s.cpu, 2),
                    number(s.cpl, 2), number(s.lowerControl, 4), number(s.upperControl, 4), beyond.join(u' ')});
  }
  // Only the first column (the name) and the last column (the out-of-control test numbers) are
  // flagged.
  std::vector<bool> words_(static_cast<std::size_t>(headings.size()), false);
  words_.front() = true;
  words_.back() = true;
  return TextTable(headings, rows, words_);
}

}  // namespace vestrix::report
