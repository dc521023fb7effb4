#pragma once

#include "audit/audit_record.h"

namespace vestrix::audit {

// This program as a record names it: the user logged in (from the
// environment the system gives every program: USER, or USERNAME on
// Windows), the host's name, the program and its version.
Origin CurrentOrigin(const QString& program, const QString& version);

}  // namespace vestrix::audit
