#pragma once

#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace vestrix::report {

// The documents' page: A4 portrait, 200 dpi, the same margins, 9-point type.
constexpr int kPdfDpi = 200;
constexpr double kPdfFontPoints = 9;
void SetUpA4Pdf(QPdfWriter& pdf, const QString& title, const QString& creator);

// A section's title over a rule, across [left, left + width) from top, in
// bold a little larger than the text; the height used.
int DrawSectionTitle(QPainter& painter, int left, int width, int top, const QString& title);

}  // namespace vestrix::report
