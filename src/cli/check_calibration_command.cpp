// check-calibration: the guided verification of the force input against
// reference loads, from a terminal or unattended (--yes).
#include "cli/audit_trail.h"
#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/measurement_run.h"
#include "cli/report_program.h"
#include "clock/iso_time.h"
#include "files/small_file.h"
#include "files/whole_file.h"
#include "measure/force_unit.h"
#include "numbers/number_input.h"
#include "options/command_line.h"
#include "verification/point_reading.h"
#include "verification/verification_results.h"
#include "verification/verification_session.h"
#include "verification/verification_store.h"
#include "verification/verification_table.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace vestrix::cli {

namespace {

using namespace verification;

// A reading that does not settle within this is not waited for longer.
constexpr double kDefaultPointSeconds = 300;

// Reads a numeric option with a point as the decimal separator, whatever --decimal says. An absent
// option takes the fallback, or ends with kUsage when there is none, as for --range.
double Number(const CommandContext& context, const std::string& option, std::optional<double> fallback) {
  const std::optional<std::string> text = context.args().value(option);
  if (!text) {
    if (fallback) return *fallback;
    throw CommandEnd{kUsage, "check-calibration needs " + option};
  }
  const std::optional<double> n = numbers::ParseNumber(QString::fromStdString(*text), QLatin1Char('.'));
  if (!n) throw CommandEnd{kUsage, option + " '" + *text + "' is not a number (with a point for decimals)"};
  return *n;
}

// A needed option that is absent ends with kUsage; an optional one gives an empty string.
QString Text(const CommandContext& context, const std::string& option, bool needed) {
  const std::optional<std::string> text = context.args().value(option);
  if (!text && needed) throw CommandEnd{kUsage, "check-calibration needs " + option};
  return QString::fromStdString(text.value_or(""));
}

// Builds a new verification's setup. --range, --temperature, --operator and --reference are
// required. --class defaults to "1" and --uncertainty to 0. --points and --series change the setup
// only when given, and SetupProblem has the last word on the whole setup.
VerificationSetup SetupOfOptions(const CommandContext& context) {
  VerificationSetup s;
  s.range = Number(context, "--range", std::nullopt);
  if (const std::optional<std::string> points = context.args().value("--points")) {
    const std::optional<std::vector<double>> parsed = ParsePoints(QString::fromStdString(*points));
    if (!parsed) throw CommandEnd{kUsage, "--points '" + *points + "' is not a list of numbers (0,20,40,60,80,100)"};
    s.points = *parsed;
  }
  if (const std::optional<long long> series = context.count("--series")) s.series = static_cast<int>(*series);
  s.decreasing = context.args().has("--decreasing");
  s.temperatureC = Number(context, "--temperature", std::nullopt);
  s.operatorName = Text(context, "--operator", true);
  s.className = Text(context, "--class", false);
  if (s.className.isEmpty()) s.className = QStringLiteral("1");
  s.reference.name = Text(context, "--reference", true);
  s.reference.serial = Text(context, "--reference-serial", false);
  s.reference.certificate = Text(context, "--reference-certificate", false);
  s.reference.uncertaintyPercent = Number(context, "--uncertainty", 0.0);
  if (const std::optional<QString> problem = SetupProblem(s)) throw CommandEnd{kUsage, problem->toStdString()};
  return s;
}

// For the first of 13 steps, an increasing one at point 20 of the range, the text reads "step 1 of
// 13, series 1: increasing, apply LOAD UNIT (20 % of the range)". Step and series are counted from
// 1 for the operator.
std::string StepText(const VerificationSetup& setup, const std::vector<Step>& steps, std::size_t i,
                     const QString& unit) {
  const Step& step = steps[i];
  const QString at = QStringLiteral("step %1 of %2, series %3: ").arg(i + 1).arg(steps.size()).arg(step.series + 1);
  // An unloaded step takes the zero reading after a series, so it names no load.
  if (step.pass == Pass::Unloaded)
    return (at + QStringLiteral("unload the instrument (its zero after the series)")).toStdString();
  return (at + QStringLiteral("%1, apply %2%3 (%4 % of the range)")
                   .arg(step.pass == Pass::Increasing ? QStringLiteral("increasing") : QStringLiteral("decreasing"),
                        ReadingText(step.load), unit.isEmpty() ? QString() : QLatin1Char(' ') + unit,
                        QString::number(setup.points[static_cast<std::size_t>(step.point)], 'g', 10)))
      .toStdString();
}

// A line the operator types: nullopt at the end of the input.
std::optional<std::string> Answer(ConsoleEnvironment& env) {
  char line[256];
  // fgets returns null at the end of input or on a read error, and both are taken as the input
  // ending.
  if (std::fgets(line, sizeof line, env.in) == nullptr) return std::nullopt;
  std::string answer(line);
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r' || answer.back() == ' ')) answer.pop_back();
  return answer;
}

// The end is built here and thrown by the caller. Its kIncomplete message is left as it is by the
// catch in CheckCalibrationCommand.
CommandEnd Interrupted(const std::string& why) {
  return {kIncomplete, why + ": the verification is kept as incomplete; --resume goes on with it, --discard drops it"};
}

// Called before the first step and after each one, so an interruption loses at most the step being
// read. A failure to store ends with kOutputFailed.
void Keep(const CommandContext& context, const VerificationRecord& record) {
  if (const std::optional<QString> failure = KeepIncomplete(context.settingsFile(), record)) {
    throw CommandEnd{kOutputFailed, "the verification could not be kept: " + failure->toStdString()};
  }
}

// The record to go on with: a new one, or the instrument's interrupted one.
VerificationRecord Begin(CommandContext& context, const InstrumentIdentity& instrument) {
  const bool resume = context.args().has("--resume");
  const bool discard = context.args().has("--discard");
  if (resume && discard) throw CommandEnd{kUsage, "--resume or --discard, not both"};
  QString why;
  const std::optional<VerificationRecord> kept = Incomplete(context.settingsFile(), instrument.serial, &why);
  // A kept record that cannot be read blocks --resume; otherwise it is only noted, and a new
  // verification begins.
  if (!why.isEmpty()) {
    if (resume) throw CommandEnd{kUsage, "the interrupted verification cannot be read: " + why.toStdString()};
    context.note("the interrupted verification cannot be read (" + why.toStdString() + "): it is begun anew");
  }
  // A resumed record keeps its own setup. SetupOfOptions is never called, so --range and the other
  // setup options are neither needed nor used.
  if (kept && resume) {
    context.note("going on with the verification begun " + kept->started.toStdString() + " at step " +
                 std::to_string(kept->taken.size() + 1));
    return *kept;
  }
  if (resume) throw CommandEnd{kUsage, "no interrupted verification of this instrument is kept"};
  // A kept record with neither --resume nor --discard stops the command and tells how far it got,
  // for example "4 of 13 steps done".
  if (kept && !discard) {
    throw CommandEnd{kUsage, "an interrupted verification of this instrument is kept (begun " +
                                 kept->started.toStdString() + ", " + std::to_string(kept->taken.size()) + " of " +
                                 std::to_string(Steps(kept->setup).size()) +
                                 " steps done): --resume goes on with it, --discard drops it"};
  }
  // Only --discard reaches this with a kept record, which is dropped before the new one is built.
  if (kept) {
    if (const std::optional<QString> failure = DiscardIncomplete(context.settingsFile(), instrument.serial)) {
      throw CommandEnd{kOutputFailed, "the interrupted verification could not be dropped: " + failure->toStdString()};
    }
  }
  VerificationRecord record;
  record.setup = SetupOfOptions(context);
  record.instrument = instrument;
  record.program = QStringLiteral("vestrix-cli ") + QString::fromStdString(options::kVersion);
  record.started = clock::IsoText(context.env().unixMs(), context.utc());
  QString classesWhy;
  record.classes = LoadClasses(context.settingsFile(), &classesWhy);
  if (!classesWhy.isEmpty()) {
    context.note("the table of classes kept is not used (" + classesWhy.toStdString() + "): the defaults are");
  }
  // The chosen class must be in the loaded table. The error lists the table's names, for example
  // "0.5, 1, 2, 3" with the defaults.
  if (FindClass(record.classes, record.setup.className) == nullptr) {
    std::string names;
    for (const VerificationClass& c : record.classes) names += (names.empty() ? "" : ", ") + c.name.toStdString();
    throw CommandEnd{kUsage, "--class is one of " + names + ", not '" + record.setup.className.toStdString() + "'"};
  }
  return record;
}

// One step's reading: waits until the value is steady at the load, takes
// it, and (asked) lets the operator keep it or read again. nullopt when
// skipped.
std::optional<double> ReadStep(CommandContext& context, const Step& step, double range, bool ask) {
  ConsoleEnvironment& env = context.env();
  // The timeout is read for each step: 300 s unless --point-timeout gives a positive number.
  const double seconds = context.positive("--point-timeout", "a time in seconds").value_or(kDefaultPointSeconds);
  // Without --yes, the operator starts each step with Enter. The end of input ends the run as
  // incomplete, and "s" records the step as skipped.
  if (ask) {
    context.note("press Enter when the load is applied (s and Enter skips this step)");
    const std::optional<std::string> answer = Answer(env);
    if (!answer) throw Interrupted("the input ended");
    if (*answer == "s") return std::nullopt;
  }
  for (;;) {
    // Each attempt starts a fresh PointReading and MeasurementRun, so a repeated reading ("r")
    // never mixes in the samples of the one before.
    PointReading reading(step.load, range);
    MeasurementRun run(context);
    run.setSilenceLimit(10);
    // Samples feed the reading until it reports Done or the time runs out.
    run.run([&](const protocol::MeasurementSample& sample) { reading.feed(sample.tensValue); },
            [&] { return reading.state() == PointReading::State::Done; }, seconds);
    // A signal is checked before the settling check, so an interruption is not reported as a
    // reading that never settled.
    if (run.signalled()) throw Interrupted("interrupted");
    if (reading.state() != PointReading::State::Done) {
      throw Interrupted("the reading did not settle at the load within " + QString::number(seconds).toStdString() +
                        " s");
    }
    context.note("read " + ReadingText(reading.mean()).toStdString());
    if (!ask) return reading.mean();
    context.note("press Enter to keep it (r and Enter reads again, s and Enter skips the step)");
    const std::optional<std::string> answer = Answer(env);
    if (!answer) throw Interrupted("the input ended");
    if (*answer == "s") return std::nullopt;
    // Any answer other than "s" or "r", a bare Enter included, keeps the mean just read.
    if (*answer != "r") return reading.mean();
  }
}

// Gives the lowercase hex of the SHA-256 digest, 64 characters long.
QString Sha256(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

}  // namespace

int CheckCalibrationCommand(CommandContext& context) {
  ConsoleEnvironment& env = context.env();
  const std::optional<std::string> certificate = context.args().value("--certificate");
  // The report program is checked before connecting or reading any step.
  if (certificate && env.reportProgram.isEmpty()) {
    throw CommandEnd{kUsage,
                     "--certificate needs the report program vestrix-report beside vestrix-cli; it is not there"};
  }
  // The report language is read from the options only when a certificate is asked for; without
  // one, the value goes unused.
  const int language = certificate ? ReportLanguage(context) : 2;
  const bool ask = !context.args().has("--yes");
  InstrumentSession& session = context.connect();
  const share::InstrumentIdentity identity = session.identity();
  const InstrumentIdentity instrument{QString::fromStdString(identity.serial),
                                      QString::fromStdString(identity.firmware),
                                      measure::UnitSymbol(session.readUnit())};
  // Begin chooses between a resumed record and a new one, and may end the command before any step.
  VerificationRecord record = Begin(context, instrument);
  if (context.args().has("--demo") && !context.demoLoad()) {
    context.note("the simulated instrument is served by another program: its load does not follow this verification");
  }
  const std::vector<Step> steps = Steps(record.setup);
  // Kept once before the loop, so a new verification is stored even when its first step never
  // completes.
  Keep(context, record);
  // Starting at the number of readings already taken makes a resumed verification go on where it
  // stopped.
  for (std::size_t i = record.taken.size(); i < steps.size(); ++i) {
    context.note(StepText(record.setup, steps, i, instrument.unit));
    // When the simulated instrument is driven from here, its load is set to each step's load
    // before the reading.
    if (context.demoLoad()) context.demoLoad()->apply(steps[i].load);
    std::optional<double> reading;
    try {
      reading = ReadStep(context, steps[i], record.setup.range, ask);
    } catch (CommandEnd& end) {
      // The instrument gone or silent: what was done stays kept all the same.
      if (end.code != kIncomplete) end.line += "; the verification is kept as incomplete (--resume goes on with it)";
      throw;
    }
    // A skipped step is stored as skipped, with a value of 0.
    record.taken.push_back({!reading, reading.value_or(0)});
    Keep(context, record);
  }
  // The simulated load is released after the last step.
  if (context.demoLoad()) context.demoLoad()->apply(0);

  record = VerificationSession(record).finish(clock::IsoText(env.unixMs(), context.utc()));
  const VerificationResults results = Compute(record);
  const VerificationClass& chosen = *FindClass(record.classes, record.setup.className);
  const Verdict verdict = Judge(results, chosen);

  // The CSV header is the table's columns plus "met", separated by ';' whatever the decimal
  // separator.
  context.print((TableColumns(record.setup.series, record.setup.decreasing) << QStringLiteral("met"))
                    .join(QLatin1Char(';'))
                    .toStdString());
  const std::vector<QStringList> rows = TableRows(record, results, env.decimalSeparator);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // verdict.points lines up with the rows by index; a point without a verdict prints "-".
    const std::optional<bool> met = verdict.points[i];
    context.print(
        (QStringList(rows[i]) << (met ? (*met ? QStringLiteral("yes") : QStringLiteral("no")) : QStringLiteral("-")))
            .join(QLatin1Char(';'))
            .toStdString());
  }
  context.print("f0 %: " + PercentText(results.f0, env.decimalSeparator).toStdString() +
                (verdict.zeroMet ? " (met)" : " (not met)"));
  context.print("reference uncertainty %: " + QString::number(record.setup.reference.uncertaintyPercent).toStdString());
  context.print("class " + chosen.name.toStdString() + ": " + (verdict.met ? "met" : "not met"));
  context.print("best class met: " +
                (record.bestClass.isEmpty() ? std::string("none") : record.bestClass.toStdString()));

