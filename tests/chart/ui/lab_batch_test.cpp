// A lab's batch on the real window, fed the demo's pull tests: started,
// journalled test by test, sealed into a folder that checks; a change of
// the rules asked for gives two batches, each judged by one set of rules;
// an unfinished batch comes back after the window is gone.
#include "audit/audit_log.h"
#include "batch/batch_folder.h"
#include "batch/batch_journal.h"
#include "batch/batch_manifest.h"
#include "chart/ui/capture_fixture.h"
#include "files/small_file.h"
#include "ui/number_edit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>

namespace vestrix::chart {
namespace {

// A demo test lasts 6 s: 400 samples at 15 ms.
constexpr int kTestSamples = 400;

class LabBatchTest : public CapturePanelTest {
 protected:
  capture::LabBatch& lab() const { return page()->labBatch(); }
  // The dialogs answered as a lab would; the questions kept.
  void answer(bool yes) {
    lab().askRecord = [this](const capture::BatchRecord&, const QStringList& methods) {
      offered = methods;
      capture::BatchRecord r;
      r.operatorName = QStringLiteral("Anna K");
      r.lot = QStringLiteral("LOT42");
      r.specimenPattern = QStringLiteral("LOT42-{n:03}");
      r.methodName = method;
      return std::optional(r);
    };
    lab().ask = [this, yes](const QString& question) {
      questions << question;
      return yes;
    };
    lab().chooseFolder = [this] { return out.path(); };
    if (listened_ == &lab()) return;
    listened_ = &lab();
    QObject::connect(&lab(), &capture::LabBatch::sealed, [this](const QString& folder, bool done) {
      if (done) sealed << folder;
    });
  }
  QString journal() const { return batch::JournalPathBeside(captureSettings->path()); }
  std::optional<batch::JournalBatch> journalled() const {
    return batch::ReadJournal(files::ReadSmallFile(journal(), 1 << 30).content, nullptr);
  }
  void type(capture::CapturePanel::Field field, const QString& text) {
    ui::NumberEdit* box = capture()->box(field);
    box->setText(text);
    emit box->editingFinished();
  }
  QByteArray read(const QString& path) const { return files::ReadSmallFile(path, 1 << 30).content; }

  QTemporaryDir out;
  QStringList questions;
  QStringList sealed;
  QStringList offered;  // the methods the dialog listed
  QString method;       // the one chosen ("" none)
  const capture::LabBatch* listened_ = nullptr;
};

TEST_F(LabBatchTest, StartedJournalledSealedAndChecked) {
  startCapturing();
  answer(true);
  EXPECT_FALSE(capture()->finishBatchButton()->isEnabled());
  capture()->newBatchButton()->click();
  ASSERT_TRUE(lab().running());
  EXPECT_TRUE(capture()->labBatchLabel()->text().contains(QStringLiteral("LOT42")))
      << capture()->labBatchLabel()->text().toStdString();
  run(3 * kTestSamples + 50);
  // Each test in the journal once its samples are kept.
  const std::optional<batch::JournalBatch> kept = journalled();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->tests.size(), page()->capture().tests().size());
  EXPECT_EQ(kept->tests.size(), 3u);
  EXPECT_EQ(kept->traces.size(), 3u);
  EXPECT_EQ(kept->record.lot, QStringLiteral("LOT42"));

  capture()->finishBatchButton()->click();
  EXPECT_FALSE(lab().running());
  EXPECT_TRUE(page()->capture().tests().empty());  // the next batch starts empty
  ASSERT_TRUE(testing::PumpUntil([&] { return !sealed.isEmpty(); }, 60000));
  const batch::Verification v = batch::VerifyBatchFolder(sealed.front());
  EXPECT_TRUE(v.ok()) << v.problems.join(u'\n').toStdString();
  EXPECT_TRUE(QFileInfo::exists(sealed.front() + QStringLiteral("/report.pdf")));
  const QByteArray results = read(sealed.front() + QStringLiteral("/results.csv"));
  EXPECT_TRUE(results.contains("\r\n3;LOT42-003;")) << results.toStdString();
  // Sealed: nothing of it is left to offer back.
  EXPECT_FALSE(QFileInfo::exists(journal()));
  EXPECT_EQ(QDir(QFileInfo(journal()).absolutePath()).entryList({QStringLiteral("*.jsonl")}), QStringList());
  // The sealed folder in the audit log, by its manifest's hash.
  std::vector<audit::AuditRecord> records;
  audit::ReadLog(audit::AuditLogPathBeside(captureSettings->path()),
                 [&](const QByteArray& line, const QString&, qint64) {
                   QString why;
                   records.push_back(*audit::ReadRecord(line, &why));
                   return true;
                 });
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].entry.event, QStringLiteral("batch"));
  EXPECT_EQ(records[0].entry.parameter, QFileInfo(sealed.front()).fileName());
  EXPECT_EQ(records[0].entry.detail,
            QStringLiteral("SHA256SUMS ") +
                QString::fromLatin1(*batch::FileSha256(sealed.front() + QStringLiteral("/SHA256SUMS"))));
}

