#include "capture/results_file.h"
#include "cli/audit_trail.h"
#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/parameter_access.h"
#include "cli/restore_journal.h"
#include "clock/iso_time.h"
#include "config/configuration_backup.h"
#include "config/parameter_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <map>
#include <utility>
#include <variant>

namespace vestrix::cli {

namespace {

// Far more than a backup of 27 values takes.
constexpr qint64 kMaxBackupSize = 1024 * 1024;

// The value a backup holds, as a write: through the same parsing as a typed
// value (its words are exact, so nothing is clamped).
protocol::Command BackupWrite(const protocol::ParameterValue& value) {
  return std::get<config::ValueWrite>(config::ParseValueWrite(*value.parameter, config::ValueWords(value))).command;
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

// The version of the restore report (--json): a change of a key's meaning is a new one.
constexpr int kRestoreSchema = 1;

// What a restore does with each parameter the instrument holds otherwise.
enum class Fate { Written, WouldWrite, Kept, LeftOut };

const char* FateKey(Fate fate) {
  switch (fate) {
    case Fate::Written: return "written";
    case Fate::WouldWrite: return "would-write";
    case Fate::Kept: return "kept";
    case Fate::LeftOut: return "left-out";
  }
  return "";
}

// The parameters a restore may write: those --only names, all but those
// --except names, or all. A backup of another instrument (by its serial
// number) never gives its MODBUS address unless --only names it: ten
// instruments cloned from one backup would answer at one address.
struct RestorePlan {
  std::vector<bool> restored;
  bool addressLeftOut = false;
};

RestorePlan PlanRestore(const CommandContext& context, const std::vector<protocol::ParameterValue>& wanted,
                        bool otherInstrument) {
  const std::optional<std::string> only = context.args().value("--only");
  const std::optional<std::string> except = context.args().value("--except");
  if (only && except) throw CommandEnd{kUsage, "--only and --except go not together"};
  RestorePlan plan{std::vector<bool>(wanted.size(), !only)};
  if (only || except) {
    const QStringList names = QString::fromStdString(only ? *only : *except).split(QLatin1Char(','));
    for (const QString& name : names) {
      const protocol::Parameter& named = NamedParameter(name.trimmed().toStdString());  // an unknown name: exit 2
      for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i].parameter == &named) plan.restored[i] = only.has_value();
      }
    }
  }
  if (otherInstrument && !only) {
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      if (wanted[i].parameter->kind != protocol::ValueKind::ModbusAddress || !plan.restored[i]) continue;
      plan.restored[i] = false;
      plan.addressLeftOut = true;
    }
  }
  return plan;
}

QJsonValue SerialJson(const std::string& serial) {
  return serial.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(serial));
}

// What the restore report says besides each parameter.
struct RestoreFacts {
  std::string device;
  std::string serial;
  std::string backupSerial;
  bool dryRun = false;
  std::size_t written = 0;
  std::size_t kept = 0;
  bool allReadBack = true;
};

// The restore's report as a document: each parameter that differs, what
// was done with it, and what it reads back once written.
QJsonObject RestoreReport(const RestoreFacts& facts, const std::vector<std::pair<std::size_t, Fate>>& report,
                          const std::vector<protocol::ParameterValue>& wanted,
                          const std::vector<protocol::ParameterValue>& held,
                          const std::map<std::size_t, const protocol::ParameterValue*>& readBack) {
  QJsonArray entries;
  for (const auto& [i, fate] : report) {
    QJsonObject entry{{"name", wanted[i].parameter->name},
                      {"action", FateKey(fate)},
                      {"held", config::ParameterJson(held[i])},
                      {"backup", config::ParameterJson(wanted[i])}};
    if (const auto at = readBack.find(i); at != readBack.end()) {
      entry.insert("readBack", config::ParameterJson(*at->second));
      entry.insert("readBackSame", config::SameValue(*at->second, wanted[i]));
    }
    entries.append(entry);
  }
  return QJsonObject{{"schema", kRestoreSchema},
                     {"device", QString::fromStdString(facts.device)},
                     {"serial", SerialJson(facts.serial)},
                     {"backupSerial", SerialJson(facts.backupSerial)},
                     {"dryRun", facts.dryRun},
                     {"written", static_cast<int>(facts.written)},
                     {"kept", static_cast<int>(facts.kept)},
                     {"allReadBack", facts.allReadBack},
                     {"parameters", entries}};
}

