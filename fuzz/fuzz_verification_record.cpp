// A verification's record and a table of classes from any bytes (an
// interrupted verification kept beside the settings, vestrix-report's
// standard input, a lab's edited classes). Asserts beyond "does not crash":
//  - a record read fits its setup, its class is in its table, and it reads
//    back the same once written;
//  - its results and table can be worked for whatever readings it holds;
//  - a table of classes read has named classes with limits above zero.
#include "verification/verification_classes.h"
#include "verification/verification_record.h"
#include "verification/verification_results.h"
#include "verification/verification_table.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vestrix::verification;
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QString why;
  if (const std::optional<VerificationRecord> record = ReadRecordJson(text, &why)) {
    if (SetupProblem(record->setup) || record->taken.size() > Steps(record->setup).size() ||
        FindClass(record->classes, record->setup.className) == nullptr) {
      std::abort();  // a record read can be judged by its own class
    }
    QString again;
    const std::optional<VerificationRecord> back = ReadRecordJson(RecordJson(*record), &again);
    if (!back || RecordJson(*back) != RecordJson(*record)) std::abort();
    const VerificationResults results = Compute(*record);
    if (TableRows(*record, results).size() != record->setup.points.size()) std::abort();
    for (const VerificationClass& c : record->classes) Judge(results, c);
    ReadingsCsv(*record);
  } else if (why.isEmpty()) {
    std::abort();  // a refusal says why
  }
  QString classesWhy;
  if (const std::optional<std::vector<VerificationClass>> classes = ReadClassesJson(text, &classesWhy)) {
    for (const VerificationClass& c : *classes) {
      if (c.name.isEmpty() || !(c.q > 0 && c.b > 0 && c.v > 0 && c.f0 > 0)) std::abort();
    }
  }
  return 0;
}
