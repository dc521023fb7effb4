// Renders every visible page of the main window to PNG files, offscreen:
//   vestrix-screenshots DIR
#include "app/main_window.h"
#include "chart/ui/charts_page.h"
#include "hid/simulated/sim_bus.h"
#include "i18n/language_combo.h"
#include "options/command_line.h"
#include "simulated_instrument/demo_bus.h"
#include "simulated_instrument/instrument_model.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <string>
#include <utility>

namespace hid = vestrix::hid;

namespace {

// What the screen shows where a platform draws on one (fonts as that
// system renders them on screen); the widget's own rendering offscreen.
QPixmap Picture(QWidget& window) {
  if (QGuiApplication::platformName().startsWith(QLatin1String("offscreen"))) return window.grab();
  QApplication::processEvents();
  return window.screen()->grabWindow(window.winId());
}

}  // namespace

int main(int argc, char** argv) {
  const vestrix::options::ProgramInfo info{"vestrix-screenshots",
                                           "Renders every visible page of the main window, in English and in Polish, "
                                           "to PNG files in DIR,\nwithout a display.",
                                           "",
                                           {{"--platform NAME",
                                             "draw on this Qt platform instead (\"windows\": as Windows\n"
                                             "draws the window on its screen)"}},
                                           "DIR"};
  const vestrix::options::Parsed parsed = vestrix::options::ParseCommandLine(argc, argv, info);
  if (parsed.exitCode) return *parsed.exitCode;
  if (parsed.operands.size() != 1) {
    std::fprintf(stderr, "usage: vestrix-screenshots [--help] [--version] [--platform NAME] DIR\n");
    return 2;
  }
  // An option, not QT_QPA_PLATFORM: wine does not hand QT_ variables on.
  std::string qpa = parsed.value("--platform").value_or("offscreen");
  // Offscreen, a full-HD screen of its own, so that the window can be shown
  // maximised as on a desk.
  QTemporaryDir screens;
  if (qpa == "offscreen") {
    QFile config(screens.filePath(QStringLiteral("screens.json")));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                     R"( "logicalDpi": 96, "dpr": 1}]})") < 0) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(config.fileName()));
      return 1;
    }
    qpa += ":configfile=" + config.fileName().toStdString();
  }
  qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(qpa));
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  vestrix::ui::LoadApplicationFonts();
  const QDir dir(QString::fromStdString(parsed.operands.front()));
  QDir().mkpath(dir.path());

  // Settings of its own (English first, no recording), against the
  // simulated instrument, so that the pages show live values.
  QTemporaryDir settings;
  QFile ini(settings.filePath(QStringLiteral("config.ini")));
  if (ini.open(QIODevice::WriteOnly)) ini.write("[Options]\r\nLanguage=2\r\nAutoSave=0\r\nShowCharts=1\r\n");
  ini.close();
  const auto platform = vestrix::sim::MakeDemoBus();
  vestrix::app::TFMain window(*platform, ini.fileName());
  window.show();
  QTabWidget* pages = window.PageControl1;
  int written = 0;
  for (const auto& [language, suffix] : {std::pair{2, "en"}, std::pair{1, "pl"}}) {
    window.Translator1->setActiveLanguage(language);
    window.LangCombo1->setCurrentIndex(language - 1);
    QEventLoop wait;
    QTimer::singleShot(1000, &wait, &QEventLoop::quit);
    wait.exec();
    for (int i = 0; i < pages->count(); ++i) {
      if (!pages->isTabVisible(i)) continue;
      pages->setCurrentIndex(i);
      QApplication::processEvents();
      const QString file =
          dir.filePath(QStringLiteral("%1_%2_%3.png").arg(i + 1).arg(pages->widget(i)->objectName(), suffix));
      if (!Picture(window).save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
      }
      std::printf("%s\n", qPrintable(file));
      ++written;
    }
    // The Charts page stopped, with the readout where the pointer rests.
    pages->setCurrentWidget(window.TabSheet2);
    window.BitBtn1Click();
    auto* plot = window.TabSheet2->findChild<vestrix::chart::PlotView*>(QStringLiteral("Chart1"));
    const QPointF at(plot->plotRect().left() + plot->plotRect().width() * 0.6, plot->plotRect().center().y());
    QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    QApplication::processEvents();
    const QString stopped = dir.filePath(QStringLiteral("2_TabSheet2_stopped_%1.png").arg(suffix));
    if (!Picture(window).save(stopped)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(stopped));
      return 1;
    }
    std::printf("%s\n", qPrintable(stopped));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(plot, &leave);
    window.BitBtn1Click();
  }
  // A batch of captured pull tests, one of them chosen: a window of its own
  // without an instrument, fed the simulated tests' samples directly.
  QFile testsIni(settings.filePath(QStringLiteral("tests.ini")));
  if (testsIni.open(QIODevice::WriteOnly)) {
    testsIni.write(
        "[Options]\r\nLanguage=2\r\nAutoSave=0\r\nShowCharts=1\r\nCaptureArmed=1\r\nCaptureLower=500\r\n"
        "CaptureUpper=800\r\nCaptureBreak=50\r\nChartSpan=1\r\n");
  }
  testsIni.close();
  hid::sim::SimBus empty;
  vestrix::app::TFMain tests(empty, testsIni.fileName());
  tests.show();
  tests.PageControl1->setCurrentWidget(tests.TabSheet2);
  vestrix::sim::InstrumentModel model;
  model.setSignal(vestrix::sim::Signal::Tests);
  double seconds = 0;
  model.setSignalTime([&] { return seconds; });
  for (int i = 0; i < 4400; ++i) {
    seconds = i * 0.015;
    tests.TabSheet2->addMeasurement(model.measure(), 1000000 + i * 15);
  }
  tests.TabSheet2->showTest(4);
  const auto save = [&](QWidget& shown, const QString& name) {
    const QString file = dir.filePath(name);
    if (!Picture(shown).save(file)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
  };
  for (const auto& [language, suffix] : {std::pair{2, "en"}, std::pair{1, "pl"}}) {
    tests.Translator1->setActiveLanguage(language);
    vestrix::chart::ChartsPage* page = tests.TabSheet2;
    page->showView(vestrix::chart::ChartView::Time);
    page->showTest(4);
    QApplication::processEvents();
    if (!save(tests, QStringLiteral("2_TabSheet2_tests_%1.png").arg(suffix))) return 1;
    // The same maximised: the plot and the batch's table take the room.
    tests.showMaximized();
    QApplication::processEvents();
    if (!tests.isMaximized()) {
      std::fprintf(stderr, "the window was not maximised on this platform\n");
      return 1;
    }
    if (!save(tests, QStringLiteral("2_TabSheet2_tests_maximised_%1.png").arg(suffix))) return 1;
    tests.showNormal();
    tests.resize(vestrix::app::TFMain::kClientWidth, vestrix::app::TFMain::kClientHeight);
    QApplication::processEvents();
    // The batch's views, the fifth test chosen on the overlay.
    page->showView(vestrix::chart::ChartView::Overlay);
    page->chooseTest(4);
    QApplication::processEvents();
    if (!save(tests, QStringLiteral("2_TabSheet2_overlay_%1.png").arg(suffix))) return 1;
    page->showView(vestrix::chart::ChartView::Statistics);
    QApplication::processEvents();
    if (!save(tests, QStringLiteral("2_TabSheet2_statistics_%1.png").arg(suffix))) return 1;
  }
  // The report, as Report... writes it (scripts/screenshots renders its first
  // page); after the pictures, whose status bar would say it in the other language.
  for (const auto& [language, suffix] : {std::pair{2, "en"}, std::pair{1, "pl"}}) {
    tests.Translator1->setActiveLanguage(language);
    vestrix::chart::ChartsPage* page = tests.TabSheet2;
    const QString report = dir.filePath(QStringLiteral("report_%1.pdf").arg(suffix));
    if (!page->exports().writeReport(report)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(report));
      return 1;
    }
    std::printf("%s\n", qPrintable(report));
    while (page->exports().reportBusy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return written > 0 ? 0 : 1;
}
