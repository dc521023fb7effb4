// Every text of the window against its widget, on the offscreen platform:
// on Linux, and in the Windows build under wine, whose font engine measures
// the same texts otherwise.
#include "app/main_window.h"
#include "hid/simulated/sim_bus.h"
#include "i18n/counted_text.h"
#include "i18n/translation_table.h"
#include "record/ui/acquisition_page.h"
#include "ui/compact_combo_style.h"

#include "support/qt_print.h"
#include "support/test_settings.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace vestrix::app {
namespace {

// The widest line of a text, in a widget's font.
int TextWidth(const QWidget* widget, const QString& text) {
  const QFontMetrics metrics(widget->font());
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    widest = std::max(widest, metrics.horizontalAdvance(QString(line).remove(QLatin1Char('&'))));
  }
  return widest;
}

struct Cut {
  QString where;
  QString text;
  int needs;
  int has;
};

QString NameOf(const QWidget* widget) {
  return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
}

void Check(std::vector<Cut>& cuts, const QWidget* widget, const QString& text, int has, int needs = -1) {
  if (text.isEmpty()) return;
  if (needs < 0) needs = TextWidth(widget, text);
  if (needs > has) cuts.push_back({NameOf(widget), text, needs, has});
  // Whole in its own room, but cut by its parent's edge.
  const QWidget* parent = widget->parentWidget();
  if (widget->isVisibleTo(parent) && parent->layout() != nullptr && widget->geometry().right() >= parent->width()) {
    cuts.push_back({NameOf(widget), text, widget->geometry().right() + 1, parent->width()});
  }
}

// The room a button's own style gives its text.
int ButtonRoom(const QAbstractButton* button, QStyle::SubElement contents) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  int room = button->style()->subElementRect(contents, &option, button).width();
  if (!button->icon().isNull()) room -= button->iconSize().width() + 4;
  return room;
}

// Every text the user reads in the window, against the room it is given:
// captions, buttons, check boxes, group titles, every entry of a list (any
// may be the one shown), table headings and read-only fields.
// A hidden widget placed in fixed pixels is checked too (it shows in
// another state); one a layout places has no size until it shows.
void CutTexts(const QWidget& page, std::vector<Cut>& cuts) {
  for (const QWidget* widget : page.findChildren<QWidget*>()) {
    if (widget->width() == 0) continue;
    if (!widget->isVisibleTo(&page) && widget->parentWidget()->layout() != nullptr) continue;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      if (!label->wordWrap() && label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text())) {
        Check(cuts, label, label->text(), label->contentsRect().width() - 2 * std::max(0, label->margin()));
      }
    } else if (const auto* check = qobject_cast<const QCheckBox*>(widget)) {
      Check(cuts, check, check->text(), ButtonRoom(check, QStyle::SE_CheckBoxContents));
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(widget)) {
      Check(cuts, radio, radio->text(), ButtonRoom(radio, QStyle::SE_RadioButtonContents));
    } else if (const auto* push = qobject_cast<const QPushButton*>(widget)) {
      Check(cuts, push, push->text(), ButtonRoom(push, QStyle::SE_PushButtonContents));
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
      Check(cuts, group, group->title(), group->width() - 12);
    } else if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
      QStyleOptionComboBox option;
      option.initFrom(list);
      const int room =
          list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
      // The compact lists draw a long entry narrower: measured so.
      const bool compact = list->style() == ui::CompactComboStyle();
      for (int i = 0; i < list->count(); ++i) {
        QFont font = list->font();
        if (compact) font.setStretch(ui::ComboTextStretch(font, list->itemText(i), room));
        Check(cuts, list, list->itemText(i), room, QFontMetrics(font).horizontalAdvance(list->itemText(i)) + 2);
      }
    } else if (const auto* entries = qobject_cast<const QListWidget*>(widget)) {
      for (int i = 0; i < entries->count(); ++i) {
        Check(cuts, entries, entries->item(i)->text(), entries->viewport()->width() - 4);
      }
    } else if (const auto* table = qobject_cast<const QTableView*>(widget)) {
      const QHeaderView* header = table->horizontalHeader();
      if (table->model() == nullptr || header->isHidden()) continue;
      for (int column = 0; column < table->model()->columnCount(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const QString heading = table->model()->headerData(column, Qt::Horizontal).toString();
        // What the header's own style asks for its heading (its lines, margins).
        Check(cuts, table, heading, header->sectionSize(column), header->sectionSizeHint(column));
        // and every column in sight, not behind a scroll bar.
        const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
        if (right > table->viewport()->width())
          cuts.push_back({NameOf(table), heading, right, table->viewport()->width()});
      }
    } else if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
      if (field->isReadOnly()) Check(cuts, field, field->text(), field->width() - 8);
    }
  }
}

std::string Describe(const std::vector<Cut>& cuts) {
  std::string text;
  for (const Cut& cut : cuts) {
    text += QStringLiteral("%1 \"%2\": needs %3 px, has %4\n")
                .arg(cut.where, cut.text)
                .arg(cut.needs)
                .arg(cut.has)
                .toStdString();
  }
  return text;
}

class TextFit : public ::testing::TestWithParam<int> {};

// At the window's first size every text fits its widget, on every page, in
// each language.
TEST_P(TextFit, EveryTextFitsItsWidget) {
  hid::sim::SimBus bus;
  testing::TestSettings settings("ShowCharts=1\r\n");
  TFMain window(bus, settings.path());
  window.LangCombo1Change(GetParam() == i18n::kPolish ? 0 : 1);
  // The recording's figures at their longest: hundreds of hours, millions
  // of records, a disk running low.
  const QString records = i18n::CountedText(window.LookupMessage("TXT_N_RECORDS"), 25000000);
  window.TabSheet3->showFigures(
      window.LookupMessage("TXT_REC_FIGURES").arg("312:59:59", records, "999.9 MB"),
      window.LookupMessage("TXT_REC_LOW").arg(window.LookupMessage("TXT_REC_FREE_LEFT").arg("999.9 MB", "312:59:59")),
      true);
  window.show();
  auto* pages = window.findChild<QTabWidget*>("PageControl1");
  std::vector<Cut> cuts;
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    QApplication::processEvents();
    CutTexts(*pages->widget(page), cuts);
  }
  EXPECT_TRUE(cuts.empty()) << Describe(cuts);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TextFit, ::testing::Values(i18n::kPolish, i18n::kEnglish),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == i18n::kPolish ? "Polish" : "English");
                         });

}  // namespace
}  // namespace vestrix::app
