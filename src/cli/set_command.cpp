#include "cli/commands.h"
#include "cli/configuration_backup.h"
#include "cli/exit_code.h"
#include "cli/parameter_access.h"
#include "cli/parameter_text.h"

#include <QFile>
#include <QStringList>

#include <variant>

namespace vestrix::cli {

namespace {

// Far more than a backup of 27 values takes.
constexpr qint64 kMaxBackupSize = 1024 * 1024;

// The value a backup holds, as a write: through the same parsing as a typed
// value (its words are exact, so nothing is clamped).
protocol::Command BackupWrite(const protocol::ParameterValue& value) {
  return std::get<ValueWrite>(ParseValueWrite(*value.parameter, ValueWords(value))).command;
}

std::string Values(std::size_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

// A backup's bytes from a file, or from standard input ("-": read to its
// end, but never more than a backup takes).
QByteArray BackupBytes(const std::string& path, std::FILE* in) {
  if (path == "-") {
    QFile input;
    if (!input.open(in, QIODevice::ReadOnly)) {
      throw CommandEnd{kUsage, "cannot read the standard input; nothing was sent"};
    }
    QByteArray document;
    while (document.size() <= kMaxBackupSize) {
      const QByteArray part = input.read(64 * 1024);
      if (part.isEmpty()) break;
      document += part;
    }
    if (document.size() > kMaxBackupSize) {
      throw CommandEnd{kUsage, "the standard input is too large for a backup; nothing was sent"};
    }
    return document;
  }
  QFile file(QString::fromStdString(path));
  // Unbuffered, size checked first: a FIFO or a device is not read forever.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    throw CommandEnd{kUsage, "cannot read " + path + ": " + file.errorString().toStdString() + "; nothing was sent"};
  }
  if (file.isSequential()) throw CommandEnd{kUsage, path + " is not a regular file; nothing was sent"};
  if (file.size() > kMaxBackupSize) throw CommandEnd{kUsage, path + " is too large for a backup; nothing was sent"};
  return file.readAll();
}

std::vector<protocol::ParameterValue> ReadBackupFile(const std::string& path, std::FILE* in) {
  const QByteArray document = BackupBytes(path, in);
  std::variant<std::vector<protocol::ParameterValue>, std::string> backup = ReadBackup(document);
  if (const std::string* wrong = std::get_if<std::string>(&backup)) {
    throw CommandEnd{kUsage,
                     (path == "-" ? std::string("the standard input") : path) + ": " + *wrong + "; nothing was sent"};
  }
  return std::get<std::vector<protocol::ParameterValue>>(std::move(backup));
}

// The parameters a restore may write: those --only names, all but those
// --except names, or all.
std::vector<bool> Restored(const CommandContext& context, const std::vector<protocol::ParameterValue>& wanted) {
  const std::optional<std::string> only = context.args().value("--only");
  const std::optional<std::string> except = context.args().value("--except");
  if (only && except) throw CommandEnd{kUsage, "--only and --except go not together"};
  std::vector<bool> restored(wanted.size(), !only);
  if (!only && !except) return restored;
  const QStringList names = QString::fromStdString(only ? *only : *except).split(QLatin1Char(','));
  for (const QString& name : names) {
    const protocol::Parameter& named = NamedParameter(name.trimmed().toStdString());  // an unknown name: exit 2
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      if (wanted[i].parameter == &named) restored[i] = only.has_value();
    }
  }
  return restored;
}

int Restore(CommandContext& context, const std::string& path) {
  const std::vector<protocol::ParameterValue> wanted = ReadBackupFile(path, context.env().in);
  const std::vector<bool> restored = Restored(context, wanted);
  const bool dryRun = context.args().has("--dry-run");
  InstrumentSession& session = context.connect();
  const std::vector<protocol::ParameterValue> held = ReadParameters(session, AllParameters());
  // What differs, in the parameters' order: to be written, or kept (said,
  // so that nobody takes the instrument for a copy of the backup).
  std::vector<std::size_t> differing;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (SameValue(wanted[i], held[i])) continue;
    const std::string name = wanted[i].parameter->name;
    if (!restored[i]) {
      ++kept;
      context.print(name + ": " + ValueWords(held[i]) + " kept (the backup has " + ValueWords(wanted[i]) + ")");
      continue;
    }
    differing.push_back(i);
    context.print(name + ": " + ValueWords(held[i]) + " -> " + ValueWords(wanted[i]) +
                  (dryRun ? " (not sent: a dry run)" : ""));
  }
  if (dryRun || differing.empty()) {
    context.print(!differing.empty() ? Values(differing.size()) + " would change"
                  : kept > 0         ? "the parameters restored hold the backup's values: nothing to change"
                                     : "the instrument holds the backup's values: nothing to change");
    return kDone;
  }
  for (const std::size_t i : differing) session.write(BackupWrite(wanted[i]));
  std::vector<const protocol::Parameter*> written;
  for (const std::size_t i : differing) written.push_back(wanted[i].parameter);
  const std::vector<protocol::ParameterValue> back = ReadParameters(session, written);
  int code = kDone;
  for (std::size_t k = 0; k < differing.size(); ++k) {
    if (!SameValue(back[k], wanted[differing[k]])) {
      context.note(std::string(back[k].parameter->name) + " reads back " + ValueWords(back[k]) + ", not " +
                   ValueWords(wanted[differing[k]]));
      code = kCheckFailed;
    }
  }
  context.print(Values(differing.size()) + " changed" +
                (code == kDone ? ", each read back" : ", not all read back as sent"));
  return code;
}

}  // namespace

int SetCommand(CommandContext& context) {
  const std::vector<std::string>& operands = context.args().operands;
  if (const std::optional<std::string> from = context.args().value("--from")) {
    if (!operands.empty()) throw CommandEnd{kUsage, "set --from FILE takes no PARAM VALUE"};
    return Restore(context, *from);
  }
  for (const char* restoreOnly : {"--dry-run", "--only", "--except"}) {
    if (context.args().has(restoreOnly)) throw CommandEnd{kUsage, std::string(restoreOnly) + " goes with --from"};
  }
  if (operands.size() != 2) throw CommandEnd{kUsage, "set takes PARAM VALUE, or --from FILE"};
  const protocol::Parameter& parameter = NamedParameter(operands[0]);
  std::variant<ValueWrite, std::string> parsed = ParseValueWrite(parameter, operands[1]);
  if (const std::string* wrong = std::get_if<std::string>(&parsed))
    throw CommandEnd{kUsage, *wrong + "; nothing was sent"};
  const ValueWrite& write = std::get<ValueWrite>(parsed);

  InstrumentSession& session = context.connect();
  session.write(write.command);
  context.print("sent " + std::string(parameter.name) + " " + write.sent +
                (write.clampedFrom ? " (clamped from " + *write.clampedFrom + ")" : ""));
  const protocol::ParameterValue back = ReadParameters(session, {&parameter}).front();
  context.print("reads back " + ValueWords(back));
  if (!SameValue(back, SentValue(parameter, write.command))) {
    throw CommandEnd{kCheckFailed,
                     std::string(parameter.name) + " reads back " + ValueWords(back) + ", not " + write.sent};
  }
  return kDone;
}

}  // namespace vestrix::cli
