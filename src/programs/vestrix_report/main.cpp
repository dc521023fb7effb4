// vestrix-report: writes a test report as a PDF from the report data (JSON)
// on its standard input. `vestrix-cli tests --report` runs it, so that the
// command-line program itself needs no more than Qt Core and starts without
// a display: the report's drawing and PDF writer are Qt Gui's.
//
//   vestrix-report [--language 1|2] [--decimal point|comma] [--page a4|letter] FILE.pdf < data.json
//   vestrix-report --certificate [...] FILE.pdf < verification.json
//
// With --certificate it writes a verification's certificate from the
// verification's record instead.

#include "capture/report_data.h"
#include "files/whole_file.h"
#include "report/certificate_pdf.h"
#include "report/report_pdf.h"
#include "report/report_words.h"

#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

QtMessageHandler standardHandler = nullptr;

// What Qt says of the session it runs in (no runtime folder under cron or
// sudo) is no news to the user of vestrix-cli, whose standard error this is.
void QuietAboutTheSession(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
  if (standardHandler != nullptr) standardHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
  // No display is needed: the report is drawn into a PDF.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  standardHandler = qInstallMessageHandler(QuietAboutTheSession);
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  int language = 2;
  QChar separator = QLatin1Char('.');
  QString output;
  bool certificate = false;
  vestrix::report::PdfPage page = vestrix::report::PdfPage::A4;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--language") && i + 1 < args.size()) {
      language = args[++i] == QLatin1String("1") ? 1 : 2;
    } else if (args[i] == QLatin1String("--decimal") && i + 1 < args.size()) {
      separator = args[++i] == QLatin1String("comma") ? QLatin1Char(',') : QLatin1Char('.');
    } else if (args[i] == QLatin1String("--page") && i + 1 < args.size()) {
      const QString name = args[++i];
      if (name != QLatin1String("a4") && name != QLatin1String("letter")) {
        std::fprintf(stderr, "vestrix-report: --page is a4 or letter, not '%s'\n", qPrintable(name));
        return 2;
      }
      page = name == QLatin1String("letter") ? vestrix::report::PdfPage::Letter : vestrix::report::PdfPage::A4;
    } else if (args[i] == QLatin1String("--certificate")) {
      certificate = true;
    } else if (output.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
      output = args[i];
    } else {
      std::fprintf(stderr, "vestrix-report: unknown argument '%s'\n", qPrintable(args[i]));
      return 2;
    }
  }
  if (output.isEmpty()) {
    std::fprintf(
        stderr,
        "usage: vestrix-report [--certificate] [--language 1|2] [--decimal point|comma] [--page a4|letter] FILE.pdf "
        "< data.json\n");
    return 2;
  }
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) {
    std::fprintf(stderr, "vestrix-report: cannot read the standard input\n");
    return 1;
  }
  QString error;
  const QByteArray input = in.readAll();
  QByteArray pdf;
  if (certificate) {
    // A certificate only of a verification that is complete.
    const std::optional<vestrix::verification::VerificationRecord> record =
        vestrix::verification::ReadRecordJson(input, &error);
    if (!record || !record->complete()) {
      std::fprintf(stderr, "vestrix-report: the verification is not valid: %s\n",
                   record ? "it is not complete" : qPrintable(error));
      return 1;
    }
    pdf = vestrix::report::CertificatePdf(*record, vestrix::report::WordsOf(language, separator));
  } else {
    const std::optional<vestrix::capture::ReportData> data = vestrix::capture::ReadReportJson(input, &error);
    if (!data) {
      std::fprintf(stderr, "vestrix-report: the report data is not valid: %s\n", qPrintable(error));
      return 1;
    }
    pdf = vestrix::report::ReportPdf(*data, vestrix::report::WordsOf(language, separator), nullptr, page);
  }
  if (const std::optional<vestrix::files::WriteFailure> failure = vestrix::files::WriteWholeFile(output, pdf)) {
    std::fprintf(stderr, "vestrix-report: %s not written: %s\n", qPrintable(output),
                 failure->notRegularFile ? "not a regular file" : qPrintable(failure->reason));
    return 1;
  }
  return 0;
}
