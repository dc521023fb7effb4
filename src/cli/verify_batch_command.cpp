/*
 * Checks a batch folder against its manifest and turns the result into a printed summary and an
 * exit code.
 */
#include "batch/batch_folder.h"
#include "cli/commands.h"
#include "cli/exit_code.h"

namespace vestrix::cli {

// Needs no instrument: the folder and its manifest.
int VerifyBatchCommand(CommandContext& context) {
  const QString folder = QString::fromStdString(context.args().operands.front());
  const batch::Verification v = batch::VerifyBatchFolder(folder);
  if (v.ok()) {
    context.print("all " + std::to_string(v.files) + " files of " + folder.toStdString() + " match its manifest");
    return kDone;
  }
  // On a mismatch, each problem goes out as its own note before kCheckFailed is returned.
  for (const QString& problem : v.problems) context.note(problem.toStdString());
  return kCheckFailed;
}

}  // namespace vestrix::cli
