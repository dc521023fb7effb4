/*
 * Reads a log in one pass. Every line goes to a ChainVerifier, and a deque keeps only the last
 * keep records the filter accepts. The chain's result becomes the check, unless a file is missing
 * from the series, in which case a separate VerifyLog pass replaces it.
 */
#include "audit/audit_reading.h"

#include "audit/audit_chain.h"

#include <QDir>

#include <deque>

namespace vestrix::audit {

AuditReading ReadAuditRecords(const QString& path, const std::function<bool(const AuditRecord&)>& wanted,
                              std::size_t keep) {
  AuditReading reading;
  ChainVerifier chain;
  std::deque<AuditRecord> last;
  reading.check.unreadable = ReadLog(path, [&](const QByteArray& line, const QString& file, qint64 number) {
    chain.feed(line, QDir::toNativeSeparators(file), number);
    QString why;
    std::optional<AuditRecord> record = ReadRecord(line, &why);
    // Lines that are no record, and records the filter refuses, were still fed to the chain above.
    if (!record || !wanted(*record)) return true;
    ++reading.matched;
    last.push_back(std::move(*record));
    if (last.size() > keep) last.pop_front();
    return true;
  });
  reading.check.broken = chain.broken();
  // Counts only the records before the break: a break reported at record 5 gives 4.
  reading.check.records = chain.broken() ? chain.broken()->record - 1 : chain.records();
  // A file missing from the series: the chain is checked up to the gap.
  if (LogFilesOf(path).missing && !reading.check.unreadable) reading.check = VerifyLog(path);
  reading.records.assign(std::make_move_iterator(last.begin()), std::make_move_iterator(last.end()));
  return reading;
}

}  // namespace vestrix::audit
