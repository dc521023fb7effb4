/*
 * Draws the certificate of a verification onto one PDF page held in memory. CertificateWriter
 * computes the results and looks up the class asked for when it is built, and judges the results
 * only if that class is found. write() then sets up the painter, font and row height, and lays the
 * page out from top to bottom. Each drawing helper takes a top y and returns the height it used,
 * which write() adds to y. Texts come from ReportWords messages, many of them split on ';' into
 * lists read by position, and numbers use the words' decimal separator.
 */
#include "report/certificate_pdf.h"

#include "report/pdf_page.h"
#include "report/text_table.h"
#include "verification/verification_results.h"
#include "verification/verification_table.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace vestrix::report {

namespace {

using namespace verification;

constexpr double kFontPoints = kPdfFontPoints;

class CertificateWriter {
 public:
  // chosen_ is null when className is not among the classes. In that case verdict_ keeps its
  // default value, and the limits text and the dashed limit lines are skipped.
  CertificateWriter(const VerificationRecord& r, const ReportWords& w)
      : r_(r), w_(w), results_(Compute(r)), chosen_(FindClass(r.classes, r.setup.className)) {
    if (chosen_ != nullptr) verdict_ = Judge(results_, *chosen_);
  }

  QByteArray write();

 private:
  QString text(const char* id) const { return w_.message(QString::fromLatin1(id)); }
  // Positions missing from the split list read as empty strings through value().
  QStringList list(const char* id) const { return text(id).split(QLatin1Char(';')); }
  // The number is formatted with a fixed count of decimals, then '.' is swapped for the chosen
  // separator. For example, 12.5 with 2 decimals and ',' gives "12,50".
  QString number(double v, int decimals) const {
    QString t = QString::number(v, 'f', decimals);
    if (w_.separator != QLatin1Char('.')) t.replace(QLatin1Char('.'), w_.separator);
    return t;
  }
  QString withUnit(const QString& v) const {
    return r_.instrument.unit.isEmpty() ? v : v + QLatin1Char(' ') + r_.instrument.unit;
  }
  // An empty value is shown as the message for an unknown value.
  QString known(const QString& v) const { return v.isEmpty() ? text("TXT_REPORT_UNKNOWN") : v; }

  int section(int top, const QString& title);
  // Label and value rows in two columns side by side; the height used.
  int pairs(int top, const std::vector<std::pair<QString, QString>>& rows);
  int drawTable(int top);
  int drawCurve(int top, int height);

  const VerificationRecord& r_;
  const ReportWords& w_;
  const VerificationResults results_;
  const VerificationClass* chosen_;
  Verdict verdict_;
  QPainter* p_ = nullptr;
  QRect page_;
  int rowHeight_ = 0;
};

int CertificateWriter::section(int top, const QString& title) {
  return DrawSectionTitle(*p_, page_.left(), page_.width(), top, title);
}

// Each column is half the page width less a gap of one row height. The label part is the widest
// bold label plus half a row, capped at 11/20 of a column. The first ceil(n/2) rows fill the left
// column and the rest fill the right: 7 rows split 4 and 3. The height returned is the taller
// column plus half a row.
int CertificateWriter::pairs(int top, const std::vector<std::pair<QString, QString>>& rows) {
  QPainter& p = *p_;
  const int half = (page_.width() - rowHeight_) / 2;
  QFont bold = p.font();
  bold.setBold(true);
  const QFontMetrics boldMetrics(bold, p.device());
  int label = 0;
  for (const auto& row : rows) label = std::max(label, boldMetrics.horizontalAdvance(row.first));
  label = std::min(label + rowHeight_ / 2, half * 11 / 20);
  const std::size_t perColumn = (rows.size() + 1) / 2;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int x = page_.left() + (i < perColumn ? 0 : half + rowHeight_);
    const int y = top + static_cast<int>(i % perColumn) * rowHeight_;
    // Save and restore keep the bold font on the label only, so the value is drawn in the normal
    // font.
    p.save();
    p.setFont(bold);
    p.drawText(QRect(x, y, label, rowHeight_), Qt::AlignLeft | Qt::AlignVCenter, rows[i].first);
    p.restore();
    p.drawText(QRect(x + label, y, half - label, rowHeight_), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(rows[i].second, Qt::ElideMiddle, half - label));
  }
  return static_cast<int>(perColumn) * rowHeight_ + rowHeight_ / 2;
}

