#pragma once

#include "capture/batch_record.h"
#include "capture/captured_trace.h"
#include "capture/force_test_capture.h"
#include "capture/results_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vestrix::capture {

// Who made the report and of what: the program, and the instrument as it
// names itself (empty where it does not say).
struct ReportHeader {
  QString program;     // with its version
  QString instrument;  // the name it reports
  QString firmware;    // its version, as it reports it
  QString serial;      // its serial number
  QString source;      // the file under review, or "" for live samples

  bool operator==(const ReportHeader&) const = default;
};

// Results of each test beyond its peak, as a table: the columns' names (in
// English; a report gives its own words by their place) and units, and a
// row a test by its number (NaN where it has none).
struct FigureTable {
  QStringList names;
  QStringList units;
  std::map<int, std::vector<double>> rows;
  // The results each failed test failed on, by column (-1: the peak); a
  // test that passed has none.
  std::map<int, std::vector<int>> failed;

  bool operator==(const FigureTable&) const = default;
};

// Everything a test report shows, without its words: the batch is made
// anew from the tests, as the capture counted it (the tests excluded by
// the record in none of its figures).
struct ReportData {
  static constexpr int kSchema = 3;

  ReportHeader header;
  std::int64_t createdMs = 0;  // the PC's clock when the report was asked for
  QString unit;
  CaptureSettings rules;  // in effect when the report was asked for
  // The rules the tests were taken and judged by (CapturedTest::ruleSet).
  std::vector<CaptureSettings> ruleSets;
  ClockBase clock;
  std::vector<CapturedTest> tests;
  std::vector<CapturedTrace> traces;  // by the tests' numbers; a test may have none
  // A lab's batch: who, which lot, by which method, the specimens and
  // exclusions (empty for a report of the capture alone), its figures and
  // the hash of its sealed raw samples.
  BatchRecord record;
  FigureTable figures;
  double mmPerCount = 0;  // the encoder's scale the figures were read with (0: no displacement)
  QString rawDataSha256;

  // The tests the figures count: all but those excluded.
  std::vector<CapturedTest> counted() const;
  Batch batch() const;
};

// The batch of these tests: their counts, and the peaks of the completed
// ones in their order (as the capture adds them up).
Batch BatchOf(const std::vector<CapturedTest>& tests);

// The data as one JSON document (for the program that writes the report
// from the command line), and back; nullopt with a reason for what is not
// such a document.
QByteArray ReportJson(const ReportData& data);
std::optional<ReportData> ReadReportJson(const QByteArray& json, QString* error);

}  // namespace vestrix::capture
