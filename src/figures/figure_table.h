#pragma once

#include "capture/report_data.h"
#include "figures/test_figures.h"

namespace vestrix::figures {

// The figures' columns, in the order of TestFigures' fields.
constexpr int kFigureColumns = 9;

// Every test's figures by the choice, from its trace (a test without one
// has none), into the data's figure table; the force's unit is the data's.
void ComputeFigures(capture::ReportData& data, capture::Direction direction, const FiguresChoice& choice,
                    double mmPerCount);

// A test's figures as a row of the table, NaN where it has none.
std::vector<double> FigureRow(const TestFigures& f);

}  // namespace vestrix::figures
