/*
 * Converts forces between the instrument's units and a test method's unit symbols by way of
 * newtons: each side gives its newtons per unit, and the ratio of the two is the factor.
 */
#include "measure/force_conversion.h"

namespace vestrix::measure {

namespace {

// A pound is 0.45359237 kg by definition; its force under standard gravity.
constexpr double kNewtonsPerPound = 0.45359237 * kStandardGravity;

}  // namespace

std::optional<double> NewtonsIn(ForceUnit unit) {
  switch (unit) {
    case ForceUnit::Gram: return kStandardGravity / 1000;
    case ForceUnit::Kilogram: return kStandardGravity;
    case ForceUnit::Newton: return 1.0;
    case ForceUnit::Kilonewton: return 1000.0;
    case ForceUnit::Pound: return kNewtonsPerPound;
    case ForceUnit::Unknown: break;
  }
  // Unknown, and any value outside the enumerators, ends here.
  return std::nullopt;
}

std::optional<double> NewtonsIn(const QString& symbol) {
  if (symbol == QLatin1String("N")) return 1.0;
  if (symbol == QLatin1String("kN")) return 1000.0;
  if (symbol == QLatin1String("gf")) return kStandardGravity / 1000;
  if (symbol == QLatin1String("kgf")) return kStandardGravity;
  if (symbol == QLatin1String("lbf")) return kNewtonsPerPound;
  return std::nullopt;
}

std::optional<double> ConversionFactor(ForceUnit from, const QString& to) {
  const std::optional<double> source = NewtonsIn(from);
  const std::optional<double> target = NewtonsIn(to);
  if (!source || !target) return std::nullopt;
  // Example: kgf to N gives 9.80665 / 1 = 9.80665, and N to kN gives 1 / 1000 = 0.001.
  return *source / *target;
}

}  // namespace vestrix::measure
