/*
 * Checks the main window as built and run. It covers the frame, pages and status panels right
 * after construction, and where a saved place puts the window. It checks how a language switch
 * changes Qt's own words and the caption, and whether every status text fits its panel. It also
 * covers the play/stop flag, the rule that ends error-box texts, and that an exception in a
 * guarded handler is shown while the program goes on. Each test builds its own TFMain on a
 * simulated bus with a temporary settings file.
 */
#include "app/main_window.h"

#include "app/error_box.h"
#include "app/status_panels.h"
#include "hid/simulated/sim_bus.h"
#include "i18n/translation_table.h"
#include "measure/ui/display_page.h"

#include "support/qt_print.h"
#include "support/test_settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vestrix::app {
namespace {

TEST(MainWindow, FrameAfterFormCreate) {
  hid::sim::SimBus bus;
  testing::TestSettings settings;
  TFMain window(bus, settings.path());
  EXPECT_EQ(window.windowTitle(), "VESTRIX PC - 1.10");
  // Construction sets the global FMain to the new window.
  EXPECT_EQ(FMain, &window);
  EXPECT_EQ(window.size(), QSize(633, 622));
  EXPECT_EQ(window.minimumSize(), QSize(633, 622));  // larger, not smaller
  // A larger maximum lets the window grow and be maximized.
  EXPECT_GT(window.maximumWidth(), 633);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);

  QTabWidget* pages = window.findChild<QTabWidget*>("PageControl1");
  ASSERT_NE(pages, nullptr);
  QStringList visible;
  for (int i = 0; i < pages->count(); ++i) {
    if (pages->isTabVisible(i)) visible << pages->tabText(i);
  }
  EXPECT_EQ(visible, QStringList({"Display", "Data acquisition", "Device configuration", "Program settings"}));
  // Five pages exist though only four show: Charts stays at index 1, hidden when the settings do
  // not ask for it.
  EXPECT_EQ(pages->count(), 5);
  EXPECT_EQ(pages->tabText(1), "Charts");
  EXPECT_EQ(pages->widget(1)->objectName(), "TabSheet2");
  EXPECT_FALSE(pages->isTabVisible(1));
  EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheet1");

  auto* status = window.findChild<StatusPanels*>("StatusBar");
  ASSERT_NE(status, nullptr);
  ASSERT_EQ(status->panelCount(), 2);
  EXPECT_EQ(status->panelWidth(0), 400);
  EXPECT_EQ(status->panelWidth(1), 50);
  EXPECT_EQ(status->panelText(0), "");
  EXPECT_EQ(status->panelText(1), "");
  // The 24-pixel bar sits at the bottom: 622 - 24 = 598.
  EXPECT_EQ(status->geometry(), QRect(0, 598, 633, 24));
  window.show();
  QApplication::processEvents();
  // Before the window shows, the second panel is 50 wide; once shown, it takes the rest, 633 - 400
  // = 233.
  EXPECT_EQ(status->panelWidth(1), 633 - 400);  // the last panel reaches the right edge
  EXPECT_FALSE(window.windowIcon().isNull());
  EXPECT_FALSE(window.windowIcon().pixmap(48).isNull());

  EXPECT_EQ(window.ConfigFilePath, settings.path());
  EXPECT_EQ(window.DeviceConnected, 0);
  EXPECT_EQ(window.PlayStop, 0);
  for (std::uint8_t b : window.CommandBuffer) EXPECT_EQ(b, 0);
  EXPECT_FALSE(window.findChild<QWidget*>("GroupBox12")->isVisibleTo(&window));
  EXPECT_FALSE(window.findChild<QWidget*>("GroupBox2")->isVisibleTo(&window));
  EXPECT_NE(window.findChild<QListWidget*>("ListBox1"), nullptr);
}

// Saved on a screen that is gone (a monitor right of this one, unplugged):
// the window opens on a screen that is there; a place on it is kept.
TEST(MainWindow, APlaceOnAScreenThatIsGoneIsBroughtOntoOneThatIsThere) {
  hid::sim::SimBus bus;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  {
    // The saved left edge lies 2000 pixels past the right of the available screen.
    testing::TestSettings settings("[Screen]\r\nScreenLeft=" + QByteArray::number(screen.right() + 2000) +
                                   "\r\nScreenTop=20\r\n");
    TFMain window(bus, settings.path());
    // Only a strip 24 pixels high at the window's top-left must lie on the screen.
    EXPECT_TRUE(screen.intersects(QRect(window.pos(), QSize(window.width(), 24)))) << window.x() << "," << window.y();
    // Its height kept from the top saved, where the screen is tall enough.
    if (screen.height() >= window.frameGeometry().height() + 20) {
      EXPECT_EQ(window.y(), 20);
    }
  }
  testing::TestSettings kept("[Screen]\r\nScreenLeft=30\r\nScreenTop=40\r\n");
  TFMain window(bus, kept.path());
  // A place that is on the screen is used exactly as saved.
  EXPECT_EQ(window.pos(), QPoint(30, 40));
}

