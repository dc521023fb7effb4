#pragma once

#include "protocol/parameter_reply.h"

#include <vector>

namespace vestrix::config {

// A value a loaded backup changes: what the instrument holds, and what the
// backup has.
struct BackupChange {
  protocol::ParameterValue held;
  protocol::ParameterValue wanted;
};

// What loading a backup into an instrument writes: the values that differ,
// in the table's order. A backup of another instrument keeps this one's
// Modbus address (two instruments on one bus must not share one), and says
// so when it differs.
struct BackupPlan {
  std::vector<BackupChange> changes;
  bool addressKept = false;
};

// held and wanted: every parameter in the table's order.
BackupPlan PlanBackupLoad(const std::vector<protocol::ParameterValue>& held,
                          const std::vector<protocol::ParameterValue>& wanted, bool sameInstrument);

}  // namespace vestrix::config