  // The readings and the certificate, then the verification kept by its hashes.
  QString detail = QStringLiteral("record ") + Sha256(RecordJson(record));
  if (certificate) {
    const QString pdf = QString::fromStdString(*certificate);
    const QFileInfo info(pdf);
    // The readings sit beside the PDF under its base name: out/cert.pdf gives out/cert.csv.
    const QString csv = info.dir().filePath(info.completeBaseName() + QStringLiteral(".csv"));
    const QByteArray readings = ReadingsCsv(record);
    // The CSV is written before the certificate. Either failing ends with kOutputFailed before the
    // verification is kept as finished.
    if (const std::optional<files::WriteFailure> failure = files::WriteWholeFile(csv, readings)) {
      throw CommandEnd{kOutputFailed,
                       csv.toStdString() + " not written: " +
                           (failure->notRegularFile ? "not a regular file" : failure->reason.toStdString())};
    }
    if (const std::optional<std::string> failure =
            WriteCertificate(env.reportProgram, RecordJson(record), pdf, language, env.decimalSeparator)) {
      throw CommandEnd{kOutputFailed, *failure};
    }
    // The PDF is read back, up to 64 MiB, so its hash can go into the audit detail next to the
    // record's and the readings' hashes.
    const files::SmallFile written = files::ReadSmallFile(pdf, 64 * 1024 * 1024);
    detail += QStringLiteral(", certificate %1, readings %2").arg(Sha256(written.content), Sha256(readings));
  }
  if (const std::optional<QString> failure = KeepFinished(context.settingsFile(), record)) {
    throw CommandEnd{kOutputFailed, "the verification could not be kept: " + failure->toStdString()};
  }
  // The audit entry has no confirmation value, so the log shows it as not asked; its detail holds
  // the hashes.
  const bool auditKept = KeepAuditRecord(
      context, {QStringLiteral("verification"), instrument.serial, QStringLiteral("class ") + chosen.name, QString(),
                verdict.met ? QStringLiteral("met") : QStringLiteral("not met"), std::nullopt, detail});
  if (context.output().failed()) return kDone;
  // A class that was not met gives kCheckFailed, which takes precedence over an audit record that
  // was not kept.
  if (!verdict.met) return kCheckFailed;
  return auditKept ? kDone : kOutputFailed;
}

}  // namespace vestrix::cli