// The second heading gets the unit appended, and a verdict column is added. Each row gets the
// first TXT_CERT_MET entry when its point is met and the second when it is not. The third entry is
// used when the point has no verdict or lies beyond verdict_.points. Only the last column's flag
// is set.
int CertificateWriter::drawTable(int top) {
  const QStringList met = list("TXT_CERT_MET");
  QStringList headings = TableColumns(r_.setup.series, r_.setup.decreasing);
  headings[1] = withUnit(headings[1]);
  headings << text("TXT_CERT_POINT_VERDICT");
  std::vector<QStringList> rows = TableRows(r_, results_, w_.separator);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::optional<bool> point = i < verdict_.points.size() ? verdict_.points[i] : std::nullopt;
    rows[i] << (point ? met.value(*point ? 0 : 1) : met.value(2));
  }
  std::vector<bool> words(static_cast<std::size_t>(headings.size()), false);
  words.back() = true;
  TextTable table(headings, rows, words);
  table.fit(*p_, page_.width());
  // The table is fitted to the page width and all its rows are drawn. Half a row is added below
  // it.
  return table.draw(*p_, page_.left(), top, rowHeight_, 0, table.rows()) + rowHeight_ / 2;
}

// q against the load, the class's limits as dashed lines.
int CertificateWriter::drawCurve(int top, int height) {
  // The plot starts four row heights from the page's left edge, which leaves room for the error
  // tick labels.
  QPainter& p = *p_;
  const QStringList axes = list("TXT_CERT_AXES");
  const int left = page_.left() + rowHeight_ * 4;
  const QRect plot(left, top + rowHeight_ / 2, page_.right() - left - rowHeight_, height - rowHeight_ * 3);
  // The vertical span is 1.5 times the class's q, or 1.0 when no class was found. It widens to 1.2
  // times any larger point error, so every point fits. With q 0.5 the span is 0.75, and a point at
  // -0.9 widens it to 1.08.
  double span = chosen_ != nullptr ? chosen_->q * 1.5 : 1.0;
  for (const PointResult& point : results_.points) {
    if (point.q) span = std::max(span, std::abs(*point.q) * 1.2);
  }
  // The load maps linearly from 0 at the plot's left to the range at its right. The error maps to
  // the plot centre plus or minus half its height scaled by q/span, so positive errors go up and
  // ±span reach the edges.
  const auto x = [&](double load) { return plot.left() + plot.width() * load / r_.setup.range; };
  const auto y = [&](double q) { return plot.center().y() - plot.height() / 2.0 * q / span; };
  p.save();
  p.setPen(QColor(120, 120, 120));
  p.drawRect(plot);
  p.drawLine(QPointF(plot.left(), y(0)), QPointF(plot.right(), y(0)));
  // The ticks: the points' loads below, the error's span at the left.
  for (const PointResult& point : results_.points) {
    p.drawText(QRectF(x(point.load) - rowHeight_ * 2, plot.bottom() + 2, rowHeight_ * 4, rowHeight_),
               Qt::AlignHCenter | Qt::AlignTop, number(point.load, 0));
  }
  for (const double q : {span, 0.0, -span}) {
    p.drawText(QRectF(page_.left(), y(q) - rowHeight_ / 2.0, left - page_.left() - 4, rowHeight_),
               Qt::AlignRight | Qt::AlignVCenter, number(q, 2));
  }
  p.drawText(QRect(plot.left(), plot.bottom() + rowHeight_, plot.width(), rowHeight_), Qt::AlignHCenter,
             withUnit(axes.value(0)));
  // The vertical axis caption sits half a row above top, in the extra row that write() leaves
  // before the curve.
  p.drawText(QRect(page_.left(), top - rowHeight_ / 2, plot.width(), rowHeight_), Qt::AlignLeft, axes.value(1));
  if (chosen_ != nullptr) {
    p.setPen(QPen(QColor(200, 60, 60), 2, Qt::DashLine));
    for (const double q : {chosen_->q, -chosen_->q})
      p.drawLine(QPointF(plot.left(), y(q)), QPointF(plot.right(), y(q)));
  }
  QPainterPath curve;
  bool first = true;
  p.setPen(QPen(QColor(20, 80, 180), 3));
  // Points without an error are skipped. The rest are joined in order into one path and each is
  // marked with a circle of radius 6. The path is stroked after the loop.
  for (const PointResult& point : results_.points) {
    if (!point.q) continue;
    const QPointF at(x(point.load), y(*point.q));
    if (first)
      curve.moveTo(at);
    else
      curve.lineTo(at);
    first = false;
    p.drawEllipse(at, 6, 6);
  }
  p.drawPath(curve);
  p.restore();
  return height;
}

