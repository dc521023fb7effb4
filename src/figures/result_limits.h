#pragma once

#include "capture/report_data.h"
#include "figures/figure_table.h"

#include <array>
#include <optional>
#include <vector>

namespace vestrix::figures {

// The figure columns' keys, as a methods file names them, in the order of
// TestFigures' fields.
constexpr std::array<const char*, kFigureColumns> kFigureKeys = {
    "timeToPeak",          "loadingRate",        "forceAtBreak", "forceAtTime", "forceAtDisplacement",
    "displacementAtForce", "displacementAtPeak", "work",         "stiffness"};
// In a list of failed results: the peak (judged by the test's rules).
constexpr int kPeakFailed = -1;

// A result's limits: PASS within, FAIL outside (none: not judged).
struct ResultLimit {
  std::optional<double> lower;
  std::optional<double> upper;

  bool operator==(const ResultLimit&) const = default;
};
// Per figure column, in the method's unit.
using ResultLimits = std::array<ResultLimit, kFigureColumns>;

// The results of one test's row outside their limits, by column: a result
// with limits that the test does not give fails too (it cannot be shown
// to be within them).
std::vector<int> FailedResults(const std::vector<double>& row, const ResultLimits& limits);

// Judges each completed test's figures (ComputeFigures first) against the
// limits: a test that fails one fails, and the table names what failed,
// the peak among them (kPeakFailed) when it is outside its rules' limits.
// A test whose peak had no limits passes when its results keep theirs; an
// interrupted test is judged by nothing, as before.
void JudgeFigures(capture::ReportData& data, const ResultLimits& limits);

}  // namespace vestrix::figures
