// The unit the Charts page's tests are captured in, on the real window fed
// the demo's pull tests (the instrument in newtons): the rules typed in
// kilonewtons judge the peaks in them, the plot still shows newtons, a
// change of unit with tests taken asks first and starts them anew, and a
// method in another unit used in the middle of a batch seals that batch
// and starts the next in its own.
#include "chart/ui/capture_fixture.h"
#include "files/small_file.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <fstream>

namespace vestrix::chart {
namespace {

constexpr int kTestSamples = 400;  // a demo test lasts 6 s at 15 ms a sample
constexpr int kKilonewtons = 2;    // the place of kN in the list of units

class CaptureUnitTest : public CapturePanelTest {
 protected:
  void startInNewtons(const QByteArray& rules) {
    startCapturing({}, rules);
    page()->setUnit(measure::ForceUnit::Newton);
  }
  capture::LabBatch& lab() const { return page()->labBatch(); }
  void answer(bool yes) {
    lab().ask = [this, yes](const QString& question) {
      questions << question;
      return yes;
    };
  }
  QStringList questions;
};

// The demo's first tests peak at 480, 640 and 830 N: in kN against 0.5 to 0.8.
TEST_F(CaptureUnitTest, RulesInKilonewtonsJudgeThePeaksInThem) {
  startInNewtons(
      "CaptureStart=0.01\r\nCaptureEnd=0.005\r\nCaptureLower=0.5\r\nCaptureUpper=0.8\r\n"
      "CaptureBreak=50\r\nCaptureUnit=2\r\n");
  EXPECT_EQ(capture()->unitList()->currentIndex(), kKilonewtons);
  run(3 * kTestSamples + 50);
  const std::vector<capture::CapturedTest>& tests = page()->capture().tests();
  ASSERT_GE(tests.size(), 3u);
  for (const capture::CapturedTest& t : tests) {
    EXPECT_GT(t.peak, 0.3);
    EXPECT_LT(t.peak, 1.0);
    EXPECT_EQ(t.verdict, t.peak >= 0.5 && t.peak <= 0.8 ? capture::Verdict::Pass : capture::Verdict::Fail) << t.peak;
  }
  EXPECT_TRUE(capture()->results()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString().endsWith("[kN]"));
  // The plot is in newtons: its limits and peaks drawn there.
  const PlotGuides& guides = PlotOf(page())->guides();
  EXPECT_DOUBLE_EQ(*guides.upperLimit, 800);
  EXPECT_DOUBLE_EQ(*guides.startLevel, 10);
  ASSERT_FALSE(guides.peaks.empty());
  EXPECT_NEAR(guides.peaks.front().value, tests.front().peak * 1000, 1e-6);
}

TEST_F(CaptureUnitTest, AnotherUnitWithTestsTakenAsksAndStartsThemAnew) {
  startInNewtons("CaptureLower=500\r\nCaptureUpper=800\r\nCaptureBreak=50\r\n");
  run(2 * kTestSamples + 50);
  ASSERT_EQ(page()->capture().tests().size(), 2u);
  answer(false);
  capture()->unitList()->setCurrentIndex(kKilonewtons);
  EXPECT_EQ(questions.size(), 1);
  EXPECT_EQ(capture()->unitList()->currentIndex(), 0);  // put back
  EXPECT_EQ(page()->capture().tests().size(), 2u);
  answer(true);
  capture()->unitList()->setCurrentIndex(kKilonewtons);
  EXPECT_TRUE(page()->capture().tests().empty());
  EXPECT_TRUE(capture()->results()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString().endsWith("[kN]"));
}

// Heavy's rules are in kN: used while Spring's batch runs, Spring's batch
// is sealed (asked first) and the next batch is Heavy's, in kN.
TEST_F(CaptureUnitTest, AnotherMethodUsedInABatchSealsItAndStartsTheNextWithIt) {
  startInNewtons("CaptureLower=500\r\nCaptureUpper=800\r\nCaptureBreak=50\r\n");
  std::ofstream(QFileInfo(captureSettings->path()).absolutePath().toStdString() + "/methods.json")
      << R"({"format":"vestrix-methods","version":2,"methods":[)"
      << R"({"name":"Spring","direction":"tension","start":10,"end":5,"break":50,"lower":500,"upper":800},)"
      << R"({"name":"Heavy","direction":"tension","start":0.01,"end":0.005,"break":50,"lower":0.6,"unit":"kN"}]})";
  QTemporaryDir out;
  QStringList sealed;
  QObject::connect(&lab(), &capture::LabBatch::sealed, [&](const QString& folder, bool done) {
    if (done) sealed << folder;
  });
  lab().chooseFolder = [&] { return out.path(); };
  lab().askRecord = [](const capture::BatchRecord&, const QStringList&) {
    capture::BatchRecord r;
    r.lot = QStringLiteral("L9");
    r.methodName = QStringLiteral("Spring");
    return std::optional(r);
  };
  answer(true);
  capture()->newBatchButton()->click();
  ASSERT_TRUE(lab().running());
  run(2 * kTestSamples + 50);
  capture::MethodsPart& methods = page()->methods();
  ASSERT_TRUE(methods.use(QStringLiteral("Heavy")));
  EXPECT_EQ(questions.size(), 1);
  ASSERT_TRUE(lab().running());
  EXPECT_EQ(lab().record()->methodName, QStringLiteral("Heavy"));
  EXPECT_EQ(capture()->unitList()->currentIndex(), kKilonewtons);
  ASSERT_TRUE(testing::PumpUntil([&] { return sealed.size() == 1; }, 60000));
  run(kTestSamples + 50);
  ASSERT_EQ(page()->capture().tests().size(), 1u);
  EXPECT_LT(page()->capture().tests().front().peak, 1.0);
  capture()->finishBatchButton()->click();
  ASSERT_TRUE(testing::PumpUntil([&] { return sealed.size() == 2; }, 60000));
  const auto read = [](const QString& path) { return files::ReadSmallFile(path, 1 << 30).content; };
  EXPECT_TRUE(sealed[0].contains(QStringLiteral("_Spring_L9"))) << sealed[0].toStdString();
  EXPECT_TRUE(sealed[1].contains(QStringLiteral("_Heavy_L9"))) << sealed[1].toStdString();
  const QByteArray method = read(sealed[1] + QStringLiteral("/method.json"));
  EXPECT_TRUE(method.contains("\"unit\": \"kN\"")) << method.toStdString();
  const QByteArray results = read(sealed[1] + QStringLiteral("/results.csv"));
  EXPECT_TRUE(results.contains("Peak [kN]")) << results.toStdString();
  // Refused: the batch goes on under its method.
  answer(false);
  capture()->newBatchButton()->click();
  ASSERT_TRUE(lab().running());
  EXPECT_FALSE(methods.use(QStringLiteral("Heavy")));
  EXPECT_EQ(lab().record()->methodName, QStringLiteral("Spring"));
  EXPECT_EQ(capture()->unitList()->currentIndex(), 0);
}

}  // namespace
}  // namespace vestrix::chart
