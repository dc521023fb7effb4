// An audit log's lines from any bytes (a log edited by hand, or cut short
// by a crash). Asserts beyond "does not crash":
//  - a line read as a record is the very line that record writes;
//  - the chain breaks at most once, at a line fed, and never holds for a
//    line that does not read as a record.
#include "audit/audit_chain.h"
#include "audit/audit_record.h"

#include <QList>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vestrix::audit;
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  ChainVerifier chain;
  qint64 number = 0;
  for (const QByteArray& line : text.split('\n')) {
    ++number;
    QString why;
    const std::optional<AuditRecord> record = ReadRecord(line, &why);
    if (record && RecordLine(record->time, record->origin, record->entry, record->previous) != line) std::abort();
    if (!record && why.isEmpty()) std::abort();
    const bool held = chain.feed(line, QStringLiteral("log"), number);
    if (held && !record) std::abort();
    if (!held && (!chain.broken() || chain.broken()->record > number)) std::abort();
  }
  return 0;
}
