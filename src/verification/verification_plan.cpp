/*
 * Checks a setup before it runs, turns the typed list of points into numbers and back, and expands
 * a setup into the ordered steps the operator applies. Steps indexes the points directly, and
 * SetupProblem is what guarantees a non-empty, increasing list and a series count of at least 1.
 */
#include "verification/verification_plan.h"

#include <QStringList>

#include <cmath>

namespace vestrix::verification {

std::optional<QString> SetupProblem(const VerificationSetup& setup) {
  if (!std::isfinite(setup.range) || setup.range <= 0) return QStringLiteral("the range must be a load above 0");
  // The count is checked before the loop and before points.back(), so back() is never reached on
  // an empty list.
  if (static_cast<int>(setup.points.size()) < kLeastPoints) {
    return QStringLiteral("at least %1 points are needed, %2 given").arg(kLeastPoints).arg(setup.points.size());
  }
  for (std::size_t i = 0; i < setup.points.size(); ++i) {
    const double p = setup.points[i];
    if (!std::isfinite(p) || p < 0 || p > 100) return QStringLiteral("the points are in % of the range: 0 to 100");
    // Each point must be strictly greater than the one before, so a repeated point such as 0,20,20
    // is rejected as well as a falling one.
    if (i > 0 && p <= setup.points[i - 1]) return QStringLiteral("the points must increase, each once");
  }
  if (setup.points.back() <= 0) return QStringLiteral("the largest point must be above 0");
  if (setup.series < 1 || setup.series > kMostSeries) {
    return QStringLiteral("the series are 1 to %1, not %2").arg(kMostSeries).arg(setup.series);
  }
  if (!std::isfinite(setup.reference.uncertaintyPercent) || setup.reference.uncertaintyPercent < 0) {
    return QStringLiteral("the reference's uncertainty must be 0 or more");
  }
  if (!std::isfinite(setup.temperatureC) || setup.temperatureC < -60 || setup.temperatureC > 150) {
    return QStringLiteral("the temperature must be -60 to 150 \u00b0C");
  }
  if (setup.operatorName.trimmed().isEmpty()) return QStringLiteral("the operator must be named");
  return std::nullopt;
}

std::optional<std::vector<double>> ParsePoints(const QString& text) {
  std::vector<double> points;
  for (const QString& part : text.split(QLatin1Char(','))) {
    bool ok = false;
    const double p = part.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(p)) return std::nullopt;
    points.push_back(p);
  }
  return points;
}

QString PointsText(const std::vector<double>& points) {
  QStringList parts;
  // Ten significant digits, so a point such as 12.5 is written as 12.5 and parses back to the same
  // value.
  for (const double p : points) parts << QString::number(p, 'g', 10);
  return parts.join(QLatin1Char(','));
}

std::vector<Step> Steps(const VerificationSetup& setup) {
  std::vector<Step> steps;
  const int top = static_cast<int>(setup.points.size()) - 1;
  // The load is in the instrument's unit: a range of 500 at 20% gives 100.
  const auto load = [&](int point) { return setup.range * setup.points[static_cast<std::size_t>(point)] / 100.0; };
  for (int s = 0; s < setup.series; ++s) {
    for (int p = 0; p <= top; ++p) steps.push_back({s, Pass::Increasing, p, load(p)});
    if (setup.decreasing && s == setup.series - 1) {
      // Starts one below the top point, whose increasing reading serves both passes, and skips a
      // 0% point. With points 0,20,40,60,80,100, three series and decreasing on, each of the first
      // two series has 7 steps and the last has 6+4+1, so 25 in all.
      for (int p = top - 1; p >= 0; --p) {
        if (setup.points[static_cast<std::size_t>(p)] > 0) steps.push_back({s, Pass::Decreasing, p, load(p)});
      }
    }
    // Each series ends unloaded, with point -1 and load 0, giving the zero that Compute stores for
    // that series.
    steps.push_back({s, Pass::Unloaded, -1, 0});
  }
  return steps;
}

}  // namespace vestrix::verification
