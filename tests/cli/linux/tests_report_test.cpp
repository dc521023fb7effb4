// vestrix-cli tests --report: the report written by the report program,
// with the tests as they were printed; without that program, or onto what
// is no file, an error.
#include "capture/report_data.h"
#include "cli/console_fixture.h"
#include "cli/exit_code.h"

#include "support/pdf_text.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace vestrix::cli {
namespace {

class TestsReport : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    reportProgram = QStringLiteral(REPORT_PROGRAM);
    // The demo's pulls without noise, 50 ms a measurement whatever the pace.
    model([](sim::InstrumentModel& m) {
      m.setSignal(sim::Signal::Tests);
      m.setNoise(0);
      m.setSignalTime([n = 0]() mutable { return 0.05 * n++; });
      return 0;
    });
  }
};

// --language picks the report's language whatever the window's is.
TEST_F(TestsReport, InTheLanguageAskedFor) {
  std::ofstream(path("config.ini")) << "[Options]\r\nLanguage=2\r\n";
  ConsoleRun r = run({"tests", "--count", "1", "--report", path("pl.pdf"), "--language", "pl"});
  EXPECT_EQ(r.code, kDone) << r.err;
  const std::optional<QString> pdf = testing::PdfFileText(QString::fromStdString(path("pl.pdf")));
  if (!pdf) GTEST_SKIP() << "no pdftotext here (poppler-utils)";
  EXPECT_TRUE(pdf->contains(QStringLiteral("Raport z testów")));
  r = run({"tests", "--count", "1", "--report", path("x.pdf"), "--language", "de"});
  EXPECT_EQ(r.code, kUsage);
}

// Run without a session's runtime folder (cron, sudo), the report program
// says nothing of it: its standard error is the command's.
TEST_F(TestsReport, TheReportProgramIsQuietAboutTheSession) {
  QProcess report;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  report.setProcessEnvironment(env);
  report.start(QStringLiteral(REPORT_PROGRAM), {QString::fromStdString(path("quiet.pdf"))});
  ASSERT_TRUE(report.waitForStarted());
  report.write(capture::ReportJson(capture::ReportData{}));
  report.closeWriteChannel();
  ASSERT_TRUE(report.waitForFinished(60000));
  EXPECT_EQ(report.exitCode(), 0);
  EXPECT_EQ(report.readAllStandardError().toStdString(), "");
}

TEST_F(TestsReport, HoldsTheTestsAsTheyWerePrinted) {
  std::ofstream(path("config.ini")) << "[Options]\r\nLanguage=2\r\n";
  const ConsoleRun r = run({"tests", "--count", "3", "--lower", "600", "--upper", "700", "--report", path("b.pdf")});
  EXPECT_EQ(r.code, kCheckFailed) << r.err;  // 590 is below
  ASSERT_TRUE(QFileInfo(QString::fromStdString(path("b.pdf"))).isFile()) << r.err;
  const std::optional<QString> pdf = testing::PdfFileText(QString::fromStdString(path("b.pdf")));
  if (!pdf) GTEST_SKIP() << "no pdftotext here (poppler-utils)";
  const std::string text = pdf->toStdString();
  EXPECT_NE(text.find("Test report"), std::string::npos);  // the window's language
  EXPECT_NE(text.find("vestrix-cli 1.10"), std::string::npos);
  EXPECT_NE(text.find("VESTRIX"), std::string::npos);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 6u) << r.out;
  for (int i = 1; i <= 3; ++i) {
    // The peak, the sixth field of a test's line.
    std::string field = lines[static_cast<std::size_t>(i)];
    for (int f = 0; f < 5; ++f) field = field.substr(field.find(';') + 1);
    field = field.substr(0, field.find(';'));
    EXPECT_NE(text.find(field), std::string::npos) << field;
  }
}

// --page gives the report's page, A4 when not given; another is refused
// before any test is taken.
TEST_F(TestsReport, OnThePageAskedFor) {
  const struct {
    std::vector<std::string> page;
    double width, height;  // in points
  } cases[] = {{{}, 595.28, 841.89}, {{"--page", "letter"}, 612, 792}, {{"--page", "a4"}, 595.28, 841.89}};
  for (const auto& c : cases) {
    std::vector<std::string> args = {"tests", "--count", "1", "--report", path("page.pdf")};
    args.insert(args.end(), c.page.begin(), c.page.end());
    const ConsoleRun r = run(args);
    ASSERT_EQ(r.code, kDone) << r.err;
    QFile pdf(QString::fromStdString(path("page.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch box =
        QRegularExpression(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])").match(QString::fromLatin1(pdf.readAll()));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), c.width, 1);
    EXPECT_NEAR(box.captured(2).toDouble(), c.height, 1);
  }
  platformsMade = 0;
  const ConsoleRun r = run({"tests", "--count", "1", "--report", path("a5.pdf"), "--page", "a5"});
  EXPECT_EQ(r.code, kUsage);
  EXPECT_NE(r.err.find("--page is 'a4' or 'letter'"), std::string::npos) << r.err;
  EXPECT_EQ(platformsMade, 0);
}

TEST_F(TestsReport, WithoutTheReportProgramNothingIsTaken) {
  reportProgram.clear();
  const ConsoleRun r = run({"tests", "--count", "1", "--report", path("b.pdf")});
  EXPECT_EQ(r.code, kUsage);
  EXPECT_NE(r.err.find("vestrix-report"), std::string::npos) << r.err;
  EXPECT_EQ(platformsMade, 0);
}

TEST_F(TestsReport, OntoAFolderIsAnOutputFailure) {
  const ConsoleRun r = run({"tests", "--count", "1", "--report", dir.path().toStdString()});
  EXPECT_EQ(r.code, kOutputFailed);
  EXPECT_NE(r.err.find("not written"), std::string::npos) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 4u) << r.out;  // the tests printed all the same
}

}  // namespace
}  // namespace vestrix::cli