// The upper limit changed in the middle of a batch, the change agreed to:
// the first batch sealed with its two tests under 800, the next (same lot)
// with its two under 700. Refused, the box shows 800 again and the batch
// goes on.
TEST_F(LabBatchTest, ARuleChangeAskedForMakesTwoBatchesEachOfOneSetOfRules) {
  startCapturing();
  answer(false);
  capture()->newBatchButton()->click();
  run(2 * kTestSamples + 50);
  type(capture::CapturePanel::Upper, QStringLiteral("700"));
  EXPECT_EQ(questions.size(), 1);
  EXPECT_EQ(capture()->box(capture::CapturePanel::Upper)->text(), QStringLiteral("800"));
  EXPECT_EQ(page()->capture().settings().upperLimit, 800.0);
  ASSERT_TRUE(lab().running());

  answer(true);
  type(capture::CapturePanel::Upper, QStringLiteral("700"));
  EXPECT_EQ(page()->capture().settings().upperLimit, 700.0);
  ASSERT_TRUE(lab().running());  // the next batch, under the new rules
  EXPECT_EQ(lab().record()->lot, QStringLiteral("LOT42"));
  EXPECT_TRUE(page()->capture().tests().empty());
  // The first is sealed while the next runs; a second Finish waits for it.
  ASSERT_TRUE(testing::PumpUntil([&] { return sealed.size() == 1; }, 60000));
  run(2 * kTestSamples);
  capture()->finishBatchButton()->click();
  ASSERT_TRUE(testing::PumpUntil([&] { return sealed.size() == 2; }, 60000));
  for (const QString& folder : sealed) {
    EXPECT_TRUE(batch::VerifyBatchFolder(folder).ok()) << folder.toStdString();
    const QByteArray results = read(folder + QStringLiteral("/results.csv"));
    // One block of rules, its limits those every test was judged by.
    EXPECT_EQ(results.count("Direction;"), 1) << results.toStdString();
    const QByteArray limits = folder == sealed.front() ? ";500,0000;800,0000;" : ";500,0000;700,0000;";
    EXPECT_TRUE(results.contains(limits)) << results.toStdString();
    EXPECT_TRUE(results.contains("\r\n2;LOT42-002;")) << results.toStdString();
    EXPECT_FALSE(results.contains("\r\n3;LOT42-003;")) << results.toStdString();
  }
}

// The window gone with a batch unfinished (as in a crash: nothing closed
// it): the next window offers it back, its tests, numbers and verdicts as
// they were, and the batch goes on from there.
TEST_F(LabBatchTest, AnUnfinishedBatchIsOfferedBackAndGoesOn) {
  startCapturing();
  answer(true);
  capture()->newBatchButton()->click();
  run(3 * kTestSamples + 50);
  const std::vector<capture::CapturedTest> before = page()->capture().tests();
  ASSERT_EQ(before.size(), 3u);
  window.reset();
  ASSERT_TRUE(QFileInfo::exists(journal()));

  window = std::make_unique<app::TFMain>(bus, captureSettings->path());
  window->setDecimalSeparator(QLatin1Char(','));
  answer(true);
  ASSERT_TRUE(testing::PumpUntil([&] { return lab().running(); }));
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions.front().contains(QStringLiteral("LOT42 was found (3 tests")))
      << questions.front().toStdString();
  const std::vector<capture::CapturedTest>& after = page()->capture().tests();
  ASSERT_EQ(after.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(after[i].number, before[i].number);
    EXPECT_EQ(after[i].peak, before[i].peak);
    EXPECT_EQ(after[i].verdict, before[i].verdict);
    EXPECT_EQ(after[i].durationSeconds(), before[i].durationSeconds());
  }
  EXPECT_EQ(page()->capture().batch().tests, 3);
}

