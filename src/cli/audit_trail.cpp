/*
 * Turns the CLI's changes into audit log entries. KeepAuditRecord appends an entry to the log
 * beside the settings file, stamped with this program's name, its version and the environment's
 * current time. WriteEntry shapes a parameter write, using its read-back result as the
 * confirmation.
 */
#include "cli/audit_trail.h"

#include "audit/audit_log.h"
#include "audit/audit_origin.h"
#include "options/command_line.h"

namespace vestrix::cli {

bool KeepAuditRecord(CommandContext& context, const audit::AuditEntry& entry) {
  const QString path = audit::AuditLogPathBeside(context.settingsFile());
  const audit::Origin origin =
      audit::CurrentOrigin(QStringLiteral("vestrix-cli"), QString::fromStdString(options::kVersion));
  // A failure is noted and returns false without throwing, so the change already made is still
  // reported.
  if (const std::optional<QString> failed = audit::AppendRecord(path, origin, entry, context.env().unixMs())) {
    context.note("the audit log did not keep " + entry.parameter.toStdString() + " (" + failed->toStdString() +
                 "): the change was made all the same");
    return false;
  }
  return true;
}

audit::AuditEntry WriteEntry(CommandContext& context, const std::string& parameter, const std::string& held,
                             const std::string& sent, bool readBack) {
  return {QStringLiteral("write"),
          QString::fromStdString(context.deviceSerial()),
          QString::fromStdString(parameter),
          QString::fromStdString(held),
          QString::fromStdString(sent),
          readBack,
          QString()};
}

}  // namespace vestrix::cli
