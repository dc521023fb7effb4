/*
 * Runs the external report program to write a test report or a certificate, and reads the language
 * and page options they need. WriteReport and WriteCertificate differ only in their options and in
 * the bytes sent on standard input. Both go through RunReportProgram, which returns a message on
 * failure and nothing on success.
 */
#include "cli/report_program.h"

#include "cli/exit_code.h"
#include "settings/ini_file.h"
#include "settings/settings_keys.h"

#include <QProcess>
#include <QStringList>

namespace vestrix::cli {

namespace {

// A report of thousands of tests takes seconds; a program that hangs does
// not hold the command for ever.
constexpr int kReportTimeoutMs = 120000;

// Runs the report program with its options and the document's data on its
// standard input.
std::optional<std::string> RunReportProgram(const QString& program, const QStringList& options, const QByteArray& data,
                                            const QString& path, int language, QChar separator) {
  // No process is started for an empty program path.
  if (program.isEmpty()) return "the report program vestrix-report is not installed beside vestrix-cli";
  QProcess process;
  // The report program's standard error goes straight to this program's, so its own messages reach
  // the user.
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The arguments come in this order: the given options, then --language N, then --decimal comma
  // or point, then the output path.
  process.start(
      program,
      options + QStringList{QStringLiteral("--language"), QString::number(language), QStringLiteral("--decimal"),
                            separator == QLatin1Char(',') ? QStringLiteral("comma") : QStringLiteral("point"), path});
  if (!process.waitForStarted(kReportTimeoutMs)) {
    return "the report program " + program.toStdString() + " did not start: " + process.errorString().toStdString();
  }
  process.write(data);
  // Closing the write channel gives the program end of file on its input, so it can finish reading
  // the data.
  process.closeWriteChannel();
  if (!process.waitForFinished(kReportTimeoutMs)) {
    // A program that overruns the timeout is killed and reaped before the message is returned.
    process.kill();
    process.waitForFinished();
    return "the report program did not finish within " + std::to_string(kReportTimeoutMs / 1000) + " s";
  }
  // A crash or any non-zero exit code counts as failure; the wording names a certificate when
  // --certificate was among the options.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return "the " + std::string(options.contains(QStringLiteral("--certificate")) ? "certificate" : "report") +
           " was not written to " + path.toStdString();
  }
  return std::nullopt;
}

}  // namespace

int ReportLanguage(const CommandContext& context) {
  if (const std::optional<std::string> language = context.args().value("--language")) {
    // pl gives 1 and en gives 2; without --language, the Language settings key decides.
    if (*language == "pl") return 1;
    if (*language == "en") return 2;
    throw CommandEnd{kUsage, "--language is 'pl' or 'en', not '" + *language + "'"};
  }
  const settings::IniFile file(context.settingsFile());
  return std::get<int>(settings::Read(file, settings::Spec(settings::Key::Language)));
}

QString ReportPage(const CommandContext& context) {
  const std::string page = context.args().value("--page").value_or("a4");
  if (page != "a4" && page != "letter") throw CommandEnd{kUsage, "--page is 'a4' or 'letter', not '" + page + "'"};
  return QString::fromStdString(page);
}

std::optional<std::string> WriteReport(const QString& program, const capture::ReportData& data, const QString& path,
                                       int language, QChar separator, const QString& page) {
  return RunReportProgram(program, {QStringLiteral("--page"), page}, capture::ReportJson(data), path, language,
                          separator);
}

std::optional<std::string> WriteCertificate(const QString& program, const QByteArray& record, const QString& path,
                                            int language, QChar separator) {
  return RunReportProgram(program, {QStringLiteral("--certificate")}, record, path, language, separator);
}

}  // namespace vestrix::cli
