#pragma once

#include "capture/report_data.h"

#include <QChar>
#include <QString>

#include <optional>
#include <string>

namespace vestrix::cli {

// Writes a test report through the report program (vestrix-report): the
// data goes to its standard input. Nothing when the report was written;
// otherwise why not, in one line.
std::optional<std::string> WriteReport(const QString& program, const capture::ReportData& data, const QString& path,
                                       int language, QChar separator);

}  // namespace vestrix::cli
