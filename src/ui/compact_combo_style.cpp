#include "ui/compact_combo_style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComplex>

#include <algorithm>

namespace vestrix::ui {

namespace {

class Style : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override {
    QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
    // The text may run into the empty margin left of the arrow.
    if (control == CC_ComboBox && sub == SC_ComboBoxEditField) rect.adjust(-1, 0, 5, 0);
    return rect;
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (element != CE_ComboBoxLabel || box == nullptr || painter == nullptr) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    const int room = subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget).width();
    const int stretch = ComboTextStretch(painter->font(), box->currentText, room);
    if (stretch == 100) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    painter->save();
    QFont narrower = painter->font();
    narrower.setStretch(stretch);
    painter->setFont(narrower);
    QProxyStyle::drawControl(element, option, painter, widget);
    painter->restore();
  }
};

}  // namespace

int ComboTextStretch(const QFont& font, const QString& text, int room) {
  // The label is drawn a pixel in from each side of the field.
  const int needs = QFontMetrics(font).horizontalAdvance(text) + 2;
  if (needs <= room || needs <= 0) return 100;
  // Glyphs do not narrow in proportion: narrowed step by step until it fits.
  QFont narrower = font;
  for (int stretch = std::min(99, room * 100 / needs); stretch > kLeastStretch; --stretch) {
    narrower.setStretch(stretch);
    if (QFontMetrics(narrower).horizontalAdvance(text) + 2 <= room) return stretch;
  }
  return kLeastStretch;
}

QStyle* CompactComboStyle() {
  static QPointer<QStyle> style;
  if (style.isNull()) {
    style = new Style();
    style->setParent(qApp);  // lives as long as the application
  }
  return style;
}

}  // namespace vestrix::ui
