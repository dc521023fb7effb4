/*
 * Reads and checks the options of a sealed test batch, then seals it. ReadBatchOptions validates
 * every batch option, the specimen pattern included, before it looks at --batch-folder, and
 * refuses those options when no folder is given. SealTestsBatch copies the report data into a
 * SealedBatch along with the batch record and the method. It then lets batch::SealBatch call back
 * to write the PDF report, which carries the digest of the raw data.
 */
#include "cli/batch_options.h"

#include "batch/batch_folder.h"
#include "capture/numbered_labels.h"
#include "cli/exit_code.h"
#include "cli/report_program.h"
#include "figures/figure_table.h"

#include <QFileInfo>

namespace vestrix::cli {

namespace {

constexpr int kMaxField = 200;
constexpr int kMaxNotes = 4000;

// An absent option gives an empty string. The length counts QString units, so an --operator of 201
// characters ends with kUsage while one of 200 passes.
QString Checked(const CommandContext& context, const char* option, int longest) {
  const std::optional<std::string> given = context.args().value(option);
  if (!given) return {};
  const QString text = QString::fromStdString(*given);
  if (text.size() > longest) {
    throw CommandEnd{kUsage, std::string(option) + " is longer than " + std::to_string(longest) + " characters"};
  }
  return text;
}

}  // namespace

std::optional<BatchOptions> ReadBatchOptions(const CommandContext& context) {
  BatchOptions options;
  options.record.operatorName = Checked(context, "--operator", kMaxField);
  options.record.lot = Checked(context, "--lot", kMaxField);
  options.record.notes = Checked(context, "--notes", kMaxNotes);
  options.record.specimenPattern = Checked(context, "--specimen-pattern", capture::kMaxSpecimenNumbering);
  QString why;
  // The pattern is read even when it is empty and before --batch-folder is looked at, so a bad
  // pattern is reported first.
  if (!capture::SpecimenNumbering::Read(options.record.specimenPattern, &why)) {
    throw CommandEnd{kUsage, "--specimen-pattern '" + options.record.specimenPattern.toStdString() +
                                 "' is not a pattern: " + why.toStdString()};
  }
  const std::optional<std::string> folder = context.args().value("--batch-folder");
  if (!folder) {
    for (const char* option : {"--operator", "--lot", "--notes", "--specimen-pattern"}) {
      if (context.args().has(option)) {
        throw CommandEnd{kUsage, std::string(option) + " goes with --batch-folder, which seals the batch it names"};
      }
    }
    return std::nullopt;
  }
  options.parent = QString::fromStdString(*folder);
  // The folder must already exist; the batch folder is made inside it.
  if (!QFileInfo(options.parent).isDir()) {
    throw CommandEnd{kUsage, "--batch-folder '" + *folder + "' is not a folder"};
  }
  return options;
}

std::string SealTestsBatch(CommandContext& context, const BatchOptions& options, const capture::ReportData& data,
                           const methods::Method& method, int language) {
  ConsoleEnvironment& env = context.env();
  const QString page = ReportPage(context);
  batch::SealedBatch sealed;
  sealed.data = data;
  sealed.data.record = options.record;
  sealed.data.record.methodName = method.name;
  sealed.method = method;
  sealed.sealedMs = env.unixMs();
  const batch::SealResult result =
      batch::SealBatch(options.parent, sealed, env.decimalSeparator,
                       [&](const QString& pdf, const QByteArray& rawDigest) -> std::optional<QString> {
                         // The callback works on a copy, so each report written carries the
                         // raw-data digest that SealBatch hands in, and sealed.data stays as it
                         // was.
                         capture::ReportData report = sealed.data;
                         report.rawDataSha256 = QString::fromLatin1(rawDigest);
                         const std::optional<std::string> failed =
                             WriteReport(env.reportProgram, report, pdf, language, env.decimalSeparator, page);
                         return failed ? std::optional(QString::fromStdString(*failed)) : std::nullopt;
                       });
  // An empty error means the batch was sealed; anything else ends with kOutputFailed.
  if (!result.error.isEmpty()) {
    throw CommandEnd{kOutputFailed,
                     "the batch was not sealed, and no folder is left of it: " + result.error.toStdString()};
  }
  return result.folder.toStdString();
}

}  // namespace vestrix::cli