// Declined, the unfinished batch is set aside, never deleted.
TEST_F(LabBatchTest, DeclinedTheUnfinishedBatchIsSetAside) {
  startCapturing();
  answer(true);
  capture()->newBatchButton()->click();
  run(kTestSamples + 50);
  window.reset();
  window = std::make_unique<app::TFMain>(bus, captureSettings->path());
  answer(false);
  ASSERT_TRUE(testing::PumpUntil([&] { return !questions.isEmpty(); }));
  EXPECT_FALSE(lab().running());
  EXPECT_FALSE(QFileInfo::exists(journal()));
  const QStringList aside =
      QDir(QFileInfo(journal()).absolutePath()).entryList({QStringLiteral("config-batch-set-aside-*.jsonl")});
  ASSERT_EQ(aside.size(), 1) << QDir(QFileInfo(journal()).absolutePath()).entryList().join(u' ').toStdString();
}

// A test excluded with its reason, the newest test's specimen typed over
// the pattern's (an older one's refused): journalled, shown, and in the
// sealed results, the excluded test in none of the batch's figures.
TEST_F(LabBatchTest, SpecimensTypedAndTestsExcluded) {
  startCapturing();
  answer(true);
  capture()->newBatchButton()->click();
  run(2 * kTestSamples + 50);
  EXPECT_TRUE(lab().exclude(1, QStringLiteral("clamp slipped")));
  EXPECT_FALSE(lab().exclude(9, QStringLiteral("no such test")));
  EXPECT_FALSE(lab().exclude(2, QStringLiteral(" ")));  // a reason is needed
  EXPECT_FALSE(lab().setSpecimen(1, QStringLiteral("old")));
  EXPECT_TRUE(lab().setSpecimen(2, QStringLiteral("re-cut 2")));
  EXPECT_TRUE(capture()->labBatchLabel()->text().contains(QStringLiteral("excluded: 1")))
      << capture()->labBatchLabel()->text().toStdString();
  const std::optional<batch::JournalBatch> kept = journalled();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->record.exclusions.at(1), QStringLiteral("clamp slipped"));
  EXPECT_EQ(kept->record.specimens.at(2), QStringLiteral("re-cut 2"));
  run(kTestSamples);
  EXPECT_FALSE(lab().setSpecimen(2, QStringLiteral("too late")));
  capture()->finishBatchButton()->click();
  ASSERT_TRUE(testing::PumpUntil([&] { return !sealed.isEmpty(); }, 60000));
  const QByteArray results = read(sealed.front() + QStringLiteral("/results.csv"));
  EXPECT_TRUE(results.contains("\r\n1;LOT42-001;")) << results.toStdString();
  EXPECT_TRUE(results.contains(";yes;clamp slipped;")) << results.toStdString();
  EXPECT_TRUE(results.contains("\r\n2;re-cut 2;")) << results.toStdString();
  EXPECT_TRUE(results.contains("\r\nTests;Passed;Failed;Interrupted;")) << results.toStdString();
  EXPECT_TRUE(results.contains("\r\n2;2;0;0;")) << results.toStdString();  // tests 2 and 3 counted
}

// A method chosen for the batch: its rules take effect, and with its
// displacement scale (the demo's spring, 100 counts a mm) each test's work
// and stiffness are in the sealed results.
TEST_F(LabBatchTest, AMethodsRulesAndDisplacement) {
  startCapturing();
  std::ofstream(QFileInfo(captureSettings->path()).absolutePath().toStdString() + "/methods.json")
      << R"({"format":"vestrix-methods","version":1,"methods":[{"name":"Spring","direction":"tension",)"
      << R"("start":20,"end":10,"break":50,"lower":550,"upper":750,"countsPerMm":100}]})";
  model.setSignal(sim::Signal::Spring);
  answer(true);
  method = QStringLiteral("Spring");
  capture()->newBatchButton()->click();
  EXPECT_EQ(offered, QStringList{QStringLiteral("Spring")});
  ASSERT_TRUE(lab().running());
  EXPECT_EQ(capture()->box(capture::CapturePanel::Start)->text(), QStringLiteral("20"));
  EXPECT_EQ(page()->capture().settings().upperLimit, 750.0);
  run(2 * kTestSamples + 50);
  capture()->finishBatchButton()->click();
  ASSERT_TRUE(testing::PumpUntil([&] { return !sealed.isEmpty(); }, 60000));
  const QByteArray results = read(sealed.front() + QStringLiteral("/results.csv"));
  // The spring's stand: 5 mm/s for 2.9 s, the first test from 20 N of 612.
  const qsizetype at = results.indexOf("\r\n1;LOT42-001;");
  ASSERT_GE(at, 0) << results.toStdString();
  QList<QByteArray> fields = results.mid(at + 2, results.indexOf("\r\n", at + 2) - at - 2).split(';');
  ASSERT_GE(fields.size(), 17) << results.toStdString();
  const double travel = fields[14].replace(',', '.').toDouble();
  const double work = fields[15].replace(',', '.').toDouble();
  const double stiffness = fields[16].replace(',', '.').toDouble();
  EXPECT_NEAR(travel, 14.5 * (1 - 20.0 / 612), 0.1) << results.toStdString();
  EXPECT_NEAR(stiffness, 612 / 14.5, 0.5) << results.toStdString();
  EXPECT_NEAR(work, 612 / 14.5 * (14.5 * 14.5 - std::pow(14.5 * 20 / 612, 2)) / 2, 0.01 * work)
      << results.toStdString();
  QFile method(sealed.front() + QStringLiteral("/method.json"));
  ASSERT_TRUE(method.open(QIODevice::ReadOnly));
  EXPECT_TRUE(method.readAll().contains("\"countsPerMm\": 100"));
}

