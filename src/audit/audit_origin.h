#pragma once

#include "audit/audit_record.h"

namespace vestrix::audit {

// This program as a record names it: the user the system runs it for (or,
// where it says none, the environment's USER or USERNAME), the host's name,
// the program and its version.
Origin CurrentOrigin(const QString& program, const QString& version);

}  // namespace vestrix::audit
