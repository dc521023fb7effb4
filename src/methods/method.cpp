/*
 * Applies a method to captured tests. It fills the figure table from each trace using the method's
 * displacement scale and judges the table against the method's limits, or it lists the failed
 * results of a single test. It also holds the fixed list of units a method may name.
 */
#include "methods/method.h"

#include <algorithm>

namespace vestrix::methods {

void JudgeByMethod(capture::ReportData& data, const Method& method) {
  // The scale is stored in the data and also passed on, so the figures and whatever later reads
  // data.mmPerCount use the same millimetres per count.
  data.mmPerCount = method.displacement.mmPerCount();
  figures::ComputeFigures(data, method.rules.direction, method.results, data.mmPerCount);
  figures::JudgeFigures(data, method.resultLimits);
}

std::optional<std::vector<int>> FailedResultsOf(const capture::CapturedTest& test, const capture::CapturedTrace& trace,
                                                capture::Direction direction, const Method& method) {
  // A column counts as limited when either bound is set. With no column limited no result can
  // fail, so nullopt means "nothing judged" rather than an empty list of failures.
  const auto limited = [](const figures::ResultLimit& l) { return l.lower || l.upper; };
  if (std::none_of(method.resultLimits.begin(), method.resultLimits.end(), limited)) return std::nullopt;
  return figures::FailedResults(
      figures::FigureRow(figures::FiguresOf(test, trace, direction, method.results, method.displacement.mmPerCount())),
      method.resultLimits);
}

const QStringList& MethodUnits() {
  static const QStringList units = {QString(),
                                    QStringLiteral("N"),
                                    QStringLiteral("kN"),
                                    QStringLiteral("gf"),
                                    QStringLiteral("kgf"),
                                    QStringLiteral("lbf")};
  return units;
}

}  // namespace vestrix::methods
