#pragma once

#include "capture/force_test_capture.h"

#include <QString>
#include <QStringList>

namespace vestrix::methods {

// How the counter's encoder counts become the travel of the test stand's
// crosshead, from zero at each test's start.
struct DisplacementScale {
  double countsPerMm = 0;  // 0: the method has no displacement
  bool reversed = false;   // the counts fall as the crosshead moves on

  bool operator==(const DisplacementScale&) const = default;
};

// A named test method: the rules its tests are taken and judged by, the
// unit the force is shown in and the displacement's scale. A lab keeps
// its methods and hands them to another PC as a file.
struct Method {
  QString name;
  capture::CaptureSettings rules;
  QString unit;  // "N", "kN", "gf", "kgf", "lbf"; "" for the instrument's own
  DisplacementScale displacement;

  bool operator==(const Method&) const = default;
};

// The units a method may show the force in ("" first: the instrument's).
const QStringList& MethodUnits();

// The longest name a method may have, in characters.
constexpr int kMaxMethodName = 80;

}  // namespace vestrix::methods
