/*
 * A header view that draws each heading broken onto two lines, at the space that makes the wider
 * line narrowest, and sizes its sections for that broken text.
 */
#include "ui/two_line_header.h"

#include <QFontMetrics>
#include <QStyleOptionHeader>

#include <algorithm>
#include <climits>

namespace vestrix::ui {

QString TwoLines(const QString& heading, const QFontMetrics& metrics) {
  QString best = heading;
  int narrowest = INT_MAX;
  // Every space is tried; a heading without one comes back unchanged, and the strict < keeps the
  // earliest of equally good breaks.
  for (qsizetype space = heading.indexOf(QLatin1Char(' ')); space >= 0;
       space = heading.indexOf(QLatin1Char(' '), space + 1)) {
    const int wider =
        std::max(metrics.horizontalAdvance(heading.left(space)), metrics.horizontalAdvance(heading.mid(space + 1)));
    if (wider < narrowest) {
      narrowest = wider;
      best = heading.left(space) + QLatin1Char('\n') + heading.mid(space + 1);
    }
  }
  return best;
}

TwoLineHeader::TwoLineHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void TwoLineHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
  QHeaderView::initStyleOptionForIndex(option, logicalIndex);
  // Only the style option's text is changed; the model's heading stays as it is.
  option->text = TwoLines(option->text, fontMetrics());
}

QSize TwoLineHeader::sectionSizeFromContents(int logicalIndex) const {
  QStyleOptionHeader option;
  initStyleOption(&option);
  // Built the same way as for painting, so the section is sized for the two-line text rather than
  // the model's single line.
  initStyleOptionForIndex(&option, logicalIndex);
  option.fontMetrics = fontMetrics();
  return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

}  // namespace vestrix::ui