QByteArray CertificateWriter::write() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The PDF is written into the byte array through the buffer, so nothing touches the disk.
  QPdfWriter pdf(&buffer);
  SetUpPdf(pdf, text("TXT_CERT_TITLE"), r_.program);
  QPainter painter(&pdf);
  p_ = &painter;
  QFont font = painter.font();
  font.setPointSizeF(kFontPoints);
  painter.setFont(font);
  page_ = QRect(0, 0, pdf.width(), pdf.height());
  // A row is 1.3 times the font's line height. Every vertical step on the page is measured in
  // rows.
  rowHeight_ = painter.fontMetrics().height() * 13 / 10;

  const QStringList sections = list("TXT_CERT_SECTIONS");
  QFont title = font;
  title.setBold(true);
  title.setPointSizeF(kFontPoints * 1.6);
  painter.save();
  painter.setFont(title);
  const int titleHeight = painter.fontMetrics().height();
  painter.drawText(QRect(page_.left(), 0, page_.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   text("TXT_CERT_TITLE"));
  painter.restore();
  // The finish time shares the title's line, right-aligned, in the normal font restored above.
  painter.drawText(QRect(page_.left(), 0, page_.width(), titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromLatin1(r_.finished));
  int y = titleHeight + rowHeight_;

  const QStringList instrument = list("TXT_CERT_INSTRUMENT");
  const QStringList reference = list("TXT_CERT_REFERENCE");
  // The first section heading joins the first two section names, because the instrument and the
  // reference share one block of pairs.
  y += section(y, sections.value(0) + QStringLiteral(" / ") + sections.value(1));
  y += pairs(y, {{instrument.value(0), known(r_.instrument.serial)},
                 {instrument.value(1), known(r_.instrument.firmware)},
                 {instrument.value(2), known(r_.instrument.unit)},
                 {reference.value(0), known(r_.setup.reference.name)},
                 {reference.value(1), known(r_.setup.reference.serial)},
                 {reference.value(2), known(r_.setup.reference.certificate)},
                 {reference.value(3), number(r_.setup.reference.uncertaintyPercent, 3) + QStringLiteral(" %")}});
  const QStringList conditions = list("TXT_CERT_CONDITIONS");
  const QStringList yesNo = list("TXT_CERT_YES_NO");
  y += section(y, sections.value(2));
  y += pairs(y, {{conditions.value(0), withUnit(ReadingText(r_.setup.range, w_.separator))},
                 {conditions.value(1), PointsText(r_.setup.points) + QStringLiteral(" %")},
                 {conditions.value(2), QString::number(r_.setup.series)},
                 {conditions.value(3), yesNo.value(r_.setup.decreasing ? 0 : 1)},
                 {conditions.value(4), number(r_.setup.temperatureC, 1) + QStringLiteral(" \u00b0C")},
                 {conditions.value(5), r_.setup.operatorName},
                 {conditions.value(6), QString::fromLatin1(r_.started)},
                 {conditions.value(7), QString::fromLatin1(r_.finished)},
                 {conditions.value(8), r_.program}});
  y += section(y, sections.value(3));
  y += drawTable(y);
  const QStringList met = list("TXT_CERT_MET");
  // The zero-error and limits lines appear only when the class was found, and together they take
  // two and a half rows.
  if (chosen_ != nullptr) {
    painter.drawText(QRect(page_.left(), y, page_.width(), rowHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                     text("TXT_CERT_ZERO").arg(PercentText(results_.f0, w_.separator), number(chosen_->f0, 3)) +
                         QStringLiteral("; ") +
                         text("TXT_CERT_UNCERTAINTY").arg(number(r_.setup.reference.uncertaintyPercent, 3)));
    y += rowHeight_;
    painter.drawText(QRect(page_.left(), y, page_.width(), rowHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                     text("TXT_CERT_LIMITS")
                         .arg(chosen_->name, number(chosen_->q, 2), number(chosen_->b, 2), number(chosen_->v, 2),
                              number(chosen_->f0, 3)));
    y += rowHeight_ * 3 / 2;
  }
  y += section(y, sections.value(4));
  const int signatures = rowHeight_ * 4;
  const int verdictHeight = rowHeight_ * 3;
  // The curve fills what remains above the signatures (4 rows), the verdict (3 rows) and 2 spare
  // rows, but is never shorter than 6 rows. With rows of 100, y at 4000 and the bottom at 9000,
  // the curve is 9000 - 4000 - 400 - 300 - 200 = 4100.
  const int curveHeight = std::max(rowHeight_ * 6, page_.bottom() - y - signatures - verdictHeight - rowHeight_ * 2);
  y += drawCurve(y + rowHeight_, curveHeight) + rowHeight_;
  y += section(y, sections.value(5));
  QFont bold = font;
  bold.setBold(true);
  painter.save();
  painter.setFont(bold);
  // The verdict line names the class asked for, whether it was met, and the best class met, or the
  // "none" message when there is no best class.
  painter.drawText(QRect(page_.left(), y, page_.width(), rowHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                   text("TXT_CERT_VERDICT")
                       .arg(r_.setup.className, met.value(verdict_.met ? 0 : 1),
                            r_.bestClass.isEmpty() ? text("TXT_CERT_NONE") : r_.bestClass));
  painter.restore();
  y += rowHeight_ * 2;
  DrawSignatureFields(painter, QRect(page_.left(), y, page_.width(), signatures), list("TXT_CERT_SIGNATURE"),
                      rowHeight_);
  // Painting is ended here so the PDF is complete in bytes before the array is returned.
  painter.end();
  return bytes;
}

}  // namespace

QByteArray CertificatePdf(const VerificationRecord& record, const ReportWords& words) {
  return CertificateWriter(record, words).write();
}

}  // namespace vestrix::report
