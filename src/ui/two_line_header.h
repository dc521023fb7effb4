#pragma once

#include <QHeaderView>
#include <QString>

class QFontMetrics;

namespace vestrix::ui {

// A heading of several words on two lines, broken where the wider line is
// narrowest ("Min. load [N]" -> "Min. load\n[N]"); one word stays whole.
QString TwoLines(const QString& heading, const QFontMetrics& metrics);

// A table's header whose headings take two lines, so that a table of many
// columns fits a narrow window. The model's headings are left as they are.
class TwoLineHeader : public QHeaderView {
 public:
  explicit TwoLineHeader(QWidget* parent = nullptr);

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
  QSize sectionSizeFromContents(int logicalIndex) const override;
};

}  // namespace vestrix::ui
