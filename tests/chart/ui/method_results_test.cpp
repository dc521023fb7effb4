// A method's results beyond the peak edited on the Charts page: the dialog
// reads what is typed (an empty box is none, a box without a number stays
// marked), the part keeps it in the methods file, refuses what cannot be
// judged and leaves the method of a running batch alone.
#include "capture/ui/method_results_dialog.h"
#include "chart/ui/capture_fixture.h"
#include "methods/method_book.h"
#include "ui/number_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include <fstream>

namespace vestrix::chart {
namespace {

class MethodResultsTest : public CapturePanelTest {
 protected:
  void SetUp() override {
    CapturePanelTest::SetUp();
    startCapturing();
    std::ofstream(methodsPath().toStdString())
        << R"({"format":"vestrix-methods","version":2,"methods":[{"name":"Spring","direction":"tension",)"
        << R"("start":10,"end":5,"countsPerMm":100}]})";
  }
  QString methodsPath() const { return QFileInfo(captureSettings->path()).absolutePath() + "/methods.json"; }
  methods::Method kept() const { return methods::LoadMethods(methodsPath()).methods.at(0); }
  capture::MethodsPart& methods() const { return page()->methods(); }
};

// Typed into the dialog: the work up to the test's end, the stiffness over
// 50 to 400 N, a work between 900 and 1100, the stiffness above 40.
TEST_F(MethodResultsTest, TheDialogReadsWhatIsTyped) {
  std::optional<capture::MethodResults> edited;
  bool markedFirst = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    const auto box = [&](const char* name) { return dialog->findChild<ui::NumberEdit*>(QLatin1String(name)); };
    dialog->findChild<QComboBox*>(QStringLiteral("WorkTo"))->setCurrentIndex(1);
    dialog->findChild<QComboBox*>(QStringLiteral("StiffnessBy"))->setCurrentIndex(1);
    box("StiffnessFrom")->setText(QStringLiteral("50"));
    box("StiffnessTo")->setText(QStringLiteral("400"));
    box("Lower_work")->setText(QStringLiteral("900"));
    box("Upper_work")->setText(QStringLiteral("1100,5"));
    box("Lower_stiffness")->setText(QStringLiteral("forty"));
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ok->click();
    markedFirst = dialog->isVisible() && box("Lower_stiffness")->invalid();
    box("Lower_stiffness")->setText(QStringLiteral("40"));
    ok->click();
  });
  edited = capture::EditMethodResults(window.get(), QStringLiteral("Spring"), {},
                                      {{},
                                       {},
                                       {QStringLiteral("peak"), QStringLiteral("end")},
                                       {QStringLiteral("share"), QStringLiteral("force"), QStringLiteral("mm")}},
                                      QLatin1Char(','));
  EXPECT_TRUE(markedFirst);
  ASSERT_TRUE(edited);
  const auto& [choice, limits] = *edited;
  EXPECT_EQ(choice.workTo, figures::WorkTo::End);
  EXPECT_EQ(choice.stiffnessBy, figures::WindowBy::Force);
  EXPECT_EQ(choice.stiffnessFrom, 50);
  EXPECT_EQ(choice.stiffnessTo, 400);
  EXPECT_EQ(choice.rateFromPercent, 10);  // as it was
  EXPECT_FALSE(choice.forceAtSeconds);
  EXPECT_EQ(limits[7], (figures::ResultLimit{900, 1100.5}));
  EXPECT_EQ(limits[8], (figures::ResultLimit{40, std::nullopt}));
  EXPECT_EQ(limits[0], figures::ResultLimit{});
}

TEST_F(MethodResultsTest, KeptRefusedOrGuardedWhileInUse) {
  capture::MethodResults results;
  results.first.workTo = figures::WorkTo::End;
  results.second[7] = {900, 1100};
  ASSERT_TRUE(methods().setResults(QStringLiteral("Spring"), results));
  EXPECT_EQ(kept().results.workTo, figures::WorkTo::End);
  EXPECT_EQ(kept().resultLimits[7], (figures::ResultLimit{900, 1100}));
  EXPECT_EQ(kept().displacement.countsPerMm, 100);  // the rest of it stays
  // Limits that cross are refused, saying why; the file keeps what it had.
  results.second[7] = {1100, 900};
  EXPECT_FALSE(methods().setResults(QStringLiteral("Spring"), results));
  EXPECT_TRUE(panel(0).contains(QStringLiteral("work"))) << panel(0).toStdString();
  EXPECT_EQ(kept().resultLimits[7], (figures::ResultLimit{900, 1100}));
  // The running batch's method is not changed under it.
  page()->labBatch().askRecord = [](const capture::BatchRecord&, const QStringList&) {
    capture::BatchRecord r;
    r.methodName = QStringLiteral("Spring");
    return std::optional(r);
  };
  capture()->newBatchButton()->click();
  ASSERT_TRUE(page()->labBatch().running());
  results.second[7] = {800, 1200};
  EXPECT_FALSE(methods().setResults(QStringLiteral("Spring"), results));
  EXPECT_EQ(kept().resultLimits[7], (figures::ResultLimit{900, 1100}));
}

}  // namespace
}  // namespace vestrix::chart
