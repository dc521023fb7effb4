/*
 * Runs the tare, calibrate and reset-minmax commands. The command's name picks a protocol code,
 * and the connected session sends it. An audit record of the action is kept, then one confirming
 * line is printed. A missing reply ends the command only after that record is written, so the log
 * also holds actions that went unanswered.
 */
#include "cli/audit_trail.h"
#include "cli/commands.h"
#include "cli/exit_code.h"
#include "protocol/message_codes.h"

namespace vestrix::cli {

int ActionCommand(CommandContext& context) {
  const std::string& name = context.args().command->name;
  // Any name other than "tare" or "calibrate" sends kResetMinMax.
  const std::uint8_t code = name == "tare"        ? protocol::kTaring
                            : name == "calibrate" ? protocol::kInputCalibration
                                                  : protocol::kResetMinMax;
  InstrumentSession& session = context.connect();
  const bool acted = session.act(code);
  // Kept whether the instrument answered or not: it may have acted.
  const bool kept = KeepAuditRecord(context, {QStringLiteral("action"), QString::fromStdString(context.deviceSerial()),
                                              QString::fromStdString(name), QString(), QString(), acted, QString()});
  if (!acted) throw NoReplyEnd(session, "no reply from the instrument within one second (" + name + ")");
  context.print(name == "tare" ? "tared" : name == "calibrate" ? "calibrated" : "minimum and maximum reset");
  // An audit record that was not kept turns an action the instrument confirmed into kOutputFailed.
  return kept ? kDone : kOutputFailed;
}

}  // namespace vestrix::cli
