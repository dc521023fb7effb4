// A crash (SIGKILL) in the middle of a lab's batch loses no finished test:
// the window started again offers the batch back, every test with it.
#include "app/main_window.h"
#include "batch/batch_journal.h"
#include "chart/ui/charts_page.h"

#include "support/child_process.h"
#include "support/qt_pump.h"
#include "support/test_settings.h"
#include "support/window_fixture.h"

#include <QFileInfo>

namespace vestrix::app {
namespace {

class BatchCrash : public testing::WindowFixture {};

TEST_F(BatchCrash, AKilledProgramsBatchIsOfferedBackWithEveryTest) {
  const testing::TestSettings armed("ShowCharts=1\r\nCaptureArmed=1\r\nCaptureBreak=50\r\n");
  {
    // Runs the probe program on this settings file; the block ends the child before the window
    // here opens the same file and its journal.
    testing::ChildProcess probe({BATCH_CRASH_PROBE, armed.path().toStdString()});
    ASSERT_TRUE(probe.started());
    // Waits up to 60 s for the probe to report three journalled tests, so the kill lands only
    // after they are kept.
    ASSERT_EQ(probe.readLine(60000), "kept 3");
    probe.signal(SIGKILL);
    probe.wait();
  }
  ASSERT_TRUE(QFileInfo::exists(batch::JournalPathBeside(armed.path())));

  window = std::make_unique<TFMain>(bus, armed.path());
  QStringList questions;
  // Says yes to every question and keeps it; the offer of the found batch is the first one.
  window->TabSheet2->labBatch().ask = [&](const QString& question) {
    questions << question;
    return true;
  };
  ASSERT_TRUE(testing::PumpUntil([&] { return window->TabSheet2->labBatch().running(); }));
  EXPECT_TRUE(questions.value(0).contains(QStringLiteral("LOT42 was found (3 tests")))
      << questions.value(0).toStdString();
  const std::vector<capture::CapturedTest>& tests = window->TabSheet2->capture().tests();
  ASSERT_EQ(tests.size(), 3u);
  for (std::size_t i = 0; i < tests.size(); ++i) EXPECT_EQ(tests[i].number, static_cast<int>(i) + 1);
  // The peaks come from the probe's noiseless demo tests, so they show that the tests' content
  // came back, not only their count.
  EXPECT_EQ(tests[0].peak, 612.0);
  EXPECT_EQ(tests[2].peak, 590.0);
}

}  // namespace
}  // namespace vestrix::app
