/*
 * Checks each test's figure row against limits per column and folds the outcome into the test's
 * verdict. It also records, per test number, which columns failed, and the peak too when the
 * test's rule set judges its peak a Fail.
 */
#include "figures/result_limits.h"

#include <algorithm>
#include <cmath>

namespace vestrix::figures {

std::vector<int> FailedResults(const std::vector<double>& row, const ResultLimits& limits) {
  std::vector<int> failed;
  for (std::size_t c = 0; c < limits.size(); ++c) {
    const ResultLimit& l = limits[c];
    // A column with neither bound is not judged.
    if (!l.lower && !l.upper) continue;
    const double v = c < row.size() ? row[c] : NAN;
    // The bounds are inclusive: a value equal to lower passes. A NaN or missing value fails; for
    // example, an empty row with a lower bound on column 1 gives {1}.
    if (!std::isfinite(v) || (l.lower && v < *l.lower) || (l.upper && v > *l.upper)) {
      failed.push_back(static_cast<int>(c));
    }
  }
  return failed;
}

void JudgeFigures(capture::ReportData& data, const ResultLimits& limits) {
  data.figures.failed.clear();
  // Pass is given only when at least one column has a bound.
  const bool judged =
      std::any_of(limits.begin(), limits.end(), [](const ResultLimit& l) { return l.lower || l.upper; });
  for (capture::CapturedTest& t : data.tests) {
    if (t.end == capture::EndReason::Interrupted) continue;
    std::vector<int> failed;
    const auto ruleSet = static_cast<std::size_t>(t.ruleSet);
    // A rule set index outside the data's rule sets skips the peak check.
    if (ruleSet < data.ruleSets.size() && capture::Judge(t.peak, data.ruleSets[ruleSet]) == capture::Verdict::Fail) {
      failed.push_back(kPeakFailed);
    }
    const auto row = data.figures.rows.find(t.number);
    const std::vector<int> results =
        FailedResults(row == data.figures.rows.end() ? std::vector<double>{} : row->second, limits);
    failed.insert(failed.end(), results.begin(), results.end());
    // Failed results force Fail; a verdict still None becomes Pass only when limits exist; an
    // existing Fail is kept.
    if (!results.empty()) t.verdict = capture::Verdict::Fail;
    if (judged && t.verdict == capture::Verdict::None) t.verdict = capture::Verdict::Pass;
    // Only tests with something failed get an entry.
    if (!failed.empty()) data.figures.failed[t.number] = failed;
  }
}

}  // namespace vestrix::figures
