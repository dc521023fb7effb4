// The report data that vestrix-report reads on its standard input, from
// any bytes. Asserts beyond "does not crash":
//  - an accepted document's every test refers to a set of rules it gives,
//    and its traces have as many times as values;
//  - written again and read again, it is the same report (tests, rules,
//    traces and header).
#include "capture/report_data.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vestrix::capture;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QString error;
  const std::optional<ReportData> report = ReadReportJson(bytes, &error);
  if (!report) {
    if (error.isEmpty()) std::abort();
    return 0;
  }
  for (const CapturedTest& t : report->tests) {
    if (t.ruleSet < 0 || t.ruleSet >= static_cast<int>(report->ruleSets.size())) std::abort();
  }
  for (const CapturedTrace& t : report->traces) {
    if (t.timesMs.size() != t.values.size()) std::abort();
  }
  const std::optional<ReportData> again = ReadReportJson(ReportJson(*report), &error);
  if (!again) std::abort();
  if (again->tests.size() != report->tests.size() || again->ruleSets.size() != report->ruleSets.size() ||
      again->traces.size() != report->traces.size() || !(again->header == report->header)) {
    std::abort();
  }
  for (std::size_t i = 0; i < report->tests.size(); ++i) {
    const CapturedTest& a = report->tests[i];
    const CapturedTest& b = again->tests[i];
    if (a.number != b.number || a.startMs != b.startMs || a.ruleSet != b.ruleSet || a.verdict != b.verdict ||
        a.end != b.end || a.samples != b.samples || a.missed != b.missed || a.dated != b.dated) {
      std::abort();
    }
  }
  return 0;
}
