#pragma once

#include "measure/force_unit.h"

#include <QString>

#include <optional>

namespace vestrix::measure {

// Standard gravity: a gram-force is a gram's weight under it.
inline constexpr double kStandardGravity = 9.80665;

// Newtons in one of the instrument's units (its gram and kilogram are
// forces: gf and kgf); nullopt when the unit is unknown.
std::optional<double> NewtonsIn(ForceUnit unit);
// Newtons in one of the units a test method shows the force in ("N",
// "kN", "gf", "kgf", "lbf"); nullopt for another.
std::optional<double> NewtonsIn(const QString& symbol);

// What a value in the instrument's unit is multiplied by to read in the
// method's; nullopt where either is unknown: then nothing is converted.
std::optional<double> ConversionFactor(ForceUnit from, const QString& to);

}  // namespace vestrix::measure
