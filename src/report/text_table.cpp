/*
 * Lays out and paints a TextTable on a report page, plus the row of signature fields. fit measures
 * each column as the wider of its bold heading and its widest plain cell, then shrinks the type by
 * one shared scale when texts and padding overrun the width. draw paints the heading and a slice
 * of rows at that scale. fit must run before draw, since draw walks widths_, which stays empty
 * until fit fills it.
 */
#include "report/text_table.h"

#include <algorithm>

namespace vestrix::report {

namespace {

constexpr int kPadding = 16;  // a cell's room around its text

}  // namespace

TextTable::TextTable(QStringList headings, std::vector<QStringList> rows, std::vector<bool> wordColumns)
    : headings_(std::move(headings)), rows_(std::move(rows)), words_(std::move(wordColumns)) {
  // Pads the alignment flags with false (right-aligned) so draw can index one per heading; extra
  // flags beyond the headings are cut off.
  words_.resize(static_cast<std::size_t>(headings_.size()), false);
}

void TextTable::fit(const QPainter& painter, int width) {
  QFont bold = painter.font();
  bold.setBold(true);
  const QFontMetrics mb(bold, painter.device());
  const QFontMetrics m = painter.fontMetrics();
  widths_.assign(static_cast<std::size_t>(headings_.size()), 0);
  int texts = 0;
  for (qsizetype c = 0; c < headings_.size(); ++c) {
    int w = mb.horizontalAdvance(headings_[c]);
    for (const QStringList& row : rows_) w = std::max(w, m.horizontalAdvance(row.value(c)));
    widths_[static_cast<std::size_t>(c)] = w;
    texts += w;
  }
  // The padding stays; the type shrinks, with room for its hinting.
  const int padding = kPadding * static_cast<int>(widths_.size());
  // Columns only ever shrink: for example, texts 500 and 6 columns (padding 96) on a width of 400
  // give 0.95 × 304 / 500 ≈ 0.578. The check texts > 0 avoids dividing by zero.
  scale_ = texts + padding > width && texts > 0 ? 0.95 * (width - padding) / texts : 1;
  for (int& w : widths_) w = static_cast<int>(w * scale_) + kPadding;
}

int TextTable::draw(QPainter& p, int left, int top, int rowHeight, int first, int count) const {
  p.save();
  QFont font = p.font();
  font.setPointSizeF(font.pointSizeF() * scale_);
  int y = top;
  const auto row = [&](const QStringList& cells, bool heading) {
    int x = left;
    for (std::size_t c = 0; c < widths_.size(); ++c) {
      font.setBold(heading);
      p.setFont(font);
      const Qt::Alignment side = words_[c] ? Qt::AlignLeft : Qt::AlignRight;
      p.drawText(QRect(x, y, widths_[c], rowHeight).adjusted(kPadding / 2, 0, -kPadding / 2, 0),
                 Qt::AlignVCenter | side, cells.value(static_cast<qsizetype>(c)));
      x += widths_[c];
    }
    p.setPen(QColor(200, 200, 200));
    p.drawLine(left, y + rowHeight, x, y + rowHeight);
    p.setPen(Qt::black);
    y += rowHeight;
  };
  row(headings_, true);
  // Clamps to the rows held, so a count past the end draws only what exists.
  for (int r = first; r < first + count && r < rows(); ++r) row(rows_[static_cast<std::size_t>(r)], false);
  p.restore();
  return y - top;
}

int DrawSignatureFields(QPainter& p, const QRect& area, const QStringList& labels, int rowHeight) {
  const int gap = rowHeight;
  const int n = static_cast<int>(labels.size());
  // For example, a width of 600 with three labels and a gap of 20 gives (600 − 40) / 3 = 186 per
  // field.
  const int w = n > 0 ? (area.width() - gap * (n - 1)) / n : area.width();
  p.save();
  for (int i = 0; i < n; ++i) {
    const int x = area.left() + i * (w + gap);
    p.drawText(QRect(x, area.top(), w, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, labels[i]);
    p.drawLine(x, area.top() + 3 * rowHeight, x + w, area.top() + 3 * rowHeight);
  }
  p.restore();
  // A label row, the signing line three rows down, then half a row of margin.
  return 3 * rowHeight + rowHeight / 2;
}

}  // namespace vestrix::report
