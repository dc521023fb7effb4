/*
 * Sets up a QPdfWriter for the report's pages and draws section titles. DrawSectionTitle draws
 * bold text at 1.2 times the base size with a grey rule two units below it, and returns the text
 * height plus eight as the vertical space used.
 */
#include "report/pdf_page.h"

#include <QPageSize>

namespace vestrix::report {

void SetUpPdf(QPdfWriter& pdf, const QString& title, const QString& creator, PdfPage page) {
  pdf.setResolution(kPdfDpi);
  pdf.setPageSize(QPageSize(page == PdfPage::Letter ? QPageSize::Letter : QPageSize::A4));
  pdf.setPageOrientation(QPageLayout::Portrait);
  pdf.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
  pdf.setTitle(title);
  pdf.setCreator(creator);
}

int DrawSectionTitle(QPainter& p, int left, int width, int top, const QString& title) {
  QFont bold = p.font();
  bold.setBold(true);
  bold.setPointSizeF(kPdfFontPoints * 1.2);
  // Saving and restoring keeps the caller's font and pen for whatever it draws next.
  p.save();
  p.setFont(bold);
  const int h = p.fontMetrics().height();
  p.drawText(QRect(left, top, width, h), Qt::AlignLeft | Qt::AlignVCenter, title);
  p.setPen(QColor(150, 150, 150));
  p.drawLine(left, top + h + 2, left + width - 1, top + h + 2);
  p.restore();
  return h + 8;
}

}  // namespace vestrix::report
