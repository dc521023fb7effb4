/*
 * Turns a batch's report data into statistics for each result: the peak first, then each figure
 * column that has values, each one over the same completed tests in the same order.
 */
#include "capture/batch_statistics.h"

#include <algorithm>
#include <cmath>

namespace vestrix::capture {

std::vector<NamedStatistics> BatchStatistics(const ReportData& data) {
  std::vector<CapturedTest> completed;
  // Interrupted tests are left out of every result, not only the peak.
  for (const CapturedTest& t : data.counted()) {
    if (t.end != EndReason::Interrupted) completed.push_back(t);
  }
  std::vector<NamedStatistics> all;
  NamedStatistics peak{QStringLiteral("Peak"), data.unit, -1, {}, {}};
  std::vector<double> peaks;
  for (const CapturedTest& t : completed) {
    peak.numbers.push_back(t.number);
    peaks.push_back(t.peak);
  }
  // Limits only where one set of rules judged them all.
  const bool oneSet = std::all_of(completed.begin(), completed.end(),
                                  [&](const CapturedTest& t) { return t.ruleSet == completed.front().ruleSet; });
  std::optional<double> lower;
  std::optional<double> upper;
  // Limits apply only when the shared ruleSet index names an entry of ruleSets; a test with index
  // -1 gets none.
  if (!completed.empty() && oneSet && completed.front().ruleSet >= 0 &&
      completed.front().ruleSet < static_cast<int>(data.ruleSets.size())) {
    lower = data.ruleSets[static_cast<std::size_t>(completed.front().ruleSet)].lowerLimit;
    upper = data.ruleSets[static_cast<std::size_t>(completed.front().ruleSet)].upperLimit;
  }
  peak.statistics = StatisticsOf(peaks, lower, upper);
  all.push_back(peak);
  for (qsizetype c = 0; c < data.figures.names.size(); ++c) {
    NamedStatistics figure{data.figures.names[c], data.figures.units.value(c), static_cast<int>(c), {}, {}};
    std::vector<double> values;
    for (const CapturedTest& t : completed) {
      const auto row = data.figures.rows.find(t.number);
      // A test with no row, or a row too short for this column, gives NaN in its place.
      const double v = row != data.figures.rows.end() && static_cast<std::size_t>(c) < row->second.size()
                           ? row->second[static_cast<std::size_t>(c)]
                           : NAN;
      figure.numbers.push_back(t.number);
      values.push_back(v);
    }
    figure.statistics = StatisticsOf(values);
    // A figure whose statistics count no value is left out; the peak is kept even with no tests.
    if (figure.statistics.count > 0) all.push_back(figure);
  }
  return all;
}

}  // namespace vestrix::capture
