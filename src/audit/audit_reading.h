#pragma once

#include "audit/audit_log.h"
#include "audit/audit_record.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace vestrix::audit {

// The records of a log a filter keeps, at most the last so many of them
// (a long log stays a bounded list), with the chain checked in the same
// pass. Lines that are no record are left out (the chain names the first).
struct AuditReading {
  std::vector<AuditRecord> records;
  qint64 matched = 0;  // all the filter kept, shown or not
  LogCheck check;
};
AuditReading ReadAuditRecords(const QString& path, const std::function<bool(const AuditRecord&)>& wanted,
                              std::size_t keep);

}  // namespace vestrix::audit
