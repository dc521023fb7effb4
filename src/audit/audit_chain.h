#pragma once

#include "audit/audit_record.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vestrix::audit {

// Where a chain breaks: the record (counted from 1 over the whole log), the
// file and line that hold it, and why.
struct ChainBreak {
  // What broke it: a line that is no record, a record edited, one that
  // does not follow the one before (a record removed, moved or rewritten
  // before it), a file of the log missing.
  enum class Kind { Unreadable, Edited, NotFollowing, MissingFile };

  qint64 record = 0;
  QString file;
  qint64 line = 0;
  QString reason;
  Kind kind = Kind::Unreadable;
};

// The records of a log checked in order: each reads as a record, as it was
// written, and names the hash of the one before. An edited record breaks at
// itself; a removed or moved one at the record after the gap.
class ChainVerifier {
 public:
  // The next line of the log (no newline); false once the chain is broken
  // (what follows is not looked at).
  bool feed(const QByteArray& line, const QString& file, qint64 lineNumber);
  // Breaks the chain where a file is missing from the log's series.
  void missing(const QString& file);

  qint64 records() const { return records_; }
  const std::optional<ChainBreak>& broken() const { return broken_; }
  // The hash the next record must name.
  const QByteArray& last() const { return last_; }

 private:
  qint64 records_ = 0;
  QByteArray last_ = Genesis();
  std::optional<ChainBreak> broken_;
};

}  // namespace vestrix::audit
