#pragma once

#include "capture/report_data.h"
#include "report/report_pdf.h"
#include "report/text_table.h"

namespace vestrix::report {

// A lab's batch: a row a test with its specimen, its peak, why it is
// excluded, and its figures beyond the peak (the columns that hold one at
// least), at the precision of the report's other values.
TextTable SpecimenTable(const capture::ReportData& data, const ReportWords& words);
// A row a result (the peak, then each figure): n, mean, sample deviation,
// least, greatest, median, range, Cp, Cpk, Cpu, Cpl, the control limits
// and the tests beyond them.
TextTable StatisticsTable(const capture::ReportData& data, const ReportWords& words);

}  // namespace vestrix::report
