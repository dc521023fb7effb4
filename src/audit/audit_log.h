#pragma once

#include "audit/audit_chain.h"
#include "audit/audit_record.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vestrix::audit {

// The user's audit log beside the settings file.
QString AuditLogPathBeside(const QString& settingsFile);

// The log's files, oldest first: the path itself, then, once it grew too
// large, "vestrix-audit.2.log", "vestrix-audit.3.log"... each carrying the
// chain on from the one before. A file missing from that series is named.
struct LogFiles {
  std::vector<QString> files;
  std::optional<QString> missing;
};
LogFiles LogFilesOf(const QString& path);
// Where the next record goes: the newest of the files.
QString CurrentLogFile(const QString& path);

struct AppendOptions {
  // A file grows to about this before the next one is begun.
  std::int64_t rotateBytes = 16 * 1024 * 1024;
  // How long another program's append may hold the log (it takes well
  // under a millisecond; a program that hangs holding it is not waited for).
  int lockWaitMs = 3000;
};

// Appends one record, chained to the last, under a lock every program of
// the log takes, so that two appending at once keep the chain. nullopt when
// it is written whole; otherwise why not, and nothing of it is left.
std::optional<QString> AppendRecord(const QString& path, const Origin& origin, const AuditEntry& entry,
                                    std::int64_t wallMs, const AppendOptions& options = {});

// The log's lines in order over its files: the visitor takes each (the
// line, its file and its number there) and says whether to go on. Why a
// file could not be read, or nullopt.
using LineVisitor = std::function<bool(const QByteArray& line, const QString& file, qint64 number)>;
std::optional<QString> ReadLog(const QString& path, const LineVisitor& visit);

struct LogCheck {
  qint64 records = 0;
  std::optional<ChainBreak> broken;
  std::optional<QString> unreadable;

  bool intact() const { return !broken && !unreadable; }
};
LogCheck VerifyLog(const QString& path);

}  // namespace vestrix::audit