// The journal of a restore in progress, beside the settings file.
QString JournalPath(const CommandContext& context) {
  return QFileInfo(context.settingsFile()).dir().filePath(QStringLiteral("vestrix-restore.journal"));
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

int Restore(CommandContext& context, const std::string& path) {
  const QByteArray document = BackupBytes(path, context.env().in);
  std::variant<std::vector<protocol::ParameterValue>, std::string> backup = config::ReadBackup(document);
  if (const std::string* wrong = std::get_if<std::string>(&backup)) {
    throw CommandEnd{kUsage,
                     (path == "-" ? std::string("the standard input") : path) + ": " + *wrong + "; nothing was sent"};
  }
  const std::vector<protocol::ParameterValue> wanted = std::get<std::vector<protocol::ParameterValue>>(backup);
  const std::string backupSerial = config::BackupSerial(document);
  const bool json = context.args().has("--json");
  const bool dryRun = context.args().has("--dry-run");
  // Checked before the instrument is looked for: a usage mistake sends nothing.
  PlanRestore(context, wanted, false);
  InstrumentSession& session = context.connect();
  const std::string serial = context.deviceSerial();
  const RestorePlan plan = PlanRestore(context, wanted, backupSerial != serial);
  const std::vector<protocol::ParameterValue> held = ReadParameters(session, AllParameters());
  // What differs, in the parameters' order: to be written, or kept (said,
  // so that nobody takes the instrument for a copy of the backup).
  std::vector<std::size_t> differing;
  std::vector<std::pair<std::size_t, Fate>> report;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (config::SameValue(wanted[i], held[i])) continue;
    const std::string name = wanted[i].parameter->name;
    if (!plan.restored[i]) {
      ++kept;
      const bool leftOut = plan.addressLeftOut && wanted[i].parameter->kind == protocol::ValueKind::ModbusAddress;
      report.emplace_back(i, leftOut ? Fate::LeftOut : Fate::Kept);
      if (json) continue;
      context.print(name + ": " + config::ValueWords(held[i]) + " kept (the backup has " +
                    config::ValueWords(wanted[i]) + ")");
      if (leftOut) {
        context.print(name + ": the backup is of another instrument (serial " +
                      (backupSerial.empty() ? std::string("none") : backupSerial) + ", this one " +
                      (serial.empty() ? std::string("none") : serial) + "): name it with --only to restore it");
      }
      continue;
    }
    differing.push_back(i);
    report.emplace_back(i, dryRun ? Fate::WouldWrite : Fate::Written);
    if (json || !dryRun) continue;
    context.print(name + ": " + config::ValueWords(held[i]) + " -> " + config::ValueWords(wanted[i]) +
                  " (not sent: a dry run)");
  }
  // One value at a time, each said once it is read back: a restore cut
  // short says what it did and no more, and its journal says the rest.
  std::vector<protocol::ParameterValue> back;
  int code = kDone;
  if (!dryRun && !differing.empty()) {
    RestoreJournal journal(JournalPath(context));
    if (const std::optional<RestoreJournal::Entry> left = journal.left()) {
      context.note("the restore from " + left->backup + " begun at " +
                   clock::IsoText(left->startedMs, context.utc()).toStdString() +
                   " was interrupted: " + std::to_string(left->pending.size()) + " of " + std::to_string(left->total) +
                   " values were never read back (" + Joined(left->pending) + ")");
    }
    RestoreJournal::Entry entry{context.env().unixMs(), path, serial, {}, differing.size()};
    for (const std::size_t i : differing) entry.pending.push_back(wanted[i].parameter->name);
    if (!journal.begin(entry)) {
      context.note("cannot keep the restore's journal (" + JournalPath(context).toStdString() +
                   "): an interruption will not be said");
    }
    for (const std::size_t i : differing) {
      session.write(BackupWrite(wanted[i]));
      back.push_back(ReadParameters(session, {wanted[i].parameter}).front());
      const bool same = config::SameValue(back.back(), wanted[i]);
      if (!same) code = kCheckFailed;
      journal.confirmed(wanted[i].parameter->name);
      if (!KeepAuditRecord(context, WriteEntry(context, wanted[i].parameter->name, config::ValueWords(held[i]),
                                               config::ValueWords(wanted[i]), same)) &&
          code == kDone) {
        code = kOutputFailed;
      }
      if (json) continue;
      context.print(std::string(wanted[i].parameter->name) + ": " + config::ValueWords(held[i]) + " -> " +
                    config::ValueWords(wanted[i]) + ", reads back " + config::ValueWords(back.back()));
      if (!same) {
        context.note(std::string(wanted[i].parameter->name) + " reads back " + config::ValueWords(back.back()) +
                     ", not " + config::ValueWords(wanted[i]));
      }
    }
    journal.end();
  }
  std::map<std::size_t, const protocol::ParameterValue*> readBack;
  for (std::size_t k = 0; k < back.size(); ++k) readBack[differing[k]] = &back[k];
  if (json) {
    RestoreFacts facts{context.deviceNode(),          serial, backupSerial, dryRun,
                       dryRun ? 0 : differing.size(), kept,   code == kDone};
    context.write(QJsonDocument(RestoreReport(facts, report, wanted, held, readBack)).toJson(QJsonDocument::Indented));
    return code;
  }
  if (dryRun || differing.empty()) {
    context.print(!differing.empty() ? Values(differing.size()) + " would change"
                  : kept > 0         ? "the parameters restored hold the backup's values: nothing to change"
                                     : "the instrument holds the backup's values: nothing to change");
    return kDone;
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
  for (const char* restoreOnly : {"--dry-run", "--only", "--except", "--json"}) {
    if (context.args().has(restoreOnly)) throw CommandEnd{kUsage, std::string(restoreOnly) + " goes with --from"};
  }
  if (operands.size() != 2) throw CommandEnd{kUsage, "set takes PARAM VALUE, or --from FILE"};
  const protocol::Parameter& parameter = NamedParameter(operands[0]);
  std::variant<config::ValueWrite, std::string> parsed = config::ParseValueWrite(parameter, operands[1]);
  if (const std::string* wrong = std::get_if<std::string>(&parsed))
    throw CommandEnd{kUsage, *wrong + "; nothing was sent"};
  const config::ValueWrite& write = std::get<config::ValueWrite>(parsed);

  InstrumentSession& session = context.connect();
  // Read first, for the audit log's "from".
  const protocol::ParameterValue held = ReadParameters(session, {&parameter}).front();
  session.write(write.command);
  context.print("sent " + std::string(parameter.name) + " " + write.sent);
  const protocol::ParameterValue back = ReadParameters(session, {&parameter}).front();
  context.print("reads back " + config::ValueWords(back));
  const bool same = config::SameValue(back, config::SentValue(parameter, write.command));
  const bool kept =
      KeepAuditRecord(context, WriteEntry(context, parameter.name, config::ValueWords(held), write.sent, same));
  if (!same) {
    throw CommandEnd{kCheckFailed,
                     std::string(parameter.name) + " reads back " + config::ValueWords(back) + ", not " + write.sent};
  }
  return kept ? kDone : kOutputFailed;
}

}  // namespace vestrix::cli
