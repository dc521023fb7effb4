/*
 * Implements the audit command over the log kept beside the settings file. show prints the records
 * as text, as CSV, or as the raw JSON lines. verify checks the hash chain, and path prints the
 * current log file. show feeds every line it reads to a ChainVerifier before parsing or filtering
 * it, so a break is found even among records the filter hides; the break is reported only after
 * the listing. verify runs the whole-log check instead and ends a break with kCheckFailed, while
 * show still ends with kDone.
 */
#include "audit/audit_chain.h"
#include "audit/audit_log.h"
#include "audit/audit_record.h"
#include "cli/commands.h"
#include "cli/exit_code.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <optional>
#include <string>

namespace vestrix::cli {

namespace {

std::string Text(const QString& text) { return text.toStdString(); }

QString LogPath(const CommandContext& context) { return audit::AuditLogPathBeside(context.settingsFile()); }

std::string BreakText(const audit::ChainBreak& broken) {
  return "record " + std::to_string(broken.record) + " (" + Text(broken.file) +
         (broken.line > 0 ? ", line " + std::to_string(broken.line) : std::string()) + ") " + Text(broken.reason);
}

// Which records show names: those since a moment, of an instrument, of a parameter.
struct Filter {
  std::optional<QDateTime> since;
  std::optional<QString> serial;
  std::optional<QString> parameter;

