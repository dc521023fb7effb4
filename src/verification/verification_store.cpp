/*
 * Keeps verification files in a verifications folder beside the settings file. Each instrument
 * gets a folder named from its serial, holding incomplete.json for the verification under way and
 * one file per finished verification, named by its finish time; preferences.json sits beside these
 * folders. Every read is capped at kMaxRecordFile, and records are read through ReadRecordJson, so
 * a file that fails its checks is reported or passed over rather than used.
 */
#include "verification/verification_store.h"

#include "files/small_file.h"
#include "files/whole_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace vestrix::verification {

namespace {

// The largest file read, 1 MiB.
constexpr qint64 kMaxRecordFile = 1024 * 1024;

// A serial as a folder name: what a file name cannot hold becomes '_'.
QString FolderName(const QString& serial) {
  QString name;
  for (const QChar c : serial) {
    // Letters, digits, '-' and '.' are kept, so the serial AB 12/3 becomes the folder AB_12_3.
    name += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') ? c : QLatin1Char('_');
  }
  // An empty name or one starting with '.' gets a prefix, so '' becomes serial_ and '..' becomes
  // serial_..; no folder name starts with a dot.
  if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QStringLiteral("serial_"));
  return name;
}

QString IncompletePath(const QString& settingsFile, const QString& serial) {
  return QDir(InstrumentFolder(settingsFile, serial)).filePath(QStringLiteral("incomplete.json"));
}

std::optional<QString> Write(const QString& path, const QByteArray& content) {
  // mkpath also makes any missing parent folders.
  if (!QDir().mkpath(QFileInfo(path).path()))
    return QStringLiteral("cannot make the folder %1").arg(QFileInfo(path).path());
  if (const std::optional<files::WriteFailure> failure = files::WriteWholeFile(path, content)) {
    return failure->notRegularFile ? QStringLiteral("%1 is not a regular file").arg(path)
                                   : QStringLiteral("%1: %2").arg(path, failure->reason);
  }
  return std::nullopt;
}

}  // namespace

QString InstrumentFolder(const QString& settingsFile, const QString& serial) {
  return QFileInfo(settingsFile).dir().filePath(QStringLiteral("verifications/") + FolderName(serial));
}

std::optional<VerificationRecord> Incomplete(const QString& settingsFile, const QString& serial, QString* why) {
  const QString path = IncompletePath(settingsFile, serial);
  const files::SmallFile file = files::ReadSmallFile(path, kMaxRecordFile);
  // A missing file returns nullopt with *why untouched, while a file that cannot be read or parsed
  // sets *why.
  if (file.missing) return std::nullopt;
  if (!file.error.isEmpty()) {
    *why = QStringLiteral("%1: %2").arg(path, file.error);
    return std::nullopt;
  }
  QString reason;
  std::optional<VerificationRecord> record = ReadRecordJson(file.content, &reason);
  if (!record) *why = QStringLiteral("%1: %2").arg(path, reason);
  return record;
}

std::optional<QString> KeepIncomplete(const QString& settingsFile, const VerificationRecord& record) {
  return Write(IncompletePath(settingsFile, record.instrument.serial), RecordJson(record));
}

std::optional<QString> DiscardIncomplete(const QString& settingsFile, const QString& serial) {
  QFile file(IncompletePath(settingsFile, serial));
  if (file.exists() && !file.remove()) return QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
  return std::nullopt;
}

std::optional<QString> KeepFinished(const QString& settingsFile, const VerificationRecord& record) {
  // The time as a file name: digits alone, so that names sort by it.
  QString stamp;
  // An ISO 8601 time's digits run year, month, day, hour, minute and second, then the offset's
  // digits; left(14) keeps them through the seconds.
  for (const char c : record.finished) {
    if (c >= '0' && c <= '9') stamp += QLatin1Char(c);
  }
  const QString path =
      QDir(InstrumentFolder(settingsFile, record.instrument.serial)).filePath(stamp.left(14) + QStringLiteral(".json"));
  // The finished record is written before the incomplete one is removed, so a failed write leaves
  // the work in progress on disk.
  if (std::optional<QString> failure = Write(path, RecordJson(record))) return failure;
  return DiscardIncomplete(settingsFile, record.instrument.serial);
}

std::optional<VerificationRecord> LastVerified(const QString& settingsFile, const QString& serial) {
  const QDir folder(InstrumentFolder(settingsFile, serial));
  // Names sort by their digit stamps, oldest first, so walking in reverse tries the newest first.
  QStringList names = folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
  names.removeAll(QStringLiteral("incomplete.json"));
  // The newest that reads: one damaged does not hide the one before.
  for (auto name = names.crbegin(); name != names.crend(); ++name) {
    const files::SmallFile file = files::ReadSmallFile(folder.filePath(*name), kMaxRecordFile);
    QString why;
    // A file that does not pass ReadRecordJson, or a record that is not complete, is passed over.
    if (std::optional<VerificationRecord> record = ReadRecordJson(file.content, &why); record && record->complete()) {
      return record;
    }
  }
  return std::nullopt;
}

namespace {

QString PreferencesPath(const QString& settingsFile) {
  return QFileInfo(settingsFile).dir().filePath(QStringLiteral("verifications/preferences.json"));
}

}  // namespace

VerificationPreferences LoadPreferences(const QString& settingsFile) {
  VerificationPreferences preferences;
  const files::SmallFile file = files::ReadSmallFile(PreferencesPath(settingsFile), kMaxRecordFile);
  const QJsonObject root = QJsonDocument::fromJson(file.content).object();
  // Any root without version 1 leaves every preference at its default.
  if (root.value(QStringLiteral("version")).toInt() != 1) return preferences;
  // A missing value gives 12 months, and the result is clamped to 0..240. 0 is kept, and Overdue
  // treats it as never due.
  preferences.intervalMonths = std::clamp(root.value(QStringLiteral("interval_months")).toInt(12), 0, 240);
  QString why;
  // The setup is stored as a whole record so that ReadRecordJson checks it; a setup that fails
  // keeps the default.
  if (const std::optional<VerificationRecord> last = ReadRecordJson(
          QJsonDocument(root.value(QStringLiteral("setup")).toObject()).toJson(QJsonDocument::Compact), &why)) {
    preferences.setup = last->setup;
  }
  return preferences;
}

std::optional<QString> SavePreferences(const QString& settingsFile, const VerificationPreferences& preferences) {
  QJsonObject root{{QStringLiteral("version"), 1}, {QStringLiteral("interval_months"), preferences.intervalMonths}};
  if (preferences.setup) {
    VerificationRecord record;
    record.setup = *preferences.setup;
    // ReadRecordJson requires a class table, so the defaults are stored with the setup.
    record.classes = DefaultClasses();
    root.insert(QStringLiteral("setup"), QJsonDocument::fromJson(RecordJson(record)).object());
  }
  return Write(PreferencesPath(settingsFile), QJsonDocument(root).toJson(QJsonDocument::Indented));
}

bool Overdue(const VerificationRecord& last, std::int64_t nowWallMs, int months) {
  if (months < 1) return false;
  const QDateTime finished = QDateTime::fromString(QString::fromLatin1(last.finished), Qt::ISODate);
  // A finish time that does not parse counts as overdue.
  if (!finished.isValid()) return true;
  // With 12 months, the verification becomes overdue at the same clock time one calendar year
  // after it finished.
  return finished.addMonths(months).toMSecsSinceEpoch() <= nowWallMs;
}

}  // namespace vestrix::verification
