#pragma once

#include "report/report_pdf.h"

namespace vestrix::report {

// A report's words in one of the program's languages (1 Polish, 2 English),
// from the built-in translation table.
ReportWords WordsOf(int language, QChar separator);

}  // namespace vestrix::report
