// The language switch on the real window, offscreen.
#include "i18n/comma_text.h"
#include "i18n/language_combo.h"
#include "i18n/translation_table.h"
#include "measure/ui/display_page.h"
#include "protocol/codecs.h"

#include "support/samples.h"
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace vestrix::i18n {
namespace {

// Helpers for the language tests: everything() takes a snapshot of the window, pick() switches the
// language by its number counted from 1, and caption() reads one control's text by object name.
class Languages : public testing::WindowFixture {
 protected:
  // Every text, list, selection and font of the window, by control name.
  QStringList everything() const {
    // The title comes first, so a test can read it or replace it through front().
    QStringList all{window->windowTitle()};
    // Tab captions belong to PageControl1, not to the pages, so they are read from the tab widget.
    for (int i = 0; i < window->PageControl1->count(); ++i) all << window->PageControl1->tabText(i);
    for (QWidget* w : window->findChildren<QWidget*>()) {
      const QString name = w->objectName();
      // Unnamed widgets are skipped, so every entry starts with an object name and the control can
      // be told apart in a failing comparison.
      if (name.isEmpty()) continue;
      // The font family is part of each entry, so a language's change of font counts as a
      // difference.
      QString entry = name + "|" + w->font().family();
      if (auto* l = qobject_cast<QLabel*>(w)) entry += "|" + l->text();
      if (auto* b = qobject_cast<QAbstractButton*>(w)) entry += "|" + b->text();
      if (auto* g = qobject_cast<QGroupBox*>(w)) entry += "|" + g->title();
      if (auto* e = qobject_cast<QLineEdit*>(w)) entry += "|" + e->text();
      // A combo box adds its whole list as comma text and its current index, so both a translated
      // list and a lost selection show up.
      if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
        entry += "|" + ToCommaText(items) + "|" + QString::number(c->currentIndex());
      }
      all << entry;
    }
    return all;
  }
  void pick(int language) {
    // Index = language - 1: pick(1) selects index 0 (Polski) and pick(2) selects index 1
    // (English).
    window->LangCombo1->setCurrentIndex(language - 1);
    // The change handler is also called directly, so it runs even when the index is already the
    // one set, as in PickingTheActiveLanguageChangesNothing.
    window->LangCombo1Change(language - 1);
  }
  QString caption(const char* name) const {
    QWidget* w = window->findChild<QWidget*>(name);
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    // A widget that is no label, button or group box is looked up as a page of PageControl1 and
    // its tab text is returned; a widget that is not a page gives index -1.
    return window->PageControl1->tabText(window->PageControl1->indexOf(w));
  }
};

TEST_F(Languages, EnglishPolishEnglishRestoresEverything) {
  start();
  auto* unit = window->findChild<QComboBox*>("BoxTensUnit");
  // The unit is chosen before the first snapshot, so the selection is part of what must come back
  // after the round trip.
  unit->setCurrentIndex(2);  // "N"
  const QStringList english = everything();
  pick(1);
  const QStringList polish = everything();
  // The two snapshots must differ, or the round trip would prove nothing.
  EXPECT_NE(polish, english);
  // The unit keeps its place in the list through the switch, so its text stays "N" in Polish.
  EXPECT_EQ(unit->currentText(), "N");
  pick(2);
  QStringList back = everything();
  // The caption lost its suffix on the switch; all else is as it was.
  EXPECT_EQ(back.front(), "VESTRIX PC");
  // Only the title is patched back; every other entry must match the English snapshot exactly.
  back.front() = english.front();
  EXPECT_EQ(back, english);
}

TEST_F(Languages, PolishCaptionsListsAndFonts) {
  start();
  pick(1);
  const TranslationTable& table = BuiltinTranslationTable();
  int checked = 0;
  // Every Captions row is checked that names an existing child, has a Polish text, and is not the
  // TFMain row.
  for (const TranslationRow& row : table.rows(kCaptionsSection)) {
    QWidget* target = window->findChild<QWidget*>(row.name);
    if (target == nullptr || row.text(1).isEmpty() || row.name == "TFMain") continue;
    // Column 1 of a row is the text expected after pick(1).
    EXPECT_EQ(caption(row.name.toLatin1().constData()), row.text(1)) << row.name.toStdString();
    ++checked;
  }
  // The lower bound keeps the skips at 82 from silently emptying the check.
  EXPECT_GE(checked, 60);
  EXPECT_EQ(caption("Label13"), "Przekaźnik 2");
  EXPECT_EQ(caption("Label12"), "Przekaźnik 1");
  // Switching to Polish changes the status bar font, and going back at 98 restores Tahoma.
  EXPECT_EQ(window->StatusBar->font().family(), "Segoe UI");
  EXPECT_EQ(window->windowTitle(), "VESTRIX PC");
  auto* trigger = window->findChild<QComboBox*>("BoxTrigerSource");
  EXPECT_EQ(trigger->itemText(1), "Impuls + (IN 1)");
  // English fields that are empty leave the Polish texts.
  pick(2);
  EXPECT_EQ(caption("Label47"), "- save to device");
  EXPECT_EQ(caption("Label51"), "- read from device");
  EXPECT_EQ(caption("Label52"), "Help:");
  EXPECT_EQ(window->StatusBar->font().family(), "Tahoma");
}

TEST_F(Languages, ASelectionKeepsItsPosition) {
  start();
  pick(1);
  auto* unit = window->findChild<QComboBox*>("BoxTensUnit");
  // Index 4 reads "Funt" in Polish and "Pound" after the switch to English, so the selection
  // follows its position, not its text.
  unit->setCurrentIndex(4);
  EXPECT_EQ(unit->currentText(), "Funt");
  pick(2);
  EXPECT_EQ(unit->currentText(), "Pound");
}

TEST_F(Languages, PolishBlanksTheDisplayUntilTheNextMeasurement) {
  plugInstrument();
  start();
  // Waits until a first measurement has replaced the placeholder dashes in the force field.
  ASSERT_TRUE(testing::PumpUntil([&] { return window->TabSheet1->tensField()->text() != "-------------"; }));
  // With the device's report handler emptied, the fields stay blank after the switch until a
  // report is handed in at 120.
  window->ActiveDevice()->setReportHandler({});
  pick(1);
  EXPECT_EQ(window->TabSheet1->tensField()->text(), "-------------");
  EXPECT_EQ(window->TabSheet1->dateField()->text(), "-------------");
  const auto m = protocol::EncodeMeasurement(testing::ScriptedSample());
  // An encoded scripted sample is given straight to the window, and its force of 12.5 shows as
  // "12.5000".
  window->HandleDeviceReport(*window->ActiveDevice(), 1, m.data(), static_cast<std::uint16_t>(m.size()));
  EXPECT_EQ(window->TabSheet1->tensField()->text(), "12.5000");
}

TEST_F(Languages, PickingTheActiveLanguageChangesNothing) {
  start();
  const QStringList before = everything();
  pick(2);
  EXPECT_EQ(everything(), before);
  // No switch took place, so the title still carries its " - 1.10" suffix; compare the bare title
  // after a real switch at 70.
  EXPECT_EQ(window->windowTitle(), "VESTRIX PC - 1.10");
}

TEST_F(Languages, TheSelectorShowsBothFlagsAndNames) {
  start();
  EXPECT_EQ(window->LangCombo1->count(), 2);
  EXPECT_EQ(window->LangCombo1->itemText(0), "Polski");
  EXPECT_EQ(window->LangCombo1->itemText(1), "English");
  // value(0) is the first available size, or an empty QSize if the icon has none, so a missing
  // flag fails the comparison instead of crashing.
  EXPECT_EQ(window->LangCombo1->itemIcon(0).availableSizes().value(0), QSize(18, 12));
  EXPECT_EQ(window->LangCombo1->itemIcon(1).availableSizes().value(0), QSize(19, 12));
  EXPECT_EQ(window->LangCombo1->languageFont(0), "Tahoma");
}

TEST(CommaText, RoundTrips) {
  const QStringList entries = {"Ciągły", "Impuls + (IN 1)", "a,b", "say \"x\"", ""};
  // Entries with a space, comma or quote, and the empty one, are quoted, with inner quotes
  // doubled; "Ciągły" needs no quotes.
  EXPECT_EQ(ToCommaText(entries), "Ciągły,\"Impuls + (IN 1)\",\"a,b\",\"say \"\"x\"\"\",\"\"");
  EXPECT_EQ(FromCommaText(ToCommaText(entries)), entries);
  EXPECT_EQ(FromCommaText("1,2,3"), QStringList({"1", "2", "3"}));
  // Empty text reads as no entries at all, while a list holding one empty entry is written as "".
  EXPECT_TRUE(FromCommaText("").isEmpty());
}

TEST(TranslationTableData, SectionsAndRowCounts) {
  const TranslationTable& t = BuiltinTranslationTable();
  EXPECT_EQ(t.sectionNames(), QStringList({"Captions", "Hints", "DisplayLabels", "Fonts", "MultiLines", "DlgsCaptions",
                                           "Strings", "OtherStrings", "Locales", "Collections", "CharSets"}));
  // The window's 74 captions, then the 13 of the Charts page and the box
  // that shows it, the 17 of its test capture, its batches and methods, the
  // sharing box and the configuration page's audit log, verification,
  // read-all and save buttons.
  EXPECT_EQ(t.rows(kCaptionsSection).size(), 74u + 13u + 17u + 1u + 4u);
  // Index 73 is the last of the window's own 74 captions.
  EXPECT_EQ(t.rows(kCaptionsSection)[73].name, "Label52");
  EXPECT_EQ(t.rows(kFontsSection).size(), 11u);
  EXPECT_EQ(t.rows(kMultiLinesSection).size(), 14u + 3u);  // and the Charts page's span, direction and unit lists
  EXPECT_EQ(t.rows(kDialogCaptionsSection).size(), 15u);
  EXPECT_EQ(t.rows(kOtherStringsSection).size(), 25u);
  EXPECT_EQ(t.rows(kCollectionsSection).size(), 4u);
  EXPECT_EQ(t.rows(kCharSetsSection).size(), 11u);
  // Every list has the same number of entries in both languages.
  for (const TranslationRow& row : t.rows(kMultiLinesSection)) {
    // Rows with no English text are skipped, because such a list is the same in both languages.
    if (row.text(2).isEmpty()) continue;
    EXPECT_EQ(FromCommaText(row.text(1)).size(), FromCommaText(row.text(2)).size()) << row.name.toStdString();
  }
}

// The list rows, made from the lists' one source, read as the table gives
// them: rows in order, an English field only where English differs.
TEST(TranslationTableData, ListRowsAsTheTableGivesThem) {
  const TranslationTable& t = BuiltinTranslationTable();
  QStringList names;
  for (const TranslationRow& row : t.rows(kMultiLinesSection)) names << row.name;
  EXPECT_EQ(names, QStringList({"BoxTensPoint.Items", "BoxAdcPoint.Items", "BoxEncPoint.Items", "BoxTensUnit.Items",
                                "BoxTensFilter.Items", "BoxModbusBr.Items", "BoxModbusAdr.Items", "BoxMemory.Items",
                                "BoxEncReset.Items", "BoxTrigerSource.Items", "BoxSampleTime.Items", "BoxPk1.Items",
                                "BoxPk2.Items", "DataTime.Items", "ChartSpan.Items", "CaptureDirection.Items",
                                "CaptureUnit.Items"}));
  QString numbers;
  // numbers is ",1,...,39", so the filter list is its quoted first entry followed by 1 to 39, 40
  // entries in all.
  for (int i = 1; i <= 39; ++i) numbers += QStringLiteral(",%1").arg(i);
  const TranslationRow* filter = t.findRow(kMultiLinesSection, "BoxTensFilter.Items");
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->text(kPolish), "\"Brak filtracji\"" + numbers);
  EXPECT_EQ(filter->text(kEnglish), "\"No filtering\"" + numbers);
  const TranslationRow* address = t.findRow(kMultiLinesSection, "BoxModbusAdr.Items");
  ASSERT_NE(address, nullptr);
  // Only the count and the last entry are checked: 247 entries ending in "247".
  EXPECT_EQ(FromCommaText(address->text(kPolish)).size(), 247);
  EXPECT_EQ(FromCommaText(address->text(kPolish)).back(), "247");
  EXPECT_TRUE(address->text(kEnglish).isEmpty());
  EXPECT_EQ(t.findRow(kMultiLinesSection, "BoxTrigerSource.Items")->text(kPolish),
            QString::fromUtf8("Ciągły,\"Impuls + (IN 1)\",\"Poziom + (IN 1)\",Tensometr,Enkoder,\"Wejście 0-10V\""));
  EXPECT_EQ(t.findRow(kMultiLinesSection, "BoxPk1.Items")->text(kEnglish), "Tensometric,Counter,Analog");
  // OtherStrings rows are compared as raw per-language texts, Polish first and English second; an
  // empty English text is kept as "".
  EXPECT_EQ(t.findRow(kOtherStringsSection, "BoxTensFilter.Text")->texts,
            QStringList({"Brak filtracji", "No filtering"}));
  EXPECT_EQ(t.findRow(kOtherStringsSection, "BoxTensUnit.Text")->texts, QStringList({"g", ""}));
  EXPECT_EQ(t.findRow(kOtherStringsSection, "DataTime.Text")->texts, QStringList({"20 [ms]", ""}));
}

}  // namespace
}  // namespace vestrix::i18n
