// Sequences of clicks that once gave a lab a wrong verdict or lost its
// tests, on the real window with the demo's pull tests: rules changed while
// armed, limits typed across each other, limits changed in the middle of a
// batch, a test that never ends.
#include "chart/ui/capture_fixture.h"
#include "chart/ui/charts_controls.h"
#include "chart/ui/charts_page.h"
#include "clock/local_clock.h"
#include "i18n/counted_text.h"
#include "simulated_instrument/instrument_model.h"
#include "ui/number_edit.h"

#include "support/window_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace vestrix::chart {
namespace {

class CaptureTrustTest : public CapturePanelTest {
 protected:
  // A box typed into and left, as the user does.
  void type(capture::CapturePanel::Field field, const QString& text) {
    ui::NumberEdit* box = capture()->box(field);
    box->setText(text);
    emit box->editingFinished();
  }
  void direction(int index) { capture()->directionList()->setCurrentIndex(index); }
  // The demo's k-th test (from 0), as the capture must have it.
  void expectDemoTest(const capture::CapturedTest& t, std::size_t k) {
    EXPECT_EQ(t.peak, sim::InstrumentModel::kTestPeaks[k]) << k;
    EXPECT_EQ(t.end, capture::EndReason::Break) << k;
    EXPECT_LT(t.durationSeconds(), 3.1) << k;
  }
};

// Armed, tension 10/5: switched to compression, -10 and -5 typed, back to
// tension, 10 and 5 typed, with samples coming in between. No test is made
// up on the way, and the next demo test is captured as it is.
TEST_F(CaptureTrustTest, TheDirectionSwitchedAndBackMakesUpNoTestAndLosesNone) {
  startCapturing();
  run(40);  // at rest
  direction(1);
  run(10);
  type(capture::CapturePanel::Start, "-10");
  run(10);
  type(capture::CapturePanel::End, "-5");
  run(10);
  direction(0);
  run(10);
  type(capture::CapturePanel::Start, "10");
  run(10);
  type(capture::CapturePanel::End, "5");
  EXPECT_FALSE(capture()->box(capture::CapturePanel::Start)->invalid());
  EXPECT_FALSE(capture()->box(capture::CapturePanel::End)->invalid());
  EXPECT_TRUE(page()->capture().tests().empty());
  EXPECT_FALSE(page()->capture().inTest());
  run(3 * 400 - 90 + 10);  // to the end of the third demo test
  const std::vector<capture::CapturedTest>& tests = page()->capture().tests();
  ASSERT_EQ(tests.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) expectDemoTest(tests[k], k);
  EXPECT_EQ(page()->capture().batch().failed, 0);
  EXPECT_EQ(page()->capture().ruleSets().size(), 1u);
}

// The direction switched in the middle of a pull: the pull ends there, as
// interrupted and unjudged; the tests after it are taken whole.
TEST_F(CaptureTrustTest, TheDirectionSwitchedDuringATestEndsIt) {
  startCapturing();
  run(200);  // into the first ramp
  ASSERT_TRUE(page()->capture().inTest());
  direction(1);
  ASSERT_EQ(page()->capture().tests().size(), 1u);
  EXPECT_EQ(page()->capture().tests()[0].end, capture::EndReason::Interrupted);
  EXPECT_EQ(capture()->results()->cellText(0, capture::CaptureResultsModel::kEndColumn), "interrupted");
  direction(0);
  run(2 * 400 + 150);  // to the end of the third
  ASSERT_EQ(page()->capture().tests().size(), 3u);
  expectDemoTest(page()->capture().tests()[1], 1);
  expectDemoTest(page()->capture().tests()[2], 2);
}

// Limits 500/800, lower 900 typed: never in effect. The box typed into is
// marked, 500/800 judge the tests and the export says so.
TEST_F(CaptureTrustTest, ALowerLimitTypedAboveTheUpperIsNeverInEffect) {
  startCapturing();
  type(capture::CapturePanel::Lower, "900");
  EXPECT_TRUE(capture()->box(capture::CapturePanel::Lower)->invalid());
  EXPECT_FALSE(capture()->box(capture::CapturePanel::Upper)->invalid());
  EXPECT_EQ(page()->capture().settings().lowerLimit, 500);
  EXPECT_EQ(page()->capture().settings().upperLimit, 800);
  run(2 * 400 + 10);
  ASSERT_EQ(page()->capture().tests().size(), 2u);
  EXPECT_EQ(page()->capture().batch().passed, 2);  // 612 and 655 within 500 to 800
  QTemporaryDir dir;
  ASSERT_TRUE(page()->exports().exportResults(dir.filePath("r.csv")));
  QFile file(dir.filePath("r.csv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().split('\n').value(1),
            "tension;10,0000;5,0000;50,00;0,000;0,500;0,500;500,0000;800,0000;;\r");
}

// A live batch at 500/800, then the upper limit set to 700: each test
// keeps the limits it was judged by, the export lists both sets with their
// tests and gives Cp and Cpk for each.
TEST_F(CaptureTrustTest, TwoRuleSetsInOneExport) {
  startCapturing();
  run(3 * 400 + 10);  // 612, 655, 590 under 500/800
  type(capture::CapturePanel::Upper, "700");
  run(2 * 400);  // 720 and 480 under 500/700
  const std::vector<capture::CapturedTest>& tests = page()->capture().tests();
  ASSERT_EQ(tests.size(), 5u);
  EXPECT_EQ(tests[3].verdict, capture::Verdict::Fail);  // 720 above 700
  EXPECT_TRUE(capture()->batchLabel()->text().contains(QStringLiteral("2 sets")))
      << capture()->batchLabel()->text().toStdString();
  QTemporaryDir dir;
  ASSERT_TRUE(page()->exports().exportResults(dir.filePath("r.csv")));
  QFile file(dir.filePath("r.csv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  // Rules 2, header 1, three tests, batch 2; rules 2, header 1, two tests,
  // batch 2; all the tests 2; and the empty tail.
  ASSERT_EQ(lines.size(), 18) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[1].endsWith(";500,0000;800,0000;;\r")) << lines[1].toStdString();
  for (int i = 3; i < 6; ++i) EXPECT_TRUE(lines[i].contains(";PASS;")) << lines[i].toStdString();
  EXPECT_TRUE(lines[7].startsWith("3;3;0;0;")) << lines[7].toStdString();
  EXPECT_TRUE(lines[9].endsWith(";500,0000;700,0000;;\r")) << lines[9].toStdString();
  EXPECT_TRUE(lines[11].startsWith("4;") && lines[11].contains(";720,0000;") && lines[11].contains(";FAIL;"))
      << lines[11].toStdString();
  EXPECT_TRUE(lines[14].startsWith("2;0;2;0;")) << lines[14].toStdString();  // 480 is below 500 too
  EXPECT_TRUE(lines[15].startsWith("All tests;")) << lines[15].toStdString();
  EXPECT_TRUE(lines[16].startsWith("5;3;2;0;")) << lines[16].toStdString();
}

// A test under way is shown with its start and samples; one that outlasts
// ten times the longest test of the batch is flagged.
TEST_F(CaptureTrustTest, ATestUnderWayIsShownAndAnEndlessOneFlagged) {
  startCapturing();
  run(2 * 400 + 10);
  ASSERT_EQ(page()->capture().tests().size(), 2u);
  EXPECT_TRUE(capture()->openLabel()->text().isEmpty());
  run(200);  // into the third ramp
  ASSERT_TRUE(page()->capture().inTest());
  const capture::ForceTestCapture::OpenTest open = *page()->capture().openTest();
  const clock::ClockReading at = clock::LocalClockAt(kWallStart + open.startMs - kStart);
  const QString since = QStringLiteral("%1:%2:%3")
                            .arg(at.hour, 2, 10, QLatin1Char('0'))
                            .arg(at.minute, 2, 10, QLatin1Char('0'))
                            .arg(at.second, 2, 10, QLatin1Char('0'));
  EXPECT_TRUE(capture()->openLabel()->text().startsWith("Test under way since " + since + ", "))
      << capture()->openLabel()->text().toStdString();
  run(200);  // the third ends
  ASSERT_FALSE(page()->capture().inTest());
  EXPECT_TRUE(capture()->openLabel()->text().isEmpty());
  // A load that stays on (the rig stuck half-way up the fourth ramp): the
  // test never ends.
  run(200);
  ASSERT_TRUE(page()->capture().inTest());
  model.setSignalTime([] { return 3 * 6 + 3.0; });
  run(400);
  ASSERT_TRUE(page()->capture().inTest());
  const std::int64_t longest = page()->capture().batch().longestMs;
  ASSERT_GT(longest, 2000);
  EXPECT_FALSE(capture()->openLabel()->text().contains(QStringLiteral("ten times")));
  run(static_cast<int>(10 * longest / 15));
  EXPECT_TRUE(capture()->openLabel()->text().contains(QStringLiteral("over ten times the longest test")))
      << capture()->openLabel()->text().toStdString();
}

// With many tests every peak is marked, but only the chosen one, the last
// five and the highest and lowest carry their value.
TEST_F(CaptureTrustTest, OnlyReadablePeakLabels) {
  startCapturing();
  run(12 * 400 + 10);
  ASSERT_EQ(page()->capture().tests().size(), 12u);
  const PlotGuides& guides = PlotOf(page())->guides();
  ASSERT_EQ(guides.peaks.size(), 12u);
  std::vector<int> labelled;
  for (std::size_t k = 0; k < 12; ++k) {
    if (!guides.peaks[k].text.isEmpty()) labelled.push_back(static_cast<int>(k) + 1);
  }
  // 480 is the fifth, 830 the seventh, then the last five.
  EXPECT_EQ(labelled, (std::vector<int>{5, 7, 8, 9, 10, 11, 12}));
  page()->chooseTest(1);
  EXPECT_FALSE(PlotOf(page())->guides().peaks[1].text.isEmpty());
}

// A file under review: a run with the PC's clock and one without. Its
// export gives the clocked test its date and leaves the other's empty, and
// its report does not name the instrument plugged in now.
TEST_F(CaptureTrustTest, AReviewedFileHasNoMadeUpDatesAndNoInstrumentOfNow) {
  startCapturing();
  QTemporaryDir dir;
  QFile file(dir.filePath("day.csv"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const auto oneTest = [&](bool clocked) {
    const char* values[] = {"0.00", "0.00", "20.00", "600.00", "20.00", "0.00", "0.00"};
    file.write(clocked ? "Date;Time;Tensometr;\r\n" : "No.;Tensometr;\r\n");
    for (int i = 0; i < 7; ++i) {
      file.write(clocked ? "10-12-2026;9:0:0:" + QByteArray::number(i * 15) + ';' : QByteArray::number(i) + ';');
      file.write(QByteArray(values[i]) + ";\r\n");
    }
  };
  oneTest(true);
  oneTest(false);
  file.close();
  ASSERT_TRUE(page()->load(file.fileName()));
  ASSERT_EQ(page()->capture().tests().size(), 2u);
  ASSERT_TRUE(page()->exports().exportResults(dir.filePath("r.csv")));
  QFile exported(dir.filePath("r.csv"));
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = exported.readAll().split('\n');
  ASSERT_GE(lines.size(), 5);
  EXPECT_TRUE(lines[3].startsWith("1;10-12-2026;9:0:0:30;")) << lines[3].toStdString();
  EXPECT_TRUE(lines[4].startsWith("2;;;;")) << lines[4].toStdString();
  const capture::ReportData report = page()->exports().reportData();
  EXPECT_EQ(report.header.source, file.fileName());
  EXPECT_TRUE(report.header.instrument.isEmpty());
  EXPECT_TRUE(report.header.serial.isEmpty());
  EXPECT_TRUE(report.tests[0].dated);
  EXPECT_FALSE(report.tests[1].dated);
}

}  // namespace
}  // namespace vestrix::chart
