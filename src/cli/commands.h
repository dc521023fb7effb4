#pragma once

#include "cli/command_context.h"

namespace vestrix::cli {

// The commands of the program; each returns its exit code, or ends with
// CommandEnd.
int ListCommand(CommandContext& context);
int WatchCommand(CommandContext& context);
int RecordCommand(CommandContext& context);
int GetCommand(CommandContext& context);
int SetCommand(CommandContext& context);
// tare, calibrate, reset-minmax.
int ActionCommand(CommandContext& context);
int TestsCommand(CommandContext& context);
// Holds the instrument and serves it to the other programs of the user.
int ServeCommand(CommandContext& context);
// What the parameters take, from the program's own table.
int DescribeCommand(CommandContext& context);
// The test methods kept beside the settings: list, show, export, import.
int MethodsCommand(CommandContext& context);
// Checks a sealed batch folder against its manifest.
int VerifyBatchCommand(CommandContext& context);
// The audit log of the configuration's changes: show, verify, path.
int AuditCommand(CommandContext& context);
// The guided verification of the force input against reference loads.
int CheckCalibrationCommand(CommandContext& context);

}  // namespace vestrix::cli
