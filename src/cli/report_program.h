#pragma once

#include "capture/report_data.h"
#include "cli/command_context.h"

#include <QChar>
#include <QString>

#include <optional>
#include <string>

namespace vestrix::cli {

// The language of a report or certificate: --language, else the window's
// (1 Polish, 2 English). CommandEnd 2 for another.
int ReportLanguage(const CommandContext& context);

// The page of a report: --page (a4 or letter), else a4. CommandEnd 2 for
// another.
QString ReportPage(const CommandContext& context);

// Writes a test report through the report program (vestrix-report): the
// data goes to its standard input. Nothing when the report was written;
// otherwise why not, in one line.
std::optional<std::string> WriteReport(const QString& program, const capture::ReportData& data, const QString& path,
                                       int language, QChar separator, const QString& page);

// Writes a verification's certificate the same way: the verification
// record (JSON) goes to the program's standard input.
std::optional<std::string> WriteCertificate(const QString& program, const QByteArray& record, const QString& path,
                                            int language, QChar separator);

}  // namespace vestrix::cli
