// The batch's views and its report on the real window: the tests overlaid,
// the peaks' statistics, a test's samples and the PDF report.
#include "capture/trace_file.h"
#include "capture/ui/capture_panel.h"
#include "chart/ui/capture_fixture.h"
#include "chart/ui/charts_controls.h"

#include "support/pdf_text.h"
#include "support/qt_pump.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <numeric>

namespace vestrix::chart {
namespace {

using BatchViewsTest = CapturePanelTest;

// Every test from its time before to its time after, counted from its
// start: the sample that rose through the start level is at 0, the one
// before it below the level. A click on a curve chooses its test.
TEST_F(BatchViewsTest, TheOverlayAlignsTheTestsAtTheirStartsAndAClickChoosesOne) {
  startCapturing();
  run(5 * 400 + 10);
  const std::vector<capture::CapturedTest>& tests = page()->capture().tests();
  ASSERT_EQ(tests.size(), 5u);
  capture()->viewList()->setCurrentIndex(1);
  emit capture()->viewChosen(1);  // as the list's activation does
  ASSERT_EQ(page()->view(), ChartView::Overlay);
  EXPECT_TRUE(OverlayOf(page())->isVisible());
  EXPECT_FALSE(PlotOf(page())->isVisible());
  const std::vector<capture::CapturedTrace>& traces = OverlayOf(page())->overlay().traces();
  ASSERT_EQ(traces.size(), 5u);
  for (std::size_t k = 0; k < traces.size(); ++k) {
    SCOPED_TRACE(k);
    const capture::CapturedTrace& t = traces[k];
    EXPECT_EQ(t.number, tests[k].number);
    // The samples of the kept time, every 15 ms: the first within 15 ms of
    // its beginning, the last of its end.
    const std::int64_t from = tests[k].keptFromMs - tests[k].startMs;
    const std::int64_t to = tests[k].keptToMs - tests[k].startMs;
    EXPECT_GE(t.timesMs.front(), from);
    EXPECT_LT(t.timesMs.front(), from + 15);
    EXPECT_LE(t.timesMs.back(), to);
    EXPECT_GT(t.timesMs.back(), to - 15);
    EXPECT_EQ(t.timesMs.size(), static_cast<std::size_t>((t.timesMs.back() - t.timesMs.front()) / 15 + 1));
    const auto zero = std::find(t.timesMs.begin(), t.timesMs.end(), 0);
    ASSERT_NE(zero, t.timesMs.end());
    const std::size_t at = static_cast<std::size_t>(zero - t.timesMs.begin());
    EXPECT_GE(t.values[at], 10.0f);
    EXPECT_LT(t.values[at - 1], 10.0f);
    EXPECT_EQ(*std::max_element(t.values.begin(), t.values.end()), static_cast<float>(tests[k].peak));
  }
  capture::OverlayView* view = OverlayOf(page());
  ASSERT_TRUE(testing::PumpUntil([&] { return view->repaints() > 0; }));
  // The fourth test's peak (720, the highest of the five) where it is drawn.
  const capture::CapturedTest& fourth = tests[3];
  const FigureAxes& axes = view->overlay().axes();
  const QPoint peak(static_cast<int>(std::lround(axes.x((fourth.peakMs - fourth.startMs) / 1000.0))),
                    static_cast<int>(std::lround(axes.y(fourth.peak))));
  QTest::mouseClick(view, Qt::LeftButton, {}, peak);
  EXPECT_EQ(page()->chosenRow(), 3);
  EXPECT_EQ(view->overlay().chosen(), 4);
  // A click far from every curve chooses nothing else.
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(page()->chosenRow(), 3);
  // A row of the table chooses the curve, and the plot stays where it was.
  QTableView* table = capture()->table();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                    table->visualRect(capture()->results()->index(1, 0)).center());
  EXPECT_EQ(view->overlay().chosen(), 2);
  EXPECT_EQ(window->PlayStop, 0);
}

// Samples that end no test change neither view; a test that ends changes
// the one shown, once.
TEST_F(BatchViewsTest, TheViewsRepaintOnlyWhenTheBatchChanged) {
  startCapturing();
  run(3 * 400 + 10);
  for (ChartView v : {ChartView::Overlay, ChartView::Statistics}) {
    SCOPED_TRACE(static_cast<int>(v));
    page()->showView(v);
    const auto repaints = [&] {
      return v == ChartView::Overlay ? OverlayOf(page())->repaints() : StatisticsOf(page())->repaints();
    };
    ASSERT_TRUE(testing::PumpUntil([&] { return repaints() > 0; }));
    QApplication::processEvents();
    const int before = repaints();
    const int renders = OverlayOf(page())->overlay().densityRenders();
    run(100);  // rest, then the ramp of the next test: no test ends
    QApplication::processEvents();
    EXPECT_EQ(repaints(), before);
    ASSERT_EQ(page()->capture().tests().size(), static_cast<std::size_t>(3 + (v == ChartView::Statistics)));
    run(300);  // the test ends
    ASSERT_TRUE(testing::PumpUntil([&] { return repaints() > before; }));
    if (v == ChartView::Overlay) {
      EXPECT_EQ(OverlayOf(page())->overlay().densityRenders(), renders + 1);
    }
  }
  // The statistics: every completed peak counted once.
  const capture::Histogram& h = StatisticsOf(page())->histogram();
  EXPECT_EQ(std::accumulate(h.counts.begin(), h.counts.end(), 0), 5);
}

// A test's samples to a file: the rules, its results line, every sample
// kept; without a chosen test, a word of what to do and no file.
TEST_F(BatchViewsTest, AChosenTestsSamplesGoToAFile) {
  startCapturing();
  run(2 * 400 + 10);
  QTemporaryDir dir;
  bool asked = false;
  page()->exports().chooseSamplesFile = [&] {
    asked = true;
    return dir.filePath("test");
  };
  capture()->samplesButton()->click();
  EXPECT_FALSE(asked);
  EXPECT_EQ(panel(0), message("IDS_CAPTURE_CHOOSE_TEST"));
  page()->showView(ChartView::Overlay);
  page()->chooseTest(1);
  capture()->samplesButton()->click();
  QFile file(dir.filePath("test.csv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  const capture::CapturedTest& t = page()->capture().tests()[1];
  // Every 15 ms from 0.5 s before the start to 0.5 s after the end: the
  // samples' times are kStart + 15 n.
  const auto grid = [](std::int64_t ms, bool up) {
    const std::int64_t n = (ms - kStart) / 15;
    return up && (ms - kStart) % 15 != 0 ? n + 1 : n;
  };
  const qsizetype samples = lines.size() - 6;
  EXPECT_EQ(samples, grid(t.keptToMs, false) - grid(t.keptFromMs, true) + 1);
  EXPECT_TRUE(lines[3].startsWith("2;"));
  const std::int64_t first = kStart + 15 * grid(t.keptFromMs, true) - t.startMs;
  EXPECT_TRUE(lines[5].startsWith(QByteArray::number(first / 1000.0, 'f', 3).replace('.', ',')))
      << lines[5].toStdString();
  EXPECT_EQ(panel(0), message("IDS_CAPTURE_SAMPLES_SAVED").arg(2).arg(dir.filePath("test.csv")));
}

// Report...: the PDF in the window's language, naming the instrument and
// its version as it reports them, with the batch's results. It is drawn
// off the GUI thread: the measurements go on meanwhile.
TEST_F(BatchViewsTest, TheReportNamesTheInstrumentAndHoldsTheResults) {
  startCapturing();
  run(6 * 400 + 10);
  QTemporaryDir dir;
  page()->exports().chooseReportFile = [&] { return dir.filePath("batch"); };
  QSignalSpy written(&page()->exports(), &ChartExports::reportWritten);
  capture()->reportButton()->click();
  const QString path = dir.filePath("batch.pdf");
  EXPECT_EQ(panel(0), message("IDS_REPORT_DRAWING").arg(path));
  // Done only once the event loop hands the drawing back: a second report
  // meanwhile is refused, and says so.
  EXPECT_TRUE(page()->exports().reportBusy());
  EXPECT_FALSE(page()->exports().writeReport(dir.filePath("other.pdf")));
  EXPECT_EQ(panel(0), message("IDS_REPORT_BUSY").arg(path));
  run(10);  // the GUI thread takes measurements while the report is drawn
  ASSERT_TRUE(written.count() > 0 || written.wait(30000));
  EXPECT_EQ(written.takeFirst(), (QVariantList{path, true}));
  EXPECT_EQ(panel(0), message("IDS_REPORT_WRITTEN").arg(path));
  const std::optional<QString> pdf = testing::PdfFileText(path, true);
  if (!pdf) GTEST_SKIP() << "no pdftotext here (poppler-utils)";
  const QString& text = *pdf;
  EXPECT_TRUE(text.contains(QString::fromStdU16String(window->ActiveDevice()->ProductName())));
  EXPECT_TRUE(text.contains(QStringLiteral("1.00")));  // the simulated device's version 0x0100
  EXPECT_TRUE(text.contains(message("TXT_REPORT_TITLE")));
  EXPECT_TRUE(text.contains(QStringLiteral("VESTRIX PC - 1.10")));
  for (int r = 0; r < 6; ++r) EXPECT_TRUE(text.contains(capture()->results()->cellText(r, 3))) << r;
  // A report onto a folder is refused, and says so.
  ASSERT_TRUE(page()->exports().writeReport(dir.path()));
  ASSERT_TRUE(written.wait(30000));
  EXPECT_EQ(written.takeFirst(), (QVariantList{dir.path(), false}));
  EXPECT_EQ(panel(0), message("IDS_CHART_NOT_FILE").arg(dir.path()));
}

}  // namespace
}  // namespace vestrix::chart
