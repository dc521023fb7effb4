#pragma once

#include "verification/verification_classes.h"
#include "verification/verification_record.h"

#include <optional>
#include <vector>

namespace vestrix::verification {

// One point's readings and errors, in %: with the increasing readings
// X1..Xn of the load F and their mean X, the indication error q = (X - F)/F,
// the repeatability b = (Xmax - Xmin)/X, and with a decreasing series the
// reversibility v = (X' - X)/F. None at a load of zero (the zero error
// judges it), b none with one series.
struct PointResult {
  double percent = 0;
  double load = 0;
  std::vector<std::optional<double>> increasing;  // one per series; none when skipped or not yet taken
  std::optional<double> decreasing;
  std::optional<double> mean, q, b, v;

  // Every increasing series read (and the decreasing one where it is run).
  bool complete = false;
};

struct VerificationResults {
  std::vector<PointResult> points;
  std::vector<std::optional<double>> zeros;  // after each series, unloaded
  // The zero error f0 = X0/FN in %, from the zero furthest from 0; none
  // until every zero is read.
  std::optional<double> f0;
};

VerificationResults Compute(const VerificationRecord& record);

// The verdict against one class: per point (none for a point not complete:
// skipped points are not judged), and overall: at least kLeastPoints points
// complete, each met, and the zero error within the class.
struct Verdict {
  std::vector<std::optional<bool>> points;
  bool zeroMet = false;
  bool met = false;
};
Verdict Judge(const VerificationResults& results, const VerificationClass& c);

// The class met with the smallest limits, if any.
std::optional<VerificationClass> BestClassMet(const VerificationResults& results,
                                              const std::vector<VerificationClass>& classes);

}  // namespace vestrix::verification
