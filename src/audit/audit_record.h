#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace vestrix::audit {

// What a change of the instrument's configuration leaves in the audit log,
// as the program that made it knows it.
struct AuditEntry {
  // "write" (a parameter), "action" (tare, calibrate, reset-minmax: the
  // parameter holds its name), "batch" (a sealed batch folder: the detail
  // holds its manifest's hash).
  QString event;
  QString serial;  // the instrument's serial number; empty when unknown
  QString parameter;
  QString oldValue;
  QString newValue;
  // Whether the instrument confirmed it (read back as sent, or acted);
  // nothing when it was not asked.
  std::optional<bool> confirmed;
  QString detail;

  bool operator==(const AuditEntry&) const = default;
};

// Who made the change: the OS user and host, the program and its version.
struct Origin {
  QString user;
  QString host;
  QString program;
  QString version;

  bool operator==(const Origin&) const = default;
};

// A record as the log holds it.
struct AuditRecord {
  QByteArray time;  // ISO 8601 with the zone's offset
  Origin origin;
  AuditEntry entry;
  QByteArray previous;  // the hash of the record before, kGenesis for the first
  QByteArray hash;      // its own: SHA-256 of the record without it

  bool operator==(const AuditRecord&) const = default;
};

// The "previous" of the log's first record: 64 zeros.
QByteArray Genesis();

// The line of a record (no newline): a compact JSON object of strings (and
// "confirmed": true, false or null), keys in alphabetical order, ending
// with its own hash, which covers the rest of the
// line and, through "previous", every record before.
QByteArray RecordLine(const QByteArray& time, const Origin& origin, const AuditEntry& entry,
                      const QByteArray& previous);

// Why a line is no record as written: it does not read as one, or its
// bytes are not those its hash was made of.
enum class RecordFault { Unreadable, Edited };

// A line read back as a record, checked on its own: it reads as a record,
// and its hash is that of its bytes. nullopt with *why (and *fault, when
// asked) otherwise; whether it follows the one before is the chain's to
// check.
std::optional<AuditRecord> ReadRecord(const QByteArray& line, QString* why, RecordFault* fault = nullptr);

}  // namespace vestrix::audit
