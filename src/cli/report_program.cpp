#include "cli/report_program.h"

#include <QProcess>

namespace vestrix::cli {

namespace {

// A report of thousands of tests takes seconds; a program that hangs does
// not hold the command for ever.
constexpr int kReportTimeoutMs = 120000;

}  // namespace

std::optional<std::string> WriteReport(const QString& program, const capture::ReportData& data, const QString& path,
                                       int language, QChar separator) {
  if (program.isEmpty()) return "the report program vestrix-report is not installed beside vestrix-cli";
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, {QStringLiteral("--language"), QString::number(language), QStringLiteral("--decimal"),
                          separator == QLatin1Char(',') ? QStringLiteral("comma") : QStringLiteral("point"), path});
  if (!process.waitForStarted(kReportTimeoutMs)) {
    return "the report program " + program.toStdString() + " did not start: " + process.errorString().toStdString();
  }
  process.write(capture::ReportJson(data));
  process.closeWriteChannel();
  if (!process.waitForFinished(kReportTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    return "the report program did not finish within " + std::to_string(kReportTimeoutMs / 1000) + " s";
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return "the report was not written to " + path.toStdString();
  }
  return std::nullopt;
}

}  // namespace vestrix::cli
