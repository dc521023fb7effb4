/*
 * Compares an instrument's values with a backup's, pair by pair in table order, and keeps only the
 * differing pairs as changes. For another instrument's backup, a differing Modbus address is
 * skipped and flagged instead.
 */
#include "config/backup_plan.h"

#include "config/parameter_text.h"

#include <algorithm>

namespace vestrix::config {

BackupPlan PlanBackupLoad(const std::vector<protocol::ParameterValue>& held,
                          const std::vector<protocol::ParameterValue>& wanted, bool sameInstrument) {
  BackupPlan plan;
  // Only the common length is compared, so extra entries on either side are ignored.
  const std::size_t n = std::min(held.size(), wanted.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (SameValue(held[i], wanted[i])) continue;
    if (!sameInstrument && wanted[i].parameter->kind == protocol::ValueKind::ModbusAddress) {
      plan.addressKept = true;
      continue;
    }
    plan.changes.push_back({held[i], wanted[i]});
  }
  return plan;
}

}  // namespace vestrix::config
