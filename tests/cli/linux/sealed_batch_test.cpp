// vestrix-cli tests --batch-folder on the demo's spring: the sealed folder's
// figures against a computation of their own from its raw samples, and
// verify-batch on the folder as sealed and with one byte changed.
#include "cli/console_fixture.h"
#include "cli/exit_code.h"

#include "support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cmath>
#include <map>

namespace vestrix::cli {
namespace {

// A semicolon-separated file's lines, each split into its fields.
std::vector<std::vector<std::string>> Fields(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : Lines(text)) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ';')) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// One test's figures as the results file gives them, by column name.
using Figures = std::map<std::string, double>;

std::map<int, Figures> FiguresOfResults(const std::string& text) {
  std::map<int, Figures> tests;
  std::vector<std::string> heading;
  for (const std::vector<std::string>& row : Fields(text)) {
    if (row.size() > 1 && row[1] == "Specimen") {
      heading = row;
      continue;
    }
    if (!row.empty() && row[0] == "Result") break;  // the statistics follow the tests
    if (heading.empty() || row.empty()) continue;
    Figures f;
    for (std::size_t i = 0; i < row.size() && i < heading.size(); ++i) {
      const bool text = heading[i] == "Specimen" || heading[i].starts_with("Start") || heading[i] == "Verdict" ||
                        heading[i] == "Failed on";
      if (!row[i].empty() && !text) f[heading[i]] = std::stod(row[i]);
    }
    tests[std::stoi(row[0])] = f;
  }
  return tests;
}

struct Computed {
  double work = 0;
  double stiffness = 0;
  double peakMm = 0;
};

// From a test's samples alone: the displacement from the counter at its
// start (time 0, 100 counts a mm), the work up to the peak by the
// trapezoid rule, and the least-squares slope of the force over the
// displacement between 20 % and 80 % of the peak on the way up.
Computed FromSamples(const std::string& text) {
  struct Row {
    double t, force, counts;
  };
  std::vector<Row> rows;
  for (const std::vector<std::string>& f : Fields(text)) {
    if (f.size() < 3 || f[0].rfind("Time", 0) == 0) continue;
    const double t = std::stod(f[0]);
    if (t >= 0) rows.push_back({t, std::stod(f[1]), std::stod(f[2])});
  }
  std::size_t peak = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].force > rows[peak].force) peak = i;
  }
  const auto mm = [&](std::size_t i) { return (rows[i].counts - rows[0].counts) / 100.0; };
  Computed c;
  c.peakMm = mm(peak);
  for (std::size_t i = 0; i < peak; ++i) c.work += (rows[i].force + rows[i + 1].force) / 2 * (mm(i + 1) - mm(i));
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i <= peak; ++i) {
    if (rows[i].force < 0.2 * rows[peak].force || rows[i].force > 0.8 * rows[peak].force) continue;
    n += 1;
    sx += mm(i);
    sy += rows[i].force;
    sxx += mm(i) * mm(i);
    sxy += mm(i) * rows[i].force;
  }
  c.stiffness = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  return c;
}

class SealedBatch : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    reportProgram = QStringLiteral(REPORT_PROGRAM);
    // The spring with its noise, 100 ms of the stand a measurement
    // whatever the machine's pace.
    model([](sim::InstrumentModel& m) {
      m.setSignal(sim::Signal::Spring);
      m.setSignalTime([n = 0]() mutable { return 0.1 * n++; });
      return 0;
    });
    std::ofstream(path("spring.json"))
        << R"({"format":"vestrix-methods","version":1,"methods":[{"name":"Spring","direction":"tension",)"
        << R"("start":10,"end":5,"break":50,"lower":500,"upper":800,"countsPerMm":100}]})";
    QDir(dir.path()).mkdir(QStringLiteral("batches"));
  }
  // The sealed folder: the last line on standard error.
  std::string sealed(const ConsoleRun& r) {
    const std::vector<std::string> lines = Lines(r.err);
    return lines.empty() ? std::string() : lines.back();
  }
};

