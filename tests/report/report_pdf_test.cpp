#include "report/report_pdf.h"

#include "capture/batch_statistics.h"
#include "capture/process_capability.h"
#include "capture/ui/capture_results_model.h"
#include "clock/iso_time.h"
#include "report/report_words.h"

#include "support/pdf_text.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace vestrix::report {
namespace {

// A batch of pulls with peaks around 100 (every seventh one high, so that
// some fail), captured as the page captures them, with their traces.
capture::ReportData Batch(int tests) {
  capture::CaptureSettings rules;
  rules.lowerLimit = 90;
  rules.upperLimit = 110;
  rules.preSeconds = 0.05;
  rules.postSeconds = 0.05;
  capture::ForceTestCapture capture(rules);
  capture::TraceCollector traces;
  std::int64_t now = 0;
  const auto feed = [&](double v) {
    const bool ended = capture.feed(now, v);
    traces.feed(now, v, capture, ended);
    now += 15;
  };
  for (int t = 0; t < tests; ++t) {
    const double peak = 100 + 3 * std::sin(t * 0.9) + (t % 7 == 6 ? 15 : 0);
    for (int i = 0; i < 8; ++i) feed(0);
    for (int i = 1; i <= 20; ++i) feed(peak * std::sin(i * M_PI / 40));
    for (int i = 20; i >= 0; --i) feed(peak * std::sin(i * M_PI / 40));
  }
  for (int i = 0; i < 8; ++i) feed(0);
  traces.finish();
  capture::ReportData d;
  d.header = {QStringLiteral("VESTRIX PC - 1.10"), QStringLiteral("VESTRIX"), QStringLiteral("1.10"), QString(),
              QStringLiteral("/data/batch 7.csv")};
  d.createdMs = 1'781'000'000'000;
  d.unit = QStringLiteral("N");
  d.rules = rules;
  d.clock = {1'780'999'000'000, false};
  d.tests = capture.tests();
  d.traces = traces.traces();
  d.ruleSets = capture.ruleSets();
  return d;
}

// The PDF's text as pdftotext lays it out; nullopt without pdftotext.
std::optional<QString> PdfText(const QByteArray& pdf) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("report.pdf")));
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return QString();
  file.close();
  return vestrix::testing::PdfFileText(file.fileName(), true);
}

struct ReportCase {
  const char* name;
  int tests;
  int language;
  QChar separator;
};

class PdfReport : public ::testing::TestWithParam<ReportCase> {};

