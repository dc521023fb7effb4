#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

namespace vestrix::testing {

// A PDF file's text as pdftotext gives it (laid out in columns with
// `layout`); nullopt where this system has no pdftotext. Looked up as the
// system finds programs: a Windows test under wine must not start the
// build machine's Linux pdftotext through wine.
inline std::optional<QString> PdfFileText(const QString& path, bool layout = false) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (program.isEmpty()) return std::nullopt;
  QStringList arguments;
  if (layout) arguments << QStringLiteral("-layout");
  arguments << path << QStringLiteral("-");
  QProcess pdftotext;
  pdftotext.start(program, arguments);
  if (!pdftotext.waitForStarted() || !pdftotext.waitForFinished(60000)) return QString();
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

}  // namespace vestrix::testing