TEST_F(SealedBatch, TwentySpringTestsTheirWorkAndStiffnessFromTheRawSamplesAndTheFolderChecked) {
  const ConsoleRun r =
      run({"tests", "--count", "20", "--method-file", path("spring.json"), "--batch-folder", path("batches"),
           "--operator", "Anna K", "--lot", "LOT42", "--specimen-pattern", "LOT42-{n:03}", "--notes", "spring batch"});
  ASSERT_EQ(r.code, kCheckFailed) << r.err;  // some of the demo's peaks are outside 500 to 800
  const QString folder = QString::fromStdString(sealed(r));
  ASSERT_TRUE(QDir(folder).exists()) << r.err;
  EXPECT_TRUE(folder.contains(QStringLiteral("_Spring_LOT42"))) << folder.toStdString();
  const auto read = [&](const QString& name) {
    QFile f(folder + u'/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  };
  const std::map<int, Figures> results = FiguresOfResults(read(QStringLiteral("results.csv")));
  ASSERT_EQ(results.size(), 20u);
  for (const auto& [number, figures] : results) {
    const Computed c = FromSamples(read(QStringLiteral("samples/test-%1.csv").arg(number, 3, 10, QLatin1Char('0'))));
    ASSERT_TRUE(figures.contains("Work [N·mm]") && figures.contains("Stiffness [N/mm]")) << number;
    EXPECT_NEAR(figures.at("Work [N·mm]"), c.work, 1e-6 * c.work) << number;
    EXPECT_NEAR(figures.at("Stiffness [N/mm]"), c.stiffness, 1e-6 * c.stiffness) << number;
    EXPECT_NEAR(figures.at("Displacement at peak [mm]"), c.peakMm, 1e-9) << number;
    // The stand: 5 mm/s for 2.9 s, the peak varying from test to test.
    EXPECT_GT(c.peakMm, 13);
    EXPECT_LT(c.peakMm, 14.6);
  }
  EXPECT_NE(read(QStringLiteral("results.csv")).find("\r\n7;LOT42-007;"), std::string::npos);
  // The statistics of the work over the batch, as a spreadsheet would have them.
  double sum = 0;
  for (const auto& [number, figures] : results) sum += figures.at("Work [N·mm]");
  bool found = false;
  for (const std::vector<std::string>& row : Fields(read(QStringLiteral("results.csv")))) {
    if (row.empty() || row[0] != "Work [N·mm]") continue;
    found = true;
    EXPECT_EQ(row.at(1), "20");
    EXPECT_NEAR(std::stod(row.at(2)), sum / 20, 1e-6 * sum / 20);
  }
  EXPECT_TRUE(found);

  // The report: the lab's record and each test's figures as the results
  // file has them, at the report's four decimals.
  const std::optional<QString> pdf = testing::PdfFileText(folder + QStringLiteral("/report.pdf"), true);
  ASSERT_TRUE(pdf) << "pdftotext is needed here (poppler-utils, which scripts/setup installs)";
  const QString flat = pdf->simplified();
  for (const char* expected : {"Anna K", "LOT42", "spring batch", "Spring", "LOT42-020"}) {
    EXPECT_TRUE(flat.contains(QString::fromUtf8(expected))) << expected;
  }
  for (const auto& [number, figures] : results) {
    const QString row = QStringLiteral("%1 LOT42-%2 ").arg(number).arg(number, 3, 10, QLatin1Char('0'));
    const qsizetype at = flat.lastIndexOf(row);
    ASSERT_GE(at, 0) << row.toStdString();
    const QString line = flat.mid(at, 200);
    for (const char* name : {"Work [N·mm]", "Stiffness [N/mm]", "Displacement at peak [mm]"}) {
      const QString shown = QString::number(figures.at(name), 'f', 4);
      EXPECT_TRUE(line.contains(u' ' + shown))
          << number << " " << name << ": " << shown.toStdString() << " in " << line.toStdString();
    }
  }

  // As sealed: every file matches, here and for sha256sum.
  ConsoleRun check = run({"verify-batch", folder.toStdString()});
  EXPECT_EQ(check.code, kDone) << check.err;
  EXPECT_EQ(check.out, "all 24 files of " + folder.toStdString() + " match its manifest\n");
  QProcess sha;
  sha.setWorkingDirectory(folder);
  sha.start(QStringLiteral("sha256sum"),
            {QStringLiteral("--quiet"), QStringLiteral("-c"), QStringLiteral("SHA256SUMS")});
  ASSERT_TRUE(sha.waitForFinished(60000));
  EXPECT_EQ(sha.exitCode(), 0) << sha.readAll().toStdString();

  // One byte of one test's samples changed: named, exit 1.
  QFile samples(folder + QStringLiteral("/samples/test-007.csv"));
  ASSERT_TRUE(samples.open(QIODevice::ReadWrite));
  samples.seek(100);
  char byte = 0;
  samples.getChar(&byte);
  samples.seek(100);
  samples.putChar(static_cast<char>(byte ^ 1));
  samples.close();
  check = run({"verify-batch", folder.toStdString()});
  EXPECT_EQ(check.code, kCheckFailed);
  EXPECT_EQ(check.err, "vestrix-cli: samples/test-007.csv differs\n");
}

// A method's limit on a result beyond the peak: the test out of it FAILs
// (said on standard error, counted in the batch line and the exit code),
// and the sealed results and report name what it failed on.
TEST_F(SealedBatch, AResultOutOfItsLimitsFailsTheTestNamingIt) {
  std::ofstream(path("work.json"))
      << R"({"format":"vestrix-methods","version":2,"methods":[{"name":"Work","direction":"tension","start":10,)"
      << R"("end":5,"break":50,"countsPerMm":100,"results":{"limits":{"work":{"lower":100,"upper":4600}}}}]})";
  // The demo's first spring takes 4432 N·mm, the second 4743.
  const ConsoleRun r = run({"tests", "--count", "2", "--method-file", path("work.json"), "--batch-folder",
                            path("batches"), "--language", "en"});
  ASSERT_EQ(r.code, kCheckFailed) << r.err;
  EXPECT_NE(r.err.find("test 2 fails on its work\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("test 1 fails"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("\n2;1;1;0;"), std::string::npos) << r.out;  // two tests, one passed, one failed
  const QString folder = QString::fromStdString(sealed(r));
  QFile results(folder + QStringLiteral("/results.csv"));
  ASSERT_TRUE(results.open(QIODevice::ReadOnly)) << r.err;
  const QByteArray text = results.readAll();
  EXPECT_TRUE(text.contains(";PASS;;;;")) << text.toStdString();
  EXPECT_TRUE(text.contains(";FAIL;Work;;;")) << text.toStdString();
  const std::optional<QString> pdf = testing::PdfFileText(folder + QStringLiteral("/report.pdf"), true);
  ASSERT_TRUE(pdf);
  EXPECT_TRUE(pdf->simplified().contains(QStringLiteral("Failed on"))) << pdf->toStdString();
}

// Wrong batch options end the command before a test is taken.
TEST_F(SealedBatch, WrongOptionsEndItBeforeATest) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  for (const Case& c : {Case{{"--batch-folder", path("none")}, "is not a folder"},
                        Case{{"--batch-folder", path("batches"), "--specimen-pattern", "L{x}"}, "is not a pattern"},
                        Case{{"--operator", "Anna"}, "--operator goes with --batch-folder"},
                        Case{{"--lot", "L1"}, "--lot goes with --batch-folder"}}) {
    std::vector<std::string> args = {"tests", "--count", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ConsoleRun r = run(args);
    EXPECT_EQ(r.code, kUsage) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  reportProgram.clear();
  const ConsoleRun r = run({"tests", "--count", "1", "--batch-folder", path("batches")});
  EXPECT_EQ(r.code, kUsage);
  EXPECT_NE(r.err.find("--batch-folder needs the report program"), std::string::npos) << r.err;
}

// A record file's tests sealed: which instrument measured them, and in
// which unit, the file does not say: "not recorded".
TEST_F(SealedBatch, FromARecordFileTheInstrumentIsNotRecorded) {
  std::string text = "Date;Time;No.;Tensometr;\r\n";
  for (int n = 0; n < 30; ++n) {
    const int ms = n * 15;
    const double value = n >= 10 && n < 20 ? 100.0 * (n - 9) : 0.0;
    text += "10-12-2026;9:0:" + std::to_string(ms / 1000) + ":" + std::to_string(ms % 1000) + ";" + std::to_string(n) +
            ";" + std::to_string(value) + ";\r\n";
  }
  std::ofstream(path("day.csv"), std::ios::binary) << text;
  const ConsoleRun r = run({"tests", "--from", path("day.csv"), "--batch-folder", path("batches"), "--lot", "L7"});
  ASSERT_EQ(r.code, kDone) << r.err;
  const QString folder = QString::fromStdString(sealed(r));
  QFile json(folder + QStringLiteral("/batch.json"));
  ASSERT_TRUE(json.open(QIODevice::ReadOnly)) << r.err;
  const QByteArray metadata = json.readAll();
  EXPECT_TRUE(metadata.contains("\"instrument\": \"not recorded\"")) << metadata.toStdString();
  EXPECT_TRUE(metadata.contains("\"unit\": \"not recorded\"")) << metadata.toStdString();
  EXPECT_TRUE(metadata.contains("day.csv")) << metadata.toStdString();
  EXPECT_EQ(run({"verify-batch", folder.toStdString()}).code, kDone);
}

}  // namespace
}  // namespace vestrix::cli
