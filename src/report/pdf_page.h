#pragma once

#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace vestrix::report {

// The documents' page: A4 (or Letter) portrait, 200 dpi, the same margins,
// 9-point type.
constexpr int kPdfDpi = 200;
constexpr double kPdfFontPoints = 9;
enum class PdfPage { A4, Letter };
void SetUpPdf(QPdfWriter& pdf, const QString& title, const QString& creator, PdfPage page = PdfPage::A4);

// A section's title over a rule, across [left, left + width) from top, in
// bold a little larger than the text; the height used.
int DrawSectionTitle(QPainter& painter, int left, int width, int top, const QString& title);

}  // namespace vestrix::report
