#include "app/main_window.h"
#include "hid/simulated/sim_bus.h"

#include "support/qt_print.h"
#include "support/test_settings.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace vestrix::app {
namespace {

QRect GeometryOf(const TFMain& window, const char* name) {
  const auto* widget = window.findChild<QWidget*>(QString::fromLatin1(name));
  return widget != nullptr ? widget->geometry() : QRect();
}

QByteArray FileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Laid out as it always was at the first size; larger, what holds data takes
// the room and the buttons on the right keep to the edge.
TEST(WindowSize, ALargerWindowGoesToWhatHoldsData) {
  hid::sim::SimBus bus;
  testing::TestSettings settings("ShowCharts=1\r\n");
  TFMain window(bus, settings.path());
  auto* pages = window.findChild<QTabWidget*>("PageControl1");
  window.show();
  QApplication::processEvents();
  struct Place {
    const char* name;
    QRect first;
  };
  const Place places[] = {
      {"Chart1", QRect(0, 60, 615, 250)},        {"CapturePanel", QRect(0, 312, 615, 252)},
      {"ChartSaveImage", QRect(514, 4, 97, 24)}, {"ChartSpan", QRect(140, 6, 96, 21)},
      {"DataTable", QRect(3, 117, 584, 422)},
  };
  const auto look = [&](int page) {
    pages->setCurrentIndex(page);
    QApplication::processEvents();
    EXPECT_EQ(pages->currentWidget()->size(), window.size() - QSize(10, 51));
  };
  look(1);
  look(2);
  for (const Place& place : places) EXPECT_EQ(GeometryOf(window, place.name), place.first) << place.name;

  window.resize(633 + 400, 622 + 300);
  look(1);
  look(2);
  EXPECT_EQ(GeometryOf(window, "Chart1"), QRect(0, 60, 1015, 250 + 180));
  EXPECT_EQ(GeometryOf(window, "ChartOverlay"), QRect(0, 60, 1015, 250 + 180));
  EXPECT_EQ(GeometryOf(window, "CapturePanel"), QRect(0, 312 + 180, 1015, 252 + 120));
  EXPECT_EQ(GeometryOf(window, "ChartSaveImage"), QRect(914, 4, 97, 24));
  EXPECT_EQ(GeometryOf(window, "ChartSpan"), QRect(140, 6, 96, 21));
  EXPECT_EQ(GeometryOf(window, "DataTable"), QRect(3, 117, 984, 722));
  EXPECT_EQ(GeometryOf(window, "StatusBar"), QRect(0, 922 - 24, 1033, 24));

  // Back to the first size: the first layout again.
  window.resize(633, 622);
  look(1);
  look(2);
  for (const Place& place : places) EXPECT_EQ(GeometryOf(window, place.name), place.first) << place.name;
}

// Untouched, the window writes the settings file it always wrote; resized or
// maximised, it opens as it was left.
TEST(WindowSize, SizeAndMaximisedAreKept) {
  hid::sim::SimBus bus;
  testing::TestSettings settings;
  QSize room;  // the most the screen holds (a platform's screen may be small)
  {
    TFMain window(bus, settings.path());
    window.show();
    room =
        QGuiApplication::primaryScreen()->availableGeometry().size() - (window.frameGeometry().size() - window.size());
    window.close();
  }
  EXPECT_FALSE(FileText(settings.path()).contains("ScreenWidth"));
  EXPECT_FALSE(FileText(settings.path()).contains("ScreenMaximized"));
  const QSize wanted = QSize(700, 650).boundedTo(room).expandedTo(QSize(633, 622));
  ASSERT_NE(wanted.width(), 633) << "a screen too narrow to resize on";
  {
    TFMain window(bus, settings.path());
    window.resize(wanted);
    window.show();
    window.close();
  }
  {
    TFMain window(bus, settings.path());
    EXPECT_EQ(window.size(), wanted);
    EXPECT_FALSE(window.isMaximized());
    window.show();
    window.showMaximized();
    QApplication::processEvents();
    window.close();
  }
  const QByteArray text = FileText(settings.path());
  EXPECT_TRUE(text.contains("ScreenMaximized=1")) << text.toStdString();
  EXPECT_TRUE(text.contains("ScreenWidth=" + QByteArray::number(wanted.width()))) << text.toStdString();
  TFMain window(bus, settings.path());
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(window.isMaximized());
}

// Saved on a larger screen than there is now: it fits the one it opens on.
TEST(WindowSize, ASizeLargerThanTheScreenIsMadeToFit) {
  hid::sim::SimBus bus;
  testing::TestSettings settings(
      "[Screen]\r\nScreenLeft=0\r\nScreenTop=0\r\nScreenWidth=30000\r\nScreenHeight=20000\r\n");
  TFMain window(bus, settings.path());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(window.frameGeometry().width(), std::max(screen.width(), 633));
  EXPECT_LE(window.frameGeometry().height(), std::max(screen.height(), 622));
  EXPECT_GE(window.width(), 633);
  EXPECT_GE(window.height(), 622);
}

}  // namespace
}  // namespace vestrix::app
