#include "audit/audit_record.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace vestrix::audit {

namespace {

// Far longer than any record the program writes.
constexpr qsizetype kMaxLine = 16 * 1024;

QJsonValue Confirmed(const std::optional<bool>& confirmed) {
  return confirmed ? QJsonValue(*confirmed) : QJsonValue(QJsonValue::Null);
}

QJsonObject Content(const QByteArray& time, const Origin& origin, const AuditEntry& entry, const QByteArray& previous) {
  return QJsonObject{{"time", QString::fromLatin1(time)},
                     {"user", origin.user},
                     {"host", origin.host},
                     {"program", origin.program},
                     {"version", origin.version},
                     {"event", entry.event},
                     {"serial", entry.serial},
                     {"parameter", entry.parameter},
                     {"old", entry.oldValue},
                     {"new", entry.newValue},
                     {"confirmed", Confirmed(entry.confirmed)},
                     {"detail", entry.detail},
                     {"previous", QString::fromLatin1(previous)}};
}

QByteArray Compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

QByteArray Sha256Hex(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

bool IsHash(const QByteArray& text) {
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

QByteArray Genesis() { return QByteArray(64, '0'); }

// The hash goes last (JSON objects keep no order of their own: it is put
// there by hand), over the compact form of everything else.
QByteArray RecordLine(const QByteArray& time, const Origin& origin, const AuditEntry& entry,
                      const QByteArray& previous) {
  QByteArray line = Compact(Content(time, origin, entry, previous));
  const QByteArray hash = Sha256Hex(line);
  line.chop(1);
  return line + ",\"hash\":\"" + hash + "\"}";
}

std::optional<AuditRecord> ReadRecord(const QByteArray& line, QString* why, RecordFault* fault) {
  const auto fail = [why, fault](const char* text, RecordFault kind = RecordFault::Unreadable) {
    *why = QString::fromLatin1(text);
    if (fault != nullptr) *fault = kind;
    return std::nullopt;
  };
  if (line.size() > kMaxLine) return fail("is too long for an audit record");
  // The hash is the last member; what comes before it is the content.
  const qsizetype at = line.lastIndexOf(",\"hash\":\"");
  if (at < 0 || !line.endsWith("\"}")) return fail("does not read as an audit record");
  const QByteArray hash = line.mid(at + 9, line.size() - at - 11);
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(line.left(at) + "}", &error);
  if (error.error != QJsonParseError::NoError || !document.isObject() || !IsHash(hash)) {
    return fail("does not read as an audit record");
  }
  const QJsonObject o = document.object();
  static const char* const kTexts[] = {"time",   "user",      "host", "program", "version", "event",
                                       "serial", "parameter", "old",  "new",     "detail",  "previous"};
  for (const char* key : kTexts) {
    if (!o.value(QLatin1String(key)).isString()) return fail("does not read as an audit record");
  }
  const QJsonValue confirmed = o.value(QLatin1String("confirmed"));
  if (!confirmed.isBool() && !confirmed.isNull()) return fail("does not read as an audit record");
  const auto text = [&o](const char* key) { return o.value(QLatin1String(key)).toString(); };
  AuditRecord record;
  record.time = text("time").toLatin1();
  record.origin = {text("user"), text("host"), text("program"), text("version")};
  record.entry = {text("event"),     text("serial"),
                  text("parameter"), text("old"),
                  text("new"),       confirmed.isNull() ? std::nullopt : std::optional<bool>(confirmed.toBool()),
                  text("detail")};
  record.previous = text("previous").toLatin1();
  record.hash = hash;
  if (!IsHash(record.previous)) return fail("does not read as an audit record");
  // The hash of the bytes as they stand: an edit that keeps the JSON's
  // meaning (a space, an escape) is an edit too.
  if (Sha256Hex(line.left(at) + '}') != hash) {
    return fail("is not as it was written (its hash does not match its content)", RecordFault::Edited);
  }
  // A member written twice reads as its last copy, so what is shown would
  // not be all the line says: only the form the program writes is a record.
  if (Compact(Content(record.time, record.origin, record.entry, record.previous)) != line.left(at) + '}') {
    return fail("is not in the form this program writes its records", RecordFault::Edited);
  }
  return record;
}

}  // namespace vestrix::audit
