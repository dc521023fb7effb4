// check-calibration on the demo's verification signal: the gain error it
// is given is the error found, the class judged by it, the certificate and
// the CSV show the same readings; an interrupted verification is kept and
// resumed, never certified.
#include "cli/console_fixture.h"
#include "cli/exit_code.h"
#include "verification/verification_store.h"

#include "support/pdf_text.h"

#include <QFile>

namespace vestrix::cli {
namespace {

class CheckCalibration : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    reportProgram = QStringLiteral(REPORT_PROGRAM);
  }

  std::vector<std::string> args(const std::string& gainError, const std::string& series) {
    return {"check-calibration", "--demo",     "--signal",    "verification:" + gainError,
            "--range",           "1000",       "--series",    series,
            "--operator",        "Anna Nowak", "--reference", "Ref 2 kN",
            "--temperature",     "21.5"};
  }

  // The table's rows on standard output, by their % of the range.
  static std::map<std::string, std::vector<std::string>> Rows(const std::string& out) {
    std::map<std::string, std::vector<std::string>> rows;
    for (const std::string& line : Lines(out)) {
      std::vector<std::string> fields;
      std::stringstream in(line);
      for (std::string f; std::getline(in, f, ';');) fields.push_back(f);
      if (fields.size() > 3 && std::isdigit(static_cast<unsigned char>(fields[0][0]))) rows[fields[0]] = fields;
    }
    return rows;
  }
};

TEST_F(CheckCalibration, AGainErrorOfPointThreePercentIsFoundAndMeetsClassHalf) {
  std::vector<std::string> a = args("0.30", "3");
  for (const char* more : {"--class", "0.5", "--yes", "--language", "en"}) a.push_back(more);
  a.push_back("--certificate");
  a.push_back(path("cert.pdf"));
  const ConsoleRun r = run(a);
  ASSERT_EQ(r.code, kDone) << r.err << r.out;
  const auto rows = Rows(r.out);
  ASSERT_EQ(rows.size(), 6u) << r.out;
  for (const auto& [percent, fields] : rows) {
    if (percent == "0") continue;
    // %;F;X1;X2;X3;mean;q;b;met
    EXPECT_NEAR(std::stod(fields[6]), 0.30, 0.05) << percent;
    EXPECT_EQ(fields.back(), "yes") << percent;
  }
  EXPECT_NE(r.out.find("class 0.5: met"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("best class met: 0.5"), std::string::npos);

  // The CSV's readings are the table's, and the certificate's.
  const std::string csv = file("cert.csv");
  const std::optional<QString> pdf = testing::PdfFileText(QString::fromStdString(path("cert.pdf")));
  int readings = 0;
  for (const std::string& line : Lines(csv)) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string x; std::getline(in, x, ';');) f.push_back(x);
    if (f.size() != 5 || f[1] != "increasing") continue;
    const std::vector<std::string>& row = rows.at(f[2]);
    EXPECT_EQ(row[2 + std::stoi(f[0]) - 1], f[4]) << line;
    if (pdf) {
      EXPECT_TRUE(pdf->contains(QString::fromStdString(f[4]))) << f[4];
    }
    ++readings;
  }
  EXPECT_EQ(readings, 18);
  if (pdf) {
    // (pdftotext gives the font's "fi" as its ligature: words without it.)
    EXPECT_TRUE(pdf->contains(QStringLiteral("of the force input")));
    EXPECT_TRUE(pdf->contains(QStringLiteral("Anna Nowak")));
    EXPECT_TRUE(pdf->contains(QStringLiteral("Class 0.5: met. Best class met: 0.5.")));
  }

  // Kept per instrument, and in the audit log with its hashes.
  const std::optional<verification::VerificationRecord> last =
      verification::LastVerified(QString::fromStdString(path("config.ini")), QStringLiteral("VX-DEMO-0001"));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->bestClass, QStringLiteral("0.5"));
  const std::string audit = file("vestrix-audit.log");
  EXPECT_NE(audit.find("\"event\":\"verification\""), std::string::npos) << audit;
  EXPECT_NE(audit.find("certificate "), std::string::npos);
}

TEST_F(CheckCalibration, AGainErrorOfOnePointFivePercentMeetsClassTwoAtBestAndFailsClassOne) {
  std::vector<std::string> a = args("1.5", "1");
  for (const char* more : {"--class", "1", "--yes", "--language", "pl"}) a.push_back(more);
  a.push_back("--certificate");
  a.push_back(path("cert.pdf"));
  const ConsoleRun r = run(a);
  EXPECT_EQ(r.code, kCheckFailed) << r.err;
  EXPECT_NE(r.out.find("class 1: not met"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("best class met: 2"), std::string::npos) << r.out;
  if (const std::optional<QString> pdf = testing::PdfFileText(QString::fromStdString(path("cert.pdf")))) {
    EXPECT_TRUE(pdf->contains(QStringLiteral("Klasa 1: nie spełnia. Najlepsza spełniona klasa: 2.")))
        << pdf->toStdString();
  }
}

// Interrupted (here the operator's input ends after the first step), the
// verification is kept without a certificate; the next run says so, and
// --resume finishes it.
TEST_F(CheckCalibration, AnInterruptedVerificationIsKeptAndResumedNeverCertified) {
  std::vector<std::string> a = args("0.30", "1");
  a.push_back("--certificate");
  a.push_back(path("cert.pdf"));
  input = "s\n";  // the zero point skipped; then the input ends
  ConsoleRun r = run(a);
  EXPECT_EQ(r.code, kIncomplete) << r.err;
  EXPECT_NE(r.err.find("kept as incomplete"), std::string::npos) << r.err;
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path("cert.pdf"))));
  QString why;
  const QString settings = QString::fromStdString(path("config.ini"));
  ASSERT_TRUE(verification::Incomplete(settings, QStringLiteral("VX-DEMO-0001"), &why));

  input.clear();
  r = run(a);
  EXPECT_EQ(r.code, kUsage);
  EXPECT_NE(r.err.find("--resume"), std::string::npos) << r.err;

  a.push_back("--resume");
  a.push_back("--yes");
  r = run(a);
  // The zero point skipped: the five others judged, and the zero error after unloading.
  EXPECT_EQ(r.code, kDone) << r.err;
  EXPECT_NE(r.out.find("0;0.0000;-;-;"), std::string::npos) << r.out;
  EXPECT_FALSE(verification::Incomplete(settings, QStringLiteral("VX-DEMO-0001"), &why));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(path("cert.pdf"))));
}

TEST_F(CheckCalibration, WhatCannotBeRunIsRefusedBeforeAnyLoad) {
  const std::vector<std::vector<std::string>> cases = {
      {"check-calibration", "--demo", "--operator", "A", "--reference", "R", "--temperature", "20"},
      {"check-calibration", "--demo", "--range", "100", "--points", "0,50,100", "--operator", "A", "--reference", "R",
       "--temperature", "20"},
      {"check-calibration", "--demo", "--range", "100", "--class", "7", "--operator", "A", "--reference", "R",
       "--temperature", "20"},
      {"check-calibration", "--demo", "--signal", "verification:x", "--range", "100", "--operator", "A", "--reference",
       "R", "--temperature", "20"},
  };
  for (const std::vector<std::string>& c : cases) {
    const ConsoleRun r = run(c);
    EXPECT_EQ(r.code, kUsage) << c[c.size() > 4 ? 4 : 1] << ": " << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace vestrix::cli
