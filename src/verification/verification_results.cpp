/*
 * Turns a record's readings into per-point errors and a zero error, then judges them against
 * classes. Compute pairs each reading with its step by index in Steps(setup), fills the per-series
 * slots, and derives each point's mean, q, b and v, plus f0 from the zeros. Judge compares these
 * against one class's limits, and BestClassMet runs Judge over a whole table.
 */
#include "verification/verification_results.h"

#include <algorithm>
#include <cmath>

namespace vestrix::verification {

VerificationResults Compute(const VerificationRecord& record) {
  const VerificationSetup& s = record.setup;
  VerificationResults r;
  for (const double p : s.points) {
    PointResult point;
    point.percent = p;
    point.load = s.range * p / 100.0;
    // One empty slot per series, filled only by a reading that was taken and not skipped.
    point.increasing.assign(static_cast<std::size_t>(s.series), std::nullopt);
    r.points.push_back(point);
  }
  r.zeros.assign(static_cast<std::size_t>(s.series), std::nullopt);
  const std::vector<Step> steps = Steps(s);
  for (std::size_t i = 0; i < record.taken.size() && i < steps.size(); ++i) {
    if (record.taken[i].skipped) continue;
    const Step& step = steps[i];
    const double x = record.taken[i].reading;
    switch (step.pass) {
      case Pass::Increasing:
        r.points[static_cast<std::size_t>(step.point)].increasing[static_cast<std::size_t>(step.series)] = x;
        break;
      case Pass::Decreasing: r.points[static_cast<std::size_t>(step.point)].decreasing = x; break;
      case Pass::Unloaded: r.zeros[static_cast<std::size_t>(step.series)] = x; break;
    }
  }
  const std::size_t top = s.points.size() - 1;
  for (std::size_t i = 0; i < r.points.size(); ++i) {
    PointResult& point = r.points[i];
    // Mirrors Steps: the top point and a 0% point have no decreasing step, so they need no
    // decreasing reading to be complete.
    const bool decreasingRun = s.decreasing && i < top && point.percent > 0;
    point.complete = std::all_of(point.increasing.begin(), point.increasing.end(),
                                 [](const std::optional<double>& x) { return x.has_value(); }) &&
                     (!decreasingRun || point.decreasing.has_value());
    double sum = 0, lo = INFINITY, hi = -INFINITY;
    int n = 0;
    for (const std::optional<double>& x : point.increasing) {
      if (!x) continue;
      sum += *x;
      lo = std::min(lo, *x);
      hi = std::max(hi, *x);
      ++n;
    }
    if (n == 0) continue;
    point.mean = sum / n;
    // At zero load the mean is kept, but q, b and v stay none, since each divides by the load.
    if (point.load == 0) continue;
    point.q = (*point.mean - point.load) / point.load * 100.0;
    // Readings 100.1, 100.3 and 100.2 give a mean of 100.2 and b = 0.2/100.2*100 ≈ 0.20%.
    if (n >= 2 && *point.mean != 0) point.b = (hi - lo) / std::abs(*point.mean) * 100.0;
    if (point.decreasing) point.v = (*point.decreasing - *point.mean) / point.load * 100.0;
  }
  if (std::all_of(r.zeros.begin(), r.zeros.end(), [](const std::optional<double>& x) { return x.has_value(); })) {
    double worst = 0;
    for (const std::optional<double>& x : r.zeros) {
      // Keeps the sign of the zero furthest from 0: zeros 0.1 and -0.3 with a range of 500 give f0
      // = -0.06%.
      if (std::abs(*x) > std::abs(worst)) worst = *x;
    }
    r.f0 = worst / s.range * 100.0;
  }
  return r;
}

Verdict Judge(const VerificationResults& results, const VerificationClass& c) {
  Verdict verdict;
  int complete = 0;
  bool all = true;
  for (const PointResult& p : results.points) {
    if (!p.complete) {
      verdict.points.push_back(std::nullopt);
      continue;
    }
    // An error that is none, such as at 0% or b with one series, does not fail the point.
    const bool met = (!p.q || std::abs(*p.q) <= c.q) && (!p.b || *p.b <= c.b) && (!p.v || std::abs(*p.v) <= c.v);
    verdict.points.push_back(met);
    ++complete;
    all = all && met;
  }
  verdict.zeroMet = results.f0 && std::abs(*results.f0) <= c.f0;
  // Incomplete points are not judged, but fewer than kLeastPoints complete points fail the class.
  verdict.met = all && verdict.zeroMet && complete >= kLeastPoints;
  return verdict;
}

std::optional<VerificationClass> BestClassMet(const VerificationResults& results,
                                              const std::vector<VerificationClass>& classes) {
  std::optional<VerificationClass> best;
  for (const VerificationClass& c : classes) {
    // The smallest q wins. On equal q the earlier class in the table stays, because the test is
    // strict.
    if (Judge(results, c).met && (!best || c.q < best->q)) best = c;
  }
  return best;
}

}  // namespace vestrix::verification
