/*
 * Checks an audit log's lines one at a time: each must read as a record and name the hash of the
 * record before it. The first failure is kept in broken_, and every later call returns at once
 * without looking at its input.
 */
#include "audit/audit_chain.h"

namespace vestrix::audit {

bool ChainVerifier::feed(const QByteArray& line, const QString& file, qint64 lineNumber) {
  if (broken_) return false;
  // Counted before the line is read, so a break records the failing line's own position in the
  // whole log.
  ++records_;
  QString why;
  RecordFault fault = RecordFault::Unreadable;
  const std::optional<AuditRecord> record = ReadRecord(line, &why, &fault);
  if (!record) {
    broken_ = ChainBreak{records_, file, lineNumber, why,
                         fault == RecordFault::Edited ? ChainBreak::Kind::Edited : ChainBreak::Kind::Unreadable};
    return false;
  }
  // last_ starts at Genesis(), so the first record must name that.
  if (record->previous != last_) {
    broken_ = ChainBreak{records_, file, lineNumber,
                         QStringLiteral("does not follow the record before it (a record was removed, moved or "
                                        "edited before it)"),
                         ChainBreak::Kind::NotFollowing};
    return false;
  }
  last_ = record->hash;
  return true;
}

void ChainVerifier::missing(const QString& file) {
  if (broken_) return;
  // records_ + 1: the break lies at the first record the missing file would have held.
  broken_ = ChainBreak{records_ + 1, file, 0, QStringLiteral("is missing from the log's files"),
                       ChainBreak::Kind::MissingFile};
}

}  // namespace vestrix::audit
