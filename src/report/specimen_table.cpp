/*
 * Holds a lab batch's specimen table: a heading for each column, the column widths and a font
 * scale, with each cell's text read from the report data on demand. The constructor fixes the
 * headings, keeping only figure columns that hold at least one finite value. fit must run with the
 * painter that will draw, before draw, because draw relies on the widths and scale it sets.
 * DrawSignatureFields draws the approval labels over lines for signing.
 */
#include "report/specimen_table.h"

#include "protocol/format_fixed.h"

#include <algorithm>
#include <cmath>

namespace vestrix::report {

namespace {

constexpr int kFixedColumns = 4;  // No., specimen, peak, excluded (and why)
constexpr int kPadding = 16;      // a cell's room around its text

}  // namespace

SpecimenTable::SpecimenTable(const capture::ReportData& data, const ReportWords& words) : data_(data), words_(words) {
  // Headings come from a semicolon list of the four fixed columns; the peak's heading, at index 2,
  // gets the unit in brackets.
  headings_ = words.message(QStringLiteral("TXT_REPORT_SPECIMEN_COLUMNS")).split(u';');
  if (!data.unit.isEmpty()) headings_[2] += QStringLiteral(" [") + data.unit + u']';
  const QStringList names = words.message(QStringLiteral("TXT_REPORT_FIGURE_NAMES")).split(u';');
  for (qsizetype c = 0; c < data.figures.names.size(); ++c) {
    // A figure column is kept only when some row has a finite value at its index. Its translated
    // name falls back to the data's own name when the list is shorter.
    const bool any = std::any_of(data.figures.rows.begin(), data.figures.rows.end(), [&](const auto& row) {
      return static_cast<std::size_t>(c) < row.second.size() && std::isfinite(row.second[static_cast<std::size_t>(c)]);
    });
    if (!any) continue;
    figureColumns_.push_back(static_cast<int>(c));
    const QString unit = data.figures.units.value(c);
    const QString name = names.value(c, data.figures.names[c]);
    headings_ << (unit.isEmpty() ? name : name + QStringLiteral(" [") + unit + u']');
  }
}

QString SpecimenTable::cell(int row, int column) const {
  // Rows index data_.tests directly; columns past the four fixed ones map through figureColumns_
  // to the figure's index in each row.
  const capture::CapturedTest& t = data_.tests[static_cast<std::size_t>(row)];
  const capture::BatchRecord& r = data_.record;
  switch (column) {
    case 0: return QString::number(t.number);
    case 1: return r.specimenOf(t.number);
    case 2: return protocol::FormatFixed(t.peak, 15, 4, words_.separator);
    case 3: {
      const auto reason = r.exclusions.find(t.number);
      return reason == r.exclusions.end() ? QString() : reason->second;
    }
    default: break;
  }
  const auto found = data_.figures.rows.find(t.number);
  const std::size_t c = static_cast<std::size_t>(figureColumns_[static_cast<std::size_t>(column - kFixedColumns)]);
  // The cell is blank when the test has no figures row, the row is too short, or the value is not
  // finite.
  if (found == data_.figures.rows.end() || c >= found->second.size() || !std::isfinite(found->second[c])) return {};
  return protocol::FormatFixed(found->second[c], 15, 4, words_.separator);
}

void SpecimenTable::fit(const QPainter& painter, int width) {
  QFont bold = painter.font();
  bold.setBold(true);
  const QFontMetrics mb(bold, painter.device());
  const QFontMetrics m = painter.fontMetrics();
  widths_.assign(static_cast<std::size_t>(headings_.size()), 0);
  int texts = 0;
  for (qsizetype c = 0; c < headings_.size(); ++c) {
    int w = mb.horizontalAdvance(headings_[c]);
    for (int r = 0; r < rows(); ++r) w = std::max(w, m.horizontalAdvance(cell(r, static_cast<int>(c))));
    widths_[static_cast<std::size_t>(c)] = w;
    texts += w;
  }
  // The padding stays; the type shrinks, with room for its hinting.
  const int padding = kPadding * static_cast<int>(widths_.size());
  // For example, six columns (96 units of padding) with 2200 of text on a 2000-wide page give 0.95
  // × 1904 / 2200 ≈ 0.82. The padding is added after scaling, so it never shrinks.
  scale_ = texts + padding > width ? 0.95 * (width - padding) / texts : 1;
  for (int& w : widths_) w = static_cast<int>(w * scale_) + kPadding;
}

int SpecimenTable::draw(QPainter& p, int left, int top, int rowHeight, int first, int count) const {
  p.save();
  QFont font = p.font();
  font.setPointSizeF(font.pointSizeF() * scale_);
  int y = top;
  const auto row = [&](int r, bool heading) {
    int x = left;
    for (std::size_t c = 0; c < widths_.size(); ++c) {
      font.setBold(heading);
      p.setFont(font);
      const QString t = heading ? headings_[static_cast<qsizetype>(c)] : cell(r, static_cast<int>(c));
      // The number, peak and figure columns align right; the specimen and exclusion-reason columns
      // align left.
      const Qt::Alignment side = c == 0 || (c >= 2 && c != 3) ? Qt::AlignRight : Qt::AlignLeft;
      p.drawText(QRect(x, y, widths_[c], rowHeight).adjusted(kPadding / 2, 0, -kPadding / 2, 0), Qt::AlignVCenter | side, t);
      x += widths_[c];
    }
    p.setPen(QColor(200, 200, 200));
    p.drawLine(left, y + rowHeight, x, y + rowHeight);
    p.setPen(Qt::black);
    y += rowHeight;
  };
  row(0, true);
  for (int r = first; r < first + count; ++r) row(r, false);
  p.restore();
  // The returned height includes the heading row.
  return y - top;
}

int DrawSignatureFields(QPainter& p, const QRect& area, const QStringList& labels, int rowHeight) {
  const int gap = rowHeight;
  const int n = static_cast<int>(labels.size());
  // Fields share the width with one-row gaps; three labels 2000 wide with 32-unit rows get (2000 −
  // 64) / 3 = 645 each. With no labels, nothing is drawn.
  const int w = n > 0 ? (area.width() - gap * (n - 1)) / n : area.width();
  p.save();
  for (int i = 0; i < n; ++i) {
    const int x = area.left() + i * (w + gap);
    p.drawText(QRect(x, area.top(), w, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, labels[i]);
    p.drawLine(x, area.top() + 3 * rowHeight, x + w, area.top() + 3 * rowHeight);
  }
  p.restore();
  // Each signing line sits three rows below its label, and the returned height adds half a row
  // beneath it.
  return 3 * rowHeight + rowHeight / 2;
}

}  // namespace vestrix::report
