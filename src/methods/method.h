#pragma once

#include "capture/force_test_capture.h"
#include "figures/result_limits.h"
#include "figures/test_figures.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vestrix::methods {

// How the counter's encoder counts become the travel of the test stand's
// crosshead, from zero at each test's start.
struct DisplacementScale {
  double countsPerMm = 0;  // 0: the method has no displacement
  bool reversed = false;   // the counts fall as the crosshead moves on

  // The millimetres of one count (below zero when reversed; 0: none).
  double mmPerCount() const { return countsPerMm > 0 ? (reversed ? -1.0 : 1.0) / countsPerMm : 0; }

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
  // The results beyond the peak: where they are read, and the limits a
  // test must keep them within (in the unit above).
  figures::FiguresChoice results;
  figures::ResultLimits resultLimits;

  bool operator==(const Method&) const = default;
};

// Each test's results beyond its peak by the method's choice, from its
// trace, into the data's figure table (with the displacement's scale), and
// judged by the method's limits (figures::JudgeFigures): a test that fails
// a result fails.
void JudgeByMethod(capture::ReportData& data, const Method& method);

// One test's results beyond its peak outside the method's limits, by
// figure column, from its trace; nullopt when the method sets none.
std::optional<std::vector<int>> FailedResultsOf(const capture::CapturedTest& test, const capture::CapturedTrace& trace,
                                                capture::Direction direction, const Method& method);

// The units a method may show the force in ("" first: the instrument's).
const QStringList& MethodUnits();

// The longest name a method may have, in characters.
constexpr int kMaxMethodName = 80;

}  // namespace vestrix::methods
