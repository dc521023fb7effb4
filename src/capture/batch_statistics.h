#pragma once

#include "capture/report_data.h"
#include "capture/result_statistics.h"

#include <QString>

#include <vector>

namespace vestrix::capture {

// One result's statistics over a batch: its name (in English; a report
// gives its own words by its place, the peak first, then the figures in
// the order of the data's figure table), its unit, and the test numbers
// of its values (beyondControl's places index them).
struct NamedStatistics {
  QString name;
  QString unit;
  int figure = -1;  // its column of the figure table; -1 for the peak
  std::vector<int> numbers;
  ResultStatistics statistics;
};

// The peak's statistics and those of each figure that has values, over
// the completed tests the batch counts (none excluded); the peak judged
// against the limits of its rules where every test had the same.
std::vector<NamedStatistics> BatchStatistics(const ReportData& data);

}  // namespace vestrix::capture
