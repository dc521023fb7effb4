/*
 * Works out Cp and Cpk of the completed peaks against both limits. When they cannot be worked out,
 * it names the first lack: too few tests, a missing limit, or no spread.
 */
#include "capture/process_capability.h"

#include <algorithm>

namespace vestrix::capture {

Capability ProcessCapability(const RunningStats& peaks, std::optional<double> lowerLimit,
                             std::optional<double> upperLimit) {
  Capability c;
  // Capped at 2^30, so the count fits an int.
  c.count = static_cast<int>(std::min<std::uint64_t>(peaks.count(), 1u << 30));
  if (c.count < Capability::kMinimumTests) {
    c.missing = Capability::Missing::TooFewTests;
  } else if (!lowerLimit || !upperLimit) {
    c.missing = Capability::Missing::Limits;
  } else if (!(peaks.deviation() > 0)) {
    c.missing = Capability::Missing::NoSpread;
  } else {
    const double s = peaks.deviation();
    // Limits 90 and 110, mean 102, s 2: Cp = 20/12 ≈ 1.67, Cpk = min(8, 12)/6 ≈ 1.33.
    c.cp = (*upperLimit - *lowerLimit) / (6 * s);
    c.cpk = std::min(*upperLimit - peaks.mean(), peaks.mean() - *lowerLimit) / (3 * s);
  }
  return c;
}

}  // namespace vestrix::capture