// Every figure of the results table as the Charts page shows it, row by
// row; the header, the batch's figures and a number on every page.
TEST_P(PdfReport, HoldsEveryFigureOfTheResultsAsTheTableShowsThem) {
  const ReportCase& c = GetParam();
  const capture::ReportData d = Batch(c.tests);
  ASSERT_EQ(static_cast<int>(d.tests.size()), c.tests);
  const ReportWords words = WordsOf(c.language, c.separator);
  ReportLayout layout;
  const QByteArray pdf = ReportPdf(d, words, &layout);
  ASSERT_TRUE(pdf.startsWith("%PDF"));
  const std::optional<QString> text = PdfText(pdf);
  if (!text) GTEST_SKIP() << "no pdftotext here (poppler-utils)";
  // Pages: the first, then the table's, each numbered "of" all of them.
  EXPECT_EQ(layout.pages, 1 + (c.tests + layout.rowsPerPage - 1) / layout.rowsPerPage);
  const QString pageWords = words.message(QStringLiteral("TXT_REPORT_PAGE"));
  for (int p = 1; p <= layout.pages; ++p) {
    EXPECT_TRUE(text->contains(pageWords.arg(p).arg(layout.pages))) << p;
  }
  EXPECT_EQ(text->count(QLatin1Char('\f')), layout.pages);

  capture::CaptureResultsModel model;
  model.setTexts(words.message(QStringLiteral("TXT_CAPTURE_COLUMNS")).split(QLatin1Char(';')),
                 words.message(QStringLiteral("TXT_CAPTURE_ENDS")).split(QLatin1Char(';')));
  model.setValueUnit(d.unit);
  model.setDecimalSeparator(c.separator);
  model.showTests(&d.tests, d.clock);
  // Each row's cells in order on one line, whatever the spaces between.
  qsizetype from = text->indexOf(words.message(QStringLiteral("TXT_REPORT_SECTIONS")).split(';').value(3));
  for (int r = 0; r < model.rowCount(); ++r) {
    QStringList cells;
    for (int col = 0; col < capture::CaptureResultsModel::kColumns; ++col) {
      cells << QRegularExpression::escape(model.cellText(r, col));
    }
    const QRegularExpression row(QStringLiteral("(^|\\n)\\s*") + cells.join(QStringLiteral("\\s+")) +
                                 QStringLiteral("\\s*(\\n|$)"));
    const QRegularExpressionMatch found = row.match(*text, from);
    ASSERT_TRUE(found.hasMatch()) << "row " << r + 1 << ": " << cells.join(' ').toStdString();
    from = found.capturedStart() + 1;  // in order
  }
  // The header and the batch's figures.
  for (const QString& expected :
       {words.message(QStringLiteral("TXT_REPORT_TITLE")), d.header.program, QStringLiteral("batch 7.csv"),
        QString::fromUtf8(clock::IsoText(d.createdMs)), words.directions.value(0)}) {
    EXPECT_TRUE(text->contains(expected)) << expected.toStdString();
  }
  const capture::Batch b = d.batch();
  const capture::Capability capability = capture::ProcessCapability(b.peaks, d.rules.lowerLimit, d.rules.upperLimit);
  ASSERT_TRUE(capability.shown());
  const QString cp = QString::number(capability.cp, 'f', 2).replace(QLatin1Char('.'), c.separator);
  EXPECT_TRUE(text->contains(cp + QStringLiteral(" (n = %1)").arg(capability.count))) << cp.toStdString();
  const QString mean = QString::number(b.peaks.mean(), 'f', 4).replace(QLatin1Char('.'), c.separator);
  EXPECT_TRUE(text->contains(mean + QStringLiteral(" N"))) << mean.toStdString();
  // Below 25 tests the capability figures say they are estimates (the
  // note wraps beside the other column: its two halves).
  const QStringList estimates = words.message(QStringLiteral("TXT_REPORT_ESTIMATES")).split(QStringLiteral("%1"));
  EXPECT_EQ(text->simplified().contains(estimates.value(0) + QStringLiteral("25")), c.tests < 25);
  EXPECT_EQ(text->simplified().contains(estimates.value(1).trimmed()), c.tests < 25);
  const QStringList figures = words.message(QStringLiteral("TXT_REPORT_FIGURES")).split(QLatin1Char(';'));
  for (const auto& [label, count] : {std::pair{figures.value(0), b.tests}, std::pair{figures.value(1), b.passed},
                                     std::pair{figures.value(2), b.failed}}) {
    EXPECT_TRUE(text->contains(QRegularExpression(QRegularExpression::escape(label) + QStringLiteral("\\s+") +
                                                  QString::number(count) + QStringLiteral("\\b"))))
        << label.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Batches, PdfReport,
                         ::testing::Values(ReportCase{"Ten_English", 10, 2, QLatin1Char('.')},
                                           ReportCase{"FiveHundred_Polish", 500, 1, QLatin1Char(',')}),
                         [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

TEST(PdfReport, WithoutTestsStillAReportOfTwoPages) {
  capture::ReportData d;
  d.header.program = QStringLiteral("VESTRIX PC - 1.10");
  ReportLayout layout;
  const QByteArray pdf = ReportPdf(d, WordsOf(2, QLatin1Char('.')), &layout);
  EXPECT_EQ(layout.pages, 2);
  const std::optional<QString> text = PdfText(pdf);
  if (!text) GTEST_SKIP() << "no pdftotext here (poppler-utils)";
  // Who made it is said; what the instrument did not say is said so, and
  // why there is no Cp: the tests are what is missing first.
  EXPECT_TRUE(text->contains(QStringLiteral("not reported")));
  EXPECT_TRUE(text->contains(QStringLiteral("fewer than 5 tests")));
  EXPECT_FALSE(text->contains(QStringLiteral("both limits needed")));
  EXPECT_TRUE(text->contains(QStringLiteral("Page 2 of 2")));
}

// A reviewed file whose rules changed half-way, one test's samples no
// longer kept: the instrument is not the one plugged in, the tests' own
// dates are given, each set of rules with its tests and its Cp and Cpk,
// and the test missing from the overlay is named.
TEST(PdfReport, AReviewedFileWithTwoRuleSets) {
  capture::ReportData d = Batch(12);
  d.header = {QStringLiteral("VESTRIX PC - 1.10"), {}, {}, {}, QStringLiteral("/data/day.csv")};
  d.clock = {1'781'000'000'000, false};
  capture::CaptureSettings narrow = d.ruleSets.at(0);
  narrow.upperLimit = 105;
  d.ruleSets.push_back(narrow);
  for (std::size_t i = 6; i < d.tests.size(); ++i) d.tests[i].ruleSet = 1;
  std::erase_if(d.traces, [](const capture::CapturedTrace& t) { return t.number == 2; });
  const std::optional<QString> text = PdfText(ReportPdf(d, WordsOf(2, QLatin1Char('.'))));
  if (!text) GTEST_SKIP() << "no pdftotext here (poppler-utils)";
  // The PDF's text as read back: a ligature for "fi", the two columns side by side.
  const QString flat = text->simplified().replace(QChar(0xfb01), QStringLiteral("fi"));
  EXPECT_TRUE(flat.contains(QStringLiteral("Instrument not recorded in the file"))) << flat.toStdString();
  EXPECT_TRUE(flat.contains(QString::fromUtf8("Rules 1 (tests 1\u20136)"))) << flat.toStdString();
  EXPECT_TRUE(flat.contains(QString::fromUtf8("Rules 2 (tests 7\u201312)"))) << flat.toStdString();
  EXPECT_TRUE(flat.contains(QStringLiteral("Cp, Cpk (rules 1)"))) << flat.toStdString();
  EXPECT_TRUE(flat.contains(QStringLiteral("Not drawn (their samples are no longer kept): tests 2")))
      << flat.toStdString();
  const QString first = QString::fromUtf8(clock::IsoText(d.tests.front().startMs + d.clock.wallOffsetMs));
  const QString last = QString::fromUtf8(clock::IsoText(d.tests.back().startMs + d.clock.wallOffsetMs));
  EXPECT_TRUE(flat.contains(QStringLiteral("Tests ") + first + QString::fromUtf8(" \u2013"))) << flat.toStdString();
  EXPECT_TRUE(flat.contains(last)) << flat.toStdString();
}

// Many sets of rules do not fit the first page: it points at their own.
TEST(PdfReport, ManyRuleSetsGetAPageOfTheirOwn) {
  capture::ReportData d = Batch(10);
  const capture::CaptureSettings first = d.ruleSets.at(0);
  for (std::size_t i = 0; i < d.tests.size(); ++i) {
    capture::CaptureSettings r = first;
    r.upperLimit = 110 + static_cast<double>(i);
    if (i > 0) d.ruleSets.push_back(r);
    d.tests[i].ruleSet = static_cast<int>(i);
  }
  ReportLayout layout;
  const QByteArray pdf = ReportPdf(d, WordsOf(2, QLatin1Char('.')), &layout);
  EXPECT_EQ(layout.pages, 3);
  const std::optional<QString> text = PdfText(pdf);
  if (!text) GTEST_SKIP() << "no pdftotext here (poppler-utils)";
  EXPECT_TRUE(text->contains(QStringLiteral("10 sets of rules: see page 3")));
  EXPECT_TRUE(text->simplified().contains(QStringLiteral("Rules 10 (tests 10)")));
}

// A lab's batch: who, which lot, by which method, the raw data's hash;
// an excluded test in no figure, with its reason; each test's specimen and
// figures in a table of their own, above the approval fields.
TEST(PdfReport, ALabBatchAsADocument) {
  capture::ReportData d = Batch(30);
  d.header.source.clear();
  d.record.methodName = QStringLiteral("Crimp 2.5");
  d.record.operatorName = QStringLiteral("Anna Kowalska");
  d.record.lot = QStringLiteral("LOT42");
  d.record.notes = QStringLiteral("night shift");
  d.record.specimenPattern = QStringLiteral("L-{n:03}");
  d.record.exclusions[7] = QStringLiteral("clamp slipped");  // the first high peak, a FAIL
  d.rawDataSha256 = QStringLiteral("0123456789abcdef").repeated(4);
  d.figures.names = {QStringLiteral("Time to peak"), QStringLiteral("Loading rate"), QStringLiteral("Force at break")};
  d.figures.units = {QStringLiteral("s"), QStringLiteral("N/s"), QStringLiteral("N")};
  for (const capture::CapturedTest& t : d.tests) d.figures.rows[t.number] = {0.25 + t.number / 1000.0, 1234.5, NAN};
  ReportLayout layout;
  const QByteArray pdf = ReportPdf(d, WordsOf(2, QLatin1Char('.')), &layout);
  EXPECT_EQ(layout.pages, 4);  // the first, the results, the specimens, the statistics
  const std::optional<QString> text = PdfText(pdf);
  if (!text) GTEST_SKIP() << "no pdftotext here (poppler-utils)";
  const QString flat = text->simplified();
  for (const char* expected :
       {"Method Crimp 2.5", "Operator Anna Kowalska", "Lot / order LOT42", "Notes night shift",
        "01234567 89abcdef 01234567 89abcdef", "Excluded tests 7 (the reasons in the specimens' table)",
        "Specimens and results", "Time to peak [s]", "Loading rate [N/s]", "7 L-007", "clamp slipped", "Approval",
        "Tested by", "Approved by", "Statistics of the results", "Page 4 of 4"}) {
    EXPECT_TRUE(flat.contains(QString::fromUtf8(expected))) << expected << "\n" << flat.toStdString();
  }
  // The statistics of each result over the 29 tests counted: the peak's
  // with its capability, the time to peak's, and the high peaks beyond the
  // individuals chart's limits.
  const capture::ResultStatistics peaks = capture::BatchStatistics(d).front().statistics;
  ASSERT_EQ(peaks.count, 29u);
  const QString peakRow =
      QStringLiteral("Peak [N] 29 %1 %2").arg(peaks.mean, 0, 'f', 4).arg(peaks.deviation, 0, 'f', 4);
  EXPECT_TRUE(flat.contains(peakRow)) << peakRow.toStdString() << "\n" << flat.toStdString();
  EXPECT_TRUE(flat.contains(QStringLiteral("Time to peak [s] 29 "))) << flat.toStdString();
  // A column without a value is left out.
  EXPECT_FALSE(flat.contains(QStringLiteral("Force at break"))) << flat.toStdString();
  EXPECT_TRUE(flat.contains(QStringLiteral("30 L-030 102.4700 0.2800 1234.5000"))) << flat.toStdString();
  // The figures count 29 tests: the excluded one's FAIL is in none.
  const capture::Batch all = capture::BatchOf(d.tests);
  const capture::Batch counted = d.batch();
  EXPECT_EQ(counted.tests, 29);
  EXPECT_EQ(counted.failed, all.failed - 1);
  for (const QString& figure : {QStringLiteral("Tests 29 "), QStringLiteral("Passed %1 ").arg(counted.passed),
                                QStringLiteral("Failed %1 ").arg(counted.failed)}) {
    EXPECT_TRUE(flat.contains(figure)) << figure.toStdString();
  }
}

// With the encoder's scale and the counter kept, a page of the force
// against the displacement; the tests that failed on a result say which.
TEST(PdfReport, TheForceAgainstTheDisplacementAndWhatTestsFailedOn) {
  capture::ReportData d = Batch(10);
  d.record.lot = QStringLiteral("LOT7");
  for (capture::CapturedTrace& t : d.traces) {
    for (std::size_t k = 0; k < t.values.size(); ++k) t.counts.push_back(static_cast<float>(5 * k));
  }
  d.mmPerCount = 0.01;
  d.figures.names = {QStringLiteral("Time to peak"), QStringLiteral("Work")};
  d.figures.units = {QStringLiteral("s"), QStringLiteral("N·mm")};
  for (const capture::CapturedTest& t : d.tests) d.figures.rows[t.number] = {0.3, 40.0 + t.number};
  d.figures.failed[3] = {-1, 1};
  ReportLayout layout;
  const QByteArray pdf = ReportPdf(d, WordsOf(2, QLatin1Char('.')), &layout);
  EXPECT_EQ(layout.pages, 5);  // the first, the results, the specimens, the displacement, the statistics
  const std::optional<QString> text = PdfText(pdf);
  if (!text) GTEST_SKIP() << "no pdftotext here (poppler-utils)";
  const QString flat = text->simplified();
  for (const char* expected : {"Force against displacement", "Displacement from the test's start [mm]", "Failed on",
                               "Peak, Loading rate", "Page 5 of 5"}) {
    EXPECT_TRUE(flat.contains(QString::fromUtf8(expected))) << expected << "\n" << flat.toStdString();
  }
  // Without the counter, no such page.
  for (capture::CapturedTrace& t : d.traces) t.counts.clear();
  ReportPdf(d, WordsOf(2, QLatin1Char('.')), &layout);
  EXPECT_EQ(layout.pages, 4);
}

}  // namespace
}  // namespace vestrix::report
