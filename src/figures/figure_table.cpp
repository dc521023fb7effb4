/*
 * Fills the report's figure table. It names nine columns and gives their units, derived from the
 * data's force unit. It then computes one row per test with FiguresOf, from the trace that has the
 * same number as the test. FigureRow lists a TestFigures in the same column order, so names, units
 * and row values line up by index.
 */
#include "figures/figure_table.h"

#include <cmath>
#include <map>

namespace vestrix::figures {

std::vector<double> FigureRow(const TestFigures& f) {
  std::vector<double> row;
  for (const std::optional<double>& v :
       {f.timeToPeak, f.loadingRate, f.forceAtBreak, f.forceAtTime, f.forceAtDisplacement, f.displacementAtForce,
        f.displacementAtPeak, f.work, f.stiffness}) {
    // An absent figure becomes NaN, which the limit checks treat as not finite.
    row.push_back(v ? *v : NAN);
  }
  return row;
}

void ComputeFigures(capture::ReportData& data, capture::Direction direction, const FiguresChoice& choice,
                    double mmPerCount) {
  const QString& u = data.unit;
  // With a unit of "N", per("/s") gives "N/s"; with no unit it gives an empty string.
  const auto per = [&](const char* what) { return u.isEmpty() ? QString() : u + QLatin1String(what); };
  data.figures.names = {QStringLiteral("Time to peak"),
                        QStringLiteral("Loading rate"),
                        QStringLiteral("Force at break"),
                        QStringLiteral("Force at time"),
                        QStringLiteral("Force at displacement"),
                        QStringLiteral("Displacement at force"),
                        QStringLiteral("Displacement at peak"),
                        QStringLiteral("Work"),
                        QStringLiteral("Stiffness")};
  data.figures.units = {QStringLiteral("s"),
                        per("/s"),
                        u,
                        u,
                        u,
                        QStringLiteral("mm"),
                        QStringLiteral("mm"),
                        u.isEmpty() ? QStringLiteral("×mm") : u + QStringLiteral("·mm"),
                        u.isEmpty() ? QStringLiteral("/mm") : u + QStringLiteral("/mm")};
  // Rows are cleared first, so a test no longer in the data keeps no stale row.
  data.figures.rows.clear();
  std::map<int, const capture::CapturedTrace*> traces;
  // Traces are looked up by number; if two share a number, the later one wins.
  for (const capture::CapturedTrace& t : data.traces) traces[t.number] = &t;
  for (const capture::CapturedTest& test : data.tests) {
    const auto trace = traces.find(test.number);
    // A test with no trace gets a row of nine NaNs; rows are keyed by test number.
    data.figures.rows[test.number] = FigureRow(
        trace == traces.end() ? TestFigures{} : FiguresOf(test, *trace->second, direction, choice, mmPerCount));
  }
}

}  // namespace vestrix::figures
