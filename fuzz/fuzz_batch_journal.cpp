// A batch's journal from any bytes (the file left by a crash, or altered
// beside the settings). Asserts beyond "does not crash":
//  - every test read refers to a set of rules it came with;
//  - each trace read belongs to a test read, its times and values alike
//    in number.
#include "batch/batch_journal.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vestrix;
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QString error;
  const std::optional<batch::JournalBatch> b = batch::ReadJournal(text, &error);
  if (!b) {
    if (error.isEmpty()) std::abort();  // a refusal says why
    return 0;
  }
  for (const capture::CapturedTest& t : b->tests) {
    if (t.ruleSet < 0 || t.ruleSet >= static_cast<int>(b->ruleSets.size())) std::abort();
  }
  for (const capture::CapturedTrace& trace : b->traces) {
    if (trace.timesMs.size() != trace.values.size()) std::abort();
    if (!trace.counts.empty() && trace.counts.size() != trace.values.size()) std::abort();
    if (std::none_of(b->tests.begin(), b->tests.end(),
                     [&](const capture::CapturedTest& t) { return t.number == trace.number; })) {
      std::abort();
    }
  }
  return 0;
}
