#pragma once

#include "capture/captured_trace.h"
#include "capture/force_test_capture.h"

#include <optional>

namespace vestrix::figures {

// Where the work is summed up to.
enum class WorkTo { Peak, End };
// What the stiffness's window is given in: shares of the peak, the force
// or the displacement.
enum class WindowBy { PeakShare, Force, Displacement };

// The results a method asks of each test beyond its peak, and where they
// are read. Forces in the values' unit, displacements in mm, from the
// test's start; the forces it gives are in the test's direction (a push's
// too are above zero).
struct FiguresChoice {
  double rateFromPercent = 10;  // the loading rate: between these shares of the peak
  double rateToPercent = 90;
  WorkTo workTo = WorkTo::Peak;
  WindowBy stiffnessBy = WindowBy::PeakShare;
  double stiffnessFrom = 20;  // the stiffness's window: its least-squares slope over it
  double stiffnessTo = 80;
  std::optional<double> forceAtSeconds;  // the force this long after the start
  std::optional<double> forceAtMm;       // the force at this displacement
  std::optional<double> mmAtForce;       // the displacement where the force first reaches this

  bool operator==(const FiguresChoice&) const = default;
};

// A test's results beyond its peak; empty where the test's samples do not
// give one (no displacement, no break, a window without two samples).
// The force is read in the test's direction (a push's values turned over),
// so that the rate, the work and the stiffness of a push are positive;
// forces read at a point are as measured.
struct TestFigures {
  std::optional<double> timeToPeak;    // s, from the start
  std::optional<double> loadingRate;   // force per second
  std::optional<double> forceAtBreak;  // the last sample before the drop that ended it
  std::optional<double> forceAtTime;
  std::optional<double> forceAtDisplacement;
  std::optional<double> displacementAtForce;  // mm
  std::optional<double> displacementAtPeak;   // mm
  std::optional<double> work;                 // force × mm (N·mm = mJ)
  std::optional<double> stiffness;            // force per mm

  bool operator==(const TestFigures&) const = default;
};

// The figures of one test out of its trace: trace.counts, when it has
// them, are the counter's values, mmPerCount their scale (negative: the
// counts fall as the crosshead moves on; 0: no displacement).
TestFigures FiguresOf(const capture::CapturedTest& test, const capture::CapturedTrace& trace,
                      capture::Direction direction, const FiguresChoice& choice, double mmPerCount);

}  // namespace vestrix::figures