// Qt's own dialogs speak the window's language: its buttons in Polish in
// the Polish window, in English again in the English one.
TEST(MainWindow, QtsOwnWordsFollowTheWindowsLanguage) {
  hid::sim::SimBus bus;
  testing::TestSettings settings;
  TFMain window(bus, settings.path());
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
  // The argument is the language list's index: 0 is Polish and 1 is English, matching kPolish - 1
  // elsewhere.
  window.LangCombo1Change(0);  // Polish
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Anuluj");
  window.LangCombo1Change(1);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

// Every status text fits its panel in both languages: nothing is cut.
TEST(MainWindow, StatusTextsFitTheirPanels) {
  hid::sim::SimBus bus;
  testing::TestSettings settings;
  TFMain window(bus, settings.path());
  const QFontMetrics metrics(window.StatusBar->font());
  for (const i18n::TranslationRow& row : i18n::BuiltinTranslationTable().rows(i18n::kMessageSection)) {
    if (!row.name.startsWith("IDS_")) continue;  // a page's text (TXT_...), not the status bar's
    const bool connectionPanel = row.name == "IDS_1" || row.name == "IDS_2";
    // IDS_1 and IDS_2 go to the connection panel and every other IDS_ text goes to the first. With
    // the window not shown, the connection panel is 50 wide, which leaves 42 pixels.
    const int room = window.StatusBar->panelWidth(connectionPanel ? 1 : 0) - 8;  // frame and indent
    for (int language : {i18n::kPolish, i18n::kEnglish}) {
      // A path in the first place, where a text has one.
      const QString text = QString(row.text(language)).replace("%1", "/dev/hidraw10");
      EXPECT_LE(metrics.horizontalAdvance(text), room) << row.name.toStdString() << ": " << text.toStdString();
    }
  }
}

TEST(MainWindow, PlayStopFlagInverts) {
  hid::sim::SimBus bus;
  testing::TestSettings settings;
  TFMain window(bus, settings.path());
  // Each click inverts the flag; 7 going to 0 shows that any nonzero value counts as set.
  window.BitBtn1Click();
  EXPECT_EQ(window.PlayStop, 1);
  window.BitBtn1Click();
  EXPECT_EQ(window.PlayStop, 0);
  window.PlayStop = 7;
  window.BitBtn1Click();
  EXPECT_EQ(window.PlayStop, 0);
}

struct ErrorBoxCase {
  const char* message;
  const char* shown;
};

// Lets gtest print each case by its message.
void PrintTo(const ErrorBoxCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }

class ErrorBoxRule : public ::testing::TestWithParam<ErrorBoxCase> {};

// A dot is added only when the last character sorts after '.': 'n', '0' and 'ć' get one, while
// '.', '!', '-' and ')' do not. An empty text stays empty.
TEST_P(ErrorBoxRule, DotAppendedAfterCharactersThatSortAfterDot) {
  EXPECT_EQ(ErrorBoxText(QString::fromUtf8(GetParam().message)), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorBoxRule,
                         ::testing::Values(ErrorBoxCase{"Device cannot be opened", "Device cannot be opened."},
                                           ErrorBoxCase{"Done.", "Done."},
                                           ErrorBoxCase{"Value must be within [1..2]!", "Value must be within [1..2]!"},
                                           ErrorBoxCase{"ends in -", "ends in -"},
                                           ErrorBoxCase{"ends in 0", "ends in 0."},
                                           ErrorBoxCase{"ends in )", "ends in )"}, ErrorBoxCase{"zażółć", "zażółć."},
                                           ErrorBoxCase{"", ""}));

// An exception escaping an event handler of the running window is shown in
// the error box, and the next event is handled as usual.
TEST(MainWindow, UncaughtErrorShowsBoxAndProgramGoesOn) {
  QString title;
  QStringList shown;
  // The presenter records the title and text instead of showing a box; the previous presenter is
  // put back after the loop.
  const ErrorBoxPresenter previous = SetErrorBoxPresenter([&](const QString& t, const QString& text) {
    title = t;
    shown << text;
  });
  hid::sim::SimBus bus;
  testing::TestSettings settings;
  TFMain window(bus, settings.path());
  window.show();
  auto* button = new QPushButton(&window);
  // Guarded wraps the handler so its exception reaches the presenter instead of leaving the event
  // loop.
  QObject::connect(button, &QPushButton::clicked,
                   Guarded([] { throw std::runtime_error("Device cannot be identified"); }));
  bool nextEventRan = false;
  // In order: the failing click at 0 ms, a marker event at 5 ms, and closing at 10 ms.
  QTimer::singleShot(0, &window, [&] { button->click(); });
  QTimer::singleShot(5, &window, [&] { nextEventRan = true; });
  QTimer::singleShot(10, &window, [&] { window.close(); });
  QTimer::singleShot(2000, &window, [] { QCoreApplication::exit(1); });  // safety net
  // exec returns 0 only when closing the window ends the loop; the 2000 ms timer would make it
  // return 1.
  EXPECT_EQ(QCoreApplication::exec(), 0);
  SetErrorBoxPresenter(previous);

  EXPECT_EQ(title, "VESTRIX PC");
  // The shown text gained a dot by the ErrorBoxText rule.
  EXPECT_EQ(shown, QStringList{"Device cannot be identified."});
  EXPECT_TRUE(nextEventRan);
}

TEST(CaptionNote, StaysInEveryLanguage) {
  hid::sim::SimBus bus;
  testing::TestSettings settings;
  TFMain window(bus, settings.path());
  window.setCaptionNote(" (simulated instrument)");
  EXPECT_EQ(window.windowTitle(), "VESTRIX PC - 1.10 (simulated instrument)");
  window.LangCombo1Change(0);
  // The Polish caption has no version, yet the note set earlier stays.
  EXPECT_EQ(window.windowTitle(), "VESTRIX PC (simulated instrument)");
}

}  // namespace
}  // namespace vestrix::app
