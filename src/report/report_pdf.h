#pragma once

#include "capture/report_data.h"
#include "report/pdf_page.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

namespace vestrix::report {

// The words of a report in the language it is written in.
struct ReportWords {
  // A message's text by its identifier.
  std::function<QString(const QString& identifier)> message;
  // The directions' names, tension first.
  QStringList directions;
  QChar separator = QLatin1Char('.');
};

// How the report's pages are laid out.
struct ReportLayout {
  int pages = 0;
  int rowsPerPage = 0;  // of the results table
};

// The test report as a PDF (A4 or Letter, portrait): the first page holds the
// header (the program, the instrument, the date with its UTC offset, the
// unit, the rules and the limits), the batch's figures, the tests
// overlaid and the peaks' histogram and run chart; the pages after it
// the results table as the Charts page shows it, its heading on each;
// every page its number.
QByteArray ReportPdf(const capture::ReportData& data, const ReportWords& words, ReportLayout* layout = nullptr,
                     PdfPage page = PdfPage::A4);

}  // namespace vestrix::report
