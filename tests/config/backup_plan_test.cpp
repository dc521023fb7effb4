/*
 * Checks PlanBackupLoad, which compares the instrument's held values with a backup's wanted
 * values. Each case changes a float, the Modbus address, or both, and says whether the backup
 * comes from the same instrument. It then checks the number of planned changes and whether the
 * address was kept.
 */
#include "config/backup_plan.h"

#include "protocol/parameter_table.h"

#include <gtest/gtest.h>

#include <string>

namespace vestrix::config {
namespace {

// Every parameter at its first value: a number 1, a list's first entry.
std::vector<protocol::ParameterValue> Defaults() {
  std::vector<protocol::ParameterValue> values;
  for (const protocol::Parameter& p : protocol::Parameters()) {
    protocol::ParameterValue v;
    v.parameter = &p;
    v.number = 1;
    v.integer = 1;
    // Only the Modbus address starts at byte 1; every other parameter's byte is 0.
    v.byte = p.kind == protocol::ValueKind::ModbusAddress ? 1 : 0;
    values.push_back(v);
  }
  return values;
}

// Gives the first parameter of the kind, or 0 when no parameter has it.
std::size_t IndexOf(protocol::ValueKind kind) {
  const auto& all = protocol::Parameters();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].kind == kind) return i;
  }
  return 0;
}

struct PlanCase {
  const char* name;
  bool changeNumber;
  bool changeAddress;
  bool sameInstrument;
  // changes is the expected number of planned writes; addressKept says the backup's different
  // address was not applied.
  std::size_t changes;
  bool addressKept;
};

class BackupPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(BackupPlanTest, WritesWhatDiffersAndKeepsAnotherInstrumentsAddress) {
  const PlanCase& c = GetParam();
  const std::vector<protocol::ParameterValue> held = Defaults();
  std::vector<protocol::ParameterValue> wanted = held;
  if (c.changeNumber) wanted[IndexOf(protocol::ValueKind::Float32)].number = 2.5F;
  if (c.changeAddress) wanted[IndexOf(protocol::ValueKind::ModbusAddress)].byte = 7;
  const BackupPlan plan = PlanBackupLoad(held, wanted, c.sameInstrument);
  ASSERT_EQ(plan.changes.size(), c.changes);
  EXPECT_EQ(plan.addressKept, c.addressKept);
  for (const BackupChange& change : plan.changes) {
    EXPECT_EQ(change.held.parameter, change.wanted.parameter);
  }
  // In every case that changes the number it is the only change, so front() holds 1 against 2.5.
  if (c.changeNumber) {
    EXPECT_EQ(plan.changes.front().held.number, 1.0F);
    EXPECT_EQ(plan.changes.front().wanted.number, 2.5F);
  }
}

// For another instrument, a differing address is kept rather than written: a number and an address
// both changed give one change and addressKept true. An equal address sets no flag.
INSTANTIATE_TEST_SUITE_P(Cases, BackupPlanTest,
                         ::testing::Values(PlanCase{"nothing_differs", false, false, true, 0, false},
                                           PlanCase{"a_number", true, false, true, 1, false},
                                           PlanCase{"the_address_same_instrument", false, true, true, 1, false},
                                           PlanCase{"the_address_another_instrument", true, true, false, 1, true},
                                           PlanCase{"another_instrument_same_address", true, false, false, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vestrix::config
