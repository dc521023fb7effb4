#pragma once

#include "audit/audit_record.h"
#include "cli/command_context.h"

#include <string>

namespace vestrix::cli {

// Keeps a change the command made in the user's audit log. A record that could
// not be written is said at once on standard error; false then, and the
// command ends with exit 6 once its work is done.
bool KeepAuditRecord(CommandContext& context, const audit::AuditEntry& entry);

// A parameter's write to the instrument connected as an entry: its name,
// the value held before and the one sent, and whether it reads back as sent.
audit::AuditEntry WriteEntry(CommandContext& context, const std::string& parameter, const std::string& held,
                             const std::string& sent, bool readBack);

}  // namespace vestrix::cli