// A method's limit on a result beyond the peak: a test out of it FAILs as
// soon as its samples are in, named in the table and the status bar, the
// batch counts it, and the sealed results say what it failed on.
TEST_F(LabBatchTest, AResultOutOfItsLimitsFailsTheTestNamingIt) {
  startCapturing();
  std::ofstream(QFileInfo(captureSettings->path()).absolutePath().toStdString() + "/methods.json")
      << R"({"format":"vestrix-methods","version":2,"methods":[{"name":"Spring","direction":"tension",)"
      << R"("start":20,"end":10,"break":50,"countsPerMm":100,"results":{"limits":{"work":{"upper":4600}}}}]})";
  model.setSignal(sim::Signal::Spring);
  answer(true);
  method = QStringLiteral("Spring");
  capture()->newBatchButton()->click();
  ASSERT_TRUE(lab().running());
  run(2 * kTestSamples + 50);
  // The demo's first spring peaks at 612 N (work 4432 N·mm), the second at 655 (4743).
  const auto* results = capture()->results();
  ASSERT_TRUE(testing::PumpUntil([&] { return results->cellText(1, 4).startsWith(QStringLiteral("FAIL")); }, 60000));
  EXPECT_EQ(results->cellText(0, 4), QStringLiteral("PASS"));
  EXPECT_EQ(results->cellText(1, 4), QStringLiteral("FAIL: work"));
  EXPECT_EQ(page()->capture().batch().failed, 1);
  EXPECT_EQ(page()->capture().batch().passed, 1);
  EXPECT_EQ(panel(0), message("IDS_BATCH_FAILED_ON").arg(2).arg(QStringLiteral("work")));
  capture()->finishBatchButton()->click();
  ASSERT_TRUE(testing::PumpUntil([&] { return !sealed.isEmpty(); }, 60000));
  const QByteArray sealedResults = read(sealed.front() + QStringLiteral("/results.csv"));
  EXPECT_TRUE(sealedResults.contains("\r\n1;LOT42-001;2026-12-10T08:00:02.100Z;612;PASS;;"))
      << sealedResults.toStdString();
  EXPECT_TRUE(sealedResults.contains(";655;FAIL;Work;")) << sealedResults.toStdString();
}

