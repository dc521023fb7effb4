#pragma once

#include "capture/batch_record.h"
#include "capture/report_data.h"
#include "cli/command_context.h"
#include "methods/method.h"

#include <QString>

#include <optional>
#include <string>

namespace vestrix::cli {

// The batch the tests command seals: what --operator, --lot,
// --specimen-pattern and --notes say of it, and the folder --batch-folder
// makes it in.
struct BatchOptions {
  capture::BatchRecord record;
  QString parent;
};

// The batch options, checked before a test is taken; nullopt without
// --batch-folder (CommandEnd when one goes without it, or is wrong).
std::optional<BatchOptions> ReadBatchOptions(const CommandContext& context);

// Seals the tests as a batch folder, their figures as judged by the method
// (methods::JudgeByMethod, the rules as given where none is named), the
// report in this language.
// Returns the folder's path; CommandEnd when it could not be made.
std::string SealTestsBatch(CommandContext& context, const BatchOptions& options, const capture::ReportData& data,
                           const methods::Method& method, int language);

}  // namespace vestrix::cli
