/*
 * Checks ConversionFactor, the multiplier from the instrument's ForceUnit to a method's unit named
 * as text, against known factors, and checks that it gives no value when either unit is unknown.
 */
#include "measure/force_conversion.h"

#include <gtest/gtest.h>

namespace vestrix::measure {
namespace {

TEST(ForceConversion, FromTheInstrumentsUnitToTheMethods) {
  struct Case {
    ForceUnit from;
    const char* to;
    double factor;
  };
  // The pairs run both ways, for example Newton to lbf is the reciprocal of Pound to N, and Pound
  // to kgf is 0.45359237.
  for (const Case c :
       {Case{ForceUnit::Newton, "N", 1}, Case{ForceUnit::Newton, "kN", 0.001}, Case{ForceUnit::Kilonewton, "N", 1000},
        Case{ForceUnit::Kilogram, "N", 9.80665}, Case{ForceUnit::Gram, "kgf", 0.001},
        Case{ForceUnit::Kilogram, "gf", 1000}, Case{ForceUnit::Pound, "N", 4.4482216152605},
        Case{ForceUnit::Newton, "lbf", 1 / 4.4482216152605}, Case{ForceUnit::Pound, "kgf", 0.45359237},
        Case{ForceUnit::Gram, "gf", 1}}) {
    const std::optional<double> f = ConversionFactor(c.from, QString::fromLatin1(c.to));
    ASSERT_TRUE(f) << c.to;
    // The tolerance is relative, 1e-12 of the expected factor, so small and large factors are held
    // to the same precision.
    EXPECT_NEAR(*f, c.factor, 1e-12 * c.factor) << static_cast<int>(c.from) << " to " << c.to;
  }
}

// Where the instrument's unit is not known (a reviewed file), or the
// method's is none of the five, nothing is converted.
TEST(ForceConversion, NoneWhereEitherUnitIsUnknown) {
  EXPECT_FALSE(ConversionFactor(ForceUnit::Unknown, QStringLiteral("N")));
  // Unit names must match exactly: "n" is refused although "N" is accepted, and so are the empty
  // name and units outside the five.
  for (const char* to : {"", "n", "g", "kg", "lb", "mN"}) {
    EXPECT_FALSE(ConversionFactor(ForceUnit::Newton, QString::fromLatin1(to))) << to;
  }
}

}  // namespace
}  // namespace vestrix::measure