// The force against the displacement: no scale, a note says why the view
// is empty; with the spring's method, the tests' curves from 0 to about
// 14.5 mm, read by the pointer on the chosen test's curve.
TEST_F(LabBatchTest, TheForceAgainstTheDisplacementReadByThePointer) {
  startCapturing();
  std::ofstream(QFileInfo(captureSettings->path()).absolutePath().toStdString() + "/methods.json")
      << R"({"format":"vestrix-methods","version":2,"methods":[{"name":"Spring","direction":"tension",)"
      << R"("start":20,"end":10,"break":50,"countsPerMm":100}]})";
  model.setSignal(sim::Signal::Spring);
  page()->showView(ChartView::Displacement);
  capture::OverlayView* view = OverlayOf(page());
  ASSERT_TRUE(view->isVisible());
  EXPECT_TRUE(testing::PumpUntil([&] { return view->repaints() > 0; }));
  run(kTestSamples);
  EXPECT_EQ(view->note(), message("TXT_NO_DISPLACEMENT"));
  page()->methods().ask = [](const QString&) { return true; };
  ASSERT_TRUE(page()->methods().use(QStringLiteral("Spring")));
  EXPECT_EQ(view->note(), QString());
  run(2 * kTestSamples + 50);
  const capture::BatchOverlay& overlay = view->overlay();
  EXPECT_DOUBLE_EQ(overlay.mmPerCount(), 0.01);
  ASSERT_GE(overlay.traces().size(), 2u);
  page()->chooseTest(1);
  view->repaint();
  const chart::FigureAxes& axes = overlay.axes();
  EXPECT_LT(axes.xFrom, 0.5);
  EXPECT_GT(axes.xTo, 14);
  EXPECT_LT(axes.xTo, 16);
  // The pointer over the middle of the plot: the chosen test's nearest sample.
  const QPointF middle = axes.plot.center();
  QMouseEvent move(QEvent::MouseMove, middle, view->mapToGlobal(middle), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  QStringList read = view->reading().split(QStringLiteral("; "));
  ASSERT_EQ(read.size(), 2) << view->reading().toStdString();
  const double mm = read[0].replace(u',', u'.').toDouble();
  const double force = read[1].replace(u',', u'.').toDouble();
  // On the spring's line: about 42 N a mm from where it started at 20 N.
  EXPECT_NEAR(force, 20 + mm * 42, 40) << view->reading().toStdString();
}

// The methods on the page: the boxes' rules kept as a method and used
// again, duplicated, exported and imported on another settings folder
// (the same rules), one of a different kind refused whole; the method of
// the running batch neither replaced nor deleted.
TEST_F(LabBatchTest, MethodsKeptUsedHandedOnAndGuardedWhileInUse) {
  startCapturing();
  answer(true);
  capture::MethodsPart& methods = page()->methods();
  methods.ask = [](const QString&) { return true; };
  type(capture::CapturePanel::Upper, QStringLiteral("750"));
  ASSERT_TRUE(methods.saveRulesAs(QStringLiteral("Crimp")));
  ASSERT_TRUE(methods.duplicate(QStringLiteral("Crimp"), QStringLiteral("Crimp B")));
  EXPECT_FALSE(
      methods.duplicate(QStringLiteral("Crimp"), QStringLiteral("crimp b")));  // names differ in more than case
  EXPECT_EQ(methods.names(), (QStringList{QStringLiteral("Crimp"), QStringLiteral("Crimp B")}));
  type(capture::CapturePanel::Upper, QStringLiteral("800"));
  ASSERT_TRUE(methods.use(QStringLiteral("Crimp")));
  EXPECT_EQ(capture()->box(capture::CapturePanel::Upper)->text(), QStringLiteral("750"));
  EXPECT_EQ(page()->capture().settings().upperLimit, 750.0);

  const QString file = out.filePath(QStringLiteral("crimp.json"));
  ASSERT_TRUE(methods.exportTo(QStringLiteral("Crimp"), file));
  const QString kept = methods.path();
  methods.setPath(out.filePath(QStringLiteral("other-pc/methods.json")));
  QDir(out.path()).mkdir(QStringLiteral("other-pc"));
  ASSERT_TRUE(methods.importFrom(file));
  EXPECT_EQ(methods.names(), QStringList{QStringLiteral("Crimp")});
  type(capture::CapturePanel::Upper, QStringLiteral("900"));
  ASSERT_TRUE(methods.use(QStringLiteral("Crimp")));
  EXPECT_EQ(page()->capture().settings().upperLimit, 750.0);  // the same rules on the other PC
  type(capture::CapturePanel::Upper, QStringLiteral("880"));
  ASSERT_TRUE(methods.saveRulesAs(QStringLiteral("Crimp B")));
  methods.setPath(kept);
  // The other PC's Crimp B has other rules: nothing is imported.
  QFile other(out.filePath(QStringLiteral("other-pc/methods.json")));
  EXPECT_FALSE(methods.importFrom(other.fileName()));
  EXPECT_EQ(methods.names().size(), 2);

  method = QStringLiteral("Crimp");
  capture()->newBatchButton()->click();
  ASSERT_TRUE(lab().running());
  EXPECT_FALSE(methods.remove(QStringLiteral("Crimp")));
  EXPECT_FALSE(methods.saveRulesAs(QStringLiteral("Crimp")));
  EXPECT_TRUE(methods.remove(QStringLiteral("Crimp B")));
  EXPECT_EQ(methods.names(), QStringList{QStringLiteral("Crimp")});
}

}  // namespace
}  // namespace vestrix::chart