  // Every filter that is set must match. The record's time is parsed with milliseconds and must
  // not be before since. The serial must be exactly equal. The parameter is compared ignoring
  // case, so --param TARE finds the records of tare.
  bool wants(const audit::AuditRecord& record) const {
    if (since && QDateTime::fromString(QString::fromLatin1(record.time), Qt::ISODateWithMs) < *since) return false;
    if (serial && record.entry.serial != *serial) return false;
    return !parameter || record.entry.parameter.compare(*parameter, Qt::CaseInsensitive) == 0;
  }
};

// Unset options leave their field empty. Only --since is checked here: a text that Qt's ISO parser
// rejects ends with kUsage.
Filter FilterOf(const CommandContext& context) {
  Filter filter;
  if (const std::optional<std::string> since = context.args().value("--since")) {
    const QDateTime moment = QDateTime::fromString(QString::fromStdString(*since), Qt::ISODate);
    if (!moment.isValid()) {
      throw CommandEnd{kUsage,
                       "--since takes a date or a moment in ISO 8601 (2026-12-01, 2026-12-01T08:00), not " + *since};
    }
    filter.since = moment;
  }
  if (const std::optional<std::string> device = context.args().value("--device")) {
    filter.serial = QString::fromStdString(*device);
  }
  if (const std::optional<std::string> parameter = context.args().value("--param")) {
    filter.parameter = QString::fromStdString(*parameter);
  }
  return filter;
}

// An entry with no confirmation value is one the instrument was never asked to confirm.
QString Confirmation(const std::optional<bool>& confirmed) {
  if (!confirmed) return QStringLiteral("not asked");
  return *confirmed ? QStringLiteral("confirmed") : QStringLiteral("not confirmed");
}

// Builds one readable line per record: time, user@host, program, version and serial. A write then
// adds "PARAM OLD -> NEW", and any other event adds "EVENT PARAM". The detail follows when
// present, then the confirmation after a comma.
std::string TextLine(const audit::AuditRecord& r) {
  const QString serial = r.entry.serial.isEmpty() ? QStringLiteral("(no serial)") : r.entry.serial;
  QString line = QString::fromLatin1(r.time) + QLatin1Char(' ') + r.origin.user + QLatin1Char('@') + r.origin.host +
                 QLatin1Char(' ') + r.origin.program + QLatin1Char(' ') + r.origin.version + QLatin1Char(' ') + serial +
                 QLatin1Char(' ');
  if (r.entry.event == QLatin1String("write")) {
    line += r.entry.parameter + QLatin1Char(' ') + r.entry.oldValue + QStringLiteral(" -> ") + r.entry.newValue;
  } else {
    line += r.entry.event + QLatin1Char(' ') + r.entry.parameter;
  }
  if (!r.entry.detail.isEmpty()) line += QLatin1Char(' ') + r.entry.detail;
  return Text(line + QStringLiteral(", ") + Confirmation(r.entry.confirmed));
}

// Quotes a field only when it holds the separator ';', a double quote or a line break, and doubles
// the quotes inside: a"b becomes "a""b". Plain fields stay bare.
QString CsvField(const QString& field) {
  if (!field.contains(QLatin1Char(';')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')) &&
      !field.contains(QLatin1Char('\r'))) {
    return field;
  }
  QString quoted = field;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

std::string CsvLine(const audit::AuditRecord& r) {
  // The order must stay in step with the header that Show prints. confirmed is empty when the
  // instrument was not asked, and yes or no otherwise.
  const QStringList fields = {QString::fromLatin1(r.time),
                              r.origin.user,
                              r.origin.host,
                              r.origin.program,
                              r.origin.version,
                              r.entry.serial,
                              r.entry.event,
                              r.entry.parameter,
                              r.entry.oldValue,
                              r.entry.newValue,
                              r.entry.confirmed ? QString::fromLatin1(*r.entry.confirmed ? "yes" : "no") : QString(),
                              r.entry.detail,
                              QString::fromLatin1(r.previous),
                              QString::fromLatin1(r.hash)};
  QStringList quoted;
  for (const QString& field : fields) quoted << CsvField(field);
  return Text(quoted.join(QLatin1Char(';')));
}

int Show(CommandContext& context) {
  const Filter filter = FilterOf(context);
  // The format is checked before any output, so a wrong one prints nothing, not even the CSV
  // header.
  const std::string format = context.args().value("--format").value_or("text");
  if (format != "text" && format != "csv" && format != "json") {
    throw CommandEnd{kUsage, "--format is text, csv or json, not " + format};
  }
  if (format == "csv") {
    context.print("time;user;host;program;version;serial;event;parameter;old;new;confirmed;detail;previous;hash");
  }
  // Shown as they are read, the chain checked meanwhile: what breaks it is
  // said, and the records after it are shown all the same.
  audit::ChainVerifier chain;
  bool printed = true;
  const std::optional<QString> unreadable =
      audit::ReadLog(LogPath(context), [&](const QByteArray& line, const QString& file, qint64 number) {
        // Every line reaches the verifier with the file's native path and its line number, which
        // BreakText later shows.
        chain.feed(line, QDir::toNativeSeparators(file), number);
        QString why;
        const std::optional<audit::AuditRecord> record = audit::ReadRecord(line, &why);
        // A line that is not a record is reported on standard error with its file and line, then
        // skipped, and reading goes on.
        if (!record) {
          context.note(Text(QDir::toNativeSeparators(file)) + ", line " + std::to_string(number) + ": " + Text(why));
          return true;
        }
        if (!filter.wants(*record)) return true;
        // json writes the log's own bytes plus a newline, while csv and text reformat the parsed
        // record. The callback hands back to ReadLog whether the output was written.
        printed = format == "json"  ? context.write(line + '\n')
                  : format == "csv" ? context.print(CsvLine(*record))
                                    : context.print(TextLine(*record));
        return printed;
      });
  // A log that cannot be read ends with kOutputFailed, even when some records were already shown.
  if (unreadable) throw CommandEnd{kOutputFailed, "cannot read the audit log: " + Text(*unreadable)};
  if (chain.broken()) {
    context.note("the audit log's chain is broken at " + BreakText(*chain.broken()) +
                 ": what it shows from there may have been changed");
  }
  return kDone;
}

int Verify(CommandContext& context) {
  const QString path = LogPath(context);
  const audit::LogCheck check = audit::VerifyLog(path);
  if (check.unreadable) throw CommandEnd{kOutputFailed, "cannot read the audit log: " + Text(*check.unreadable)};
  if (check.broken) {
    context.print("the audit log's chain is broken at " + BreakText(*check.broken));
    return kCheckFailed;
  }
  // The file count comes from LogFilesOf on the same path, so the message can say how many files
  // the log spans, in the singular for one.
  const std::size_t files = audit::LogFilesOf(path).files.size();
  // An empty log is reported with its path rather than as a chain of zero records.
  context.print(check.records == 0
                    ? "the audit log holds no record yet (" + Text(QDir::toNativeSeparators(path)) + ")"
                    : "the audit log's " + std::to_string(check.records) + " records hold their chain (" +
                          std::to_string(files) + (files == 1 ? " file)" : " files)"));
  return kDone;
}

}  // namespace

// Needs no instrument: the log beside the settings file.
int AuditCommand(CommandContext& context) {
  const std::vector<std::string>& operands = context.args().operands;
  const std::string& action = operands.front();
  if (operands.size() != 1) throw CommandEnd{kUsage, "usage: vestrix-cli audit show | verify | path"};
  if (action != "show") {
    // --device is common to every command, but here it only filters show, so it is refused with
    // verify and path like the other show options.
    for (const char* showOnly : {"--since", "--param", "--format", "--device"}) {
      if (context.args().has(showOnly)) throw CommandEnd{kUsage, std::string(showOnly) + " goes with audit show"};
    }
  }
  if (action == "show") return Show(context);
  if (action == "verify") return Verify(context);
  if (action == "path") {
    // Prints what CurrentLogFile gives for the log path, with native separators.
    context.print(Text(QDir::toNativeSeparators(audit::CurrentLogFile(LogPath(context)))));
    return kDone;
  }
  throw CommandEnd{kUsage, "audit: '" + action + "' is none of show, verify, path"};
}

}  // namespace vestrix::cli
