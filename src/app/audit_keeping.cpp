/*
 * Records three kinds of event in the audit log that sits beside the settings file: a
 * configuration change, a sealed batch folder and a finished verification. Each public function
 * builds an AuditEntry and hands it to Keep, which appends it together with this program's origin
 * and the caller's wall time, and returns whatever AppendRecord returns.
 */
#include "app/audit_keeping.h"

#include "audit/audit_log.h"
#include "audit/audit_origin.h"
#include "batch/batch_manifest.h"
#include "options/command_line.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace vestrix {

namespace {

// The log path is derived from the settings file, and the origin names "vestrix-pc" with the
// build's version.
std::optional<QString> Keep(const QString& settingsFile, const audit::AuditEntry& entry, std::int64_t wallMs) {
  return audit::AppendRecord(
      audit::AuditLogPathBeside(settingsFile),
      audit::CurrentOrigin(QStringLiteral("vestrix-pc"), QString::fromStdString(options::kVersion)), entry, wallMs);
}

}  // namespace

std::optional<QString> KeepConfigChange(const QString& settingsFile, const config::ConfigChange& change,
                                        const QString& serial, std::int64_t wallMs) {
  // The kind is "action" when change.action is set and "write" otherwise; the held and sent values
  // are kept as given.
  return Keep(settingsFile,
              {change.action ? QStringLiteral("action") : QStringLiteral("write"), serial, change.parameter,
               change.held, change.sent, std::nullopt, QString()},
              wallMs);
}

std::optional<QString> KeepSealedBatch(const QString& settingsFile, const QString& folder, const QString& serial,
                                       std::int64_t wallMs) {
  // If the manifest cannot be hashed, the note carries "?" in place of the hash.
  const std::optional<QByteArray> manifest =
      batch::FileSha256(QDir(folder).filePath(QString::fromLatin1(batch::kManifestName)));
  // The folder's last path component names the batch.
  return Keep(settingsFile,
              {QStringLiteral("batch"), serial, QFileInfo(folder).fileName(), QString(), QString(), std::nullopt,
               QStringLiteral("SHA256SUMS ") + QString::fromLatin1(manifest.value_or("?"))},
              wallMs);
}

std::optional<QString> KeepVerification(const QString& settingsFile, const verification::VerificationRecord& record,
                                        std::int64_t wallMs) {
  // Hashes the record's JSON text, so the entry ties to exactly that content.
  const QByteArray hash = QCryptographicHash::hash(verification::RecordJson(record), QCryptographicHash::Sha256);
  return Keep(
      settingsFile,
      {QStringLiteral("verification"), record.instrument.serial, QStringLiteral("class ") + record.setup.className,
       QString(), record.classMet ? QStringLiteral("met") : QStringLiteral("not met"), std::nullopt,
       QStringLiteral("record ") + QString::fromLatin1(hash.toHex())},
      wallMs);
}

}  // namespace vestrix
