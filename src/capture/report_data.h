#pragma once

#include "capture/captured_trace.h"
#include "capture/force_test_capture.h"
#include "capture/results_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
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

// Everything a test report shows, without its words: the batch is made
// anew from the tests, as the capture counted it.
struct ReportData {
  static constexpr int kSchema = 2;

  ReportHeader header;
  std::int64_t createdMs = 0;  // the PC's clock when the report was asked for
  QString unit;
  CaptureSettings rules;  // in effect when the report was asked for
  // The rules the tests were taken and judged by (CapturedTest::ruleSet).
  std::vector<CaptureSettings> ruleSets;
  ClockBase clock;
  std::vector<CapturedTest> tests;
  std::vector<CapturedTrace> traces;  // by the tests' numbers; a test may have none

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
