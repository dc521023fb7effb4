#include "batch/batch_manifest.h"
#include "capture/capture_rules.h"
#include "capture/capture_run.h"
#include "capture/report_data.h"
#include "capture/results_file.h"
#include "capture/rule_sets.h"
#include "cli/audit_trail.h"
#include "cli/batch_options.h"
#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/measurement_run.h"
#include "cli/report_program.h"
#include "figures/result_limits.h"
#include "files/small_file.h"
#include "history/history_capture.h"
#include "history/review_loader.h"
#include "measure/force_conversion.h"
#include "measure/force_unit.h"
#include "methods/method_book.h"
#include "methods/method_file.h"
#include "numbers/number_input.h"
#include "options/command_line.h"
#include "record/record_reader.h"
#include "record/recorder.h"
#include "settings/ini_file.h"
#include "settings/settings_keys.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <limits>

namespace vestrix::cli {

namespace {

// The rules' options, in the order of the rule fields.
constexpr const char* kRuleOptions[capture::kRuleFields] = {"--start",  "--end",   "--break", "--longest",
                                                            "--before", "--after", "--lower", "--upper"};

// The method --method names (kept beside the settings) or --method-file
// holds, if either is given.
std::optional<methods::Method> ChosenMethod(const CommandContext& context) {
  const std::optional<std::string> name = context.args().value("--method");
  const std::optional<std::string> path = context.args().value("--method-file");
  if (name && path) throw CommandEnd{kUsage, "--method or --method-file, not both"};
  if (name) {
    const QString kept = methods::MethodsPathBeside(context.settingsFile());
    const methods::MethodBook book = methods::LoadMethods(kept);
    if (!book.error.isEmpty()) {
      throw CommandEnd{kUsage, "cannot read the methods file " + kept.toStdString() + ": " + book.error.toStdString()};
    }
    const methods::Method* method = methods::FindMethod(book.methods, QString::fromStdString(*name));
    if (method == nullptr) throw CommandEnd{kUsage, "no method is named '" + *name + "' in " + kept.toStdString()};
    return *method;
  }
  if (!path) return std::nullopt;
  const files::SmallFile file = files::ReadSmallFile(QString::fromStdString(*path), methods::kMaxMethodFileSize);
  if (file.missing || !file.error.isEmpty()) {
    throw CommandEnd{kUsage,
                     "cannot read " + *path + ": " + (file.missing ? "no such file" : file.error.toStdString())};
  }
  const methods::MethodFileReading reading = methods::ReadMethodFile(file.content);
  if (!reading.ok()) throw CommandEnd{kUsage, *path + ": " + reading.error.toStdString()};
  if (reading.methods.size() != 1) {
    throw CommandEnd{kUsage, *path + " holds " + std::to_string(reading.methods.size()) +
                                 " methods: --method-file takes a file of one (vestrix-cli methods export)"};
  }
  return reading.methods.front();
}

// The rules of the method chosen, or else the Charts page's as its settings
// file keeps them (numbers with a point), each overridden by its option. A
// direction given against theirs turns their levels over: the tension
// levels 10 and 5 are the compression levels -10 and -5.
capture::CaptureSettings Rules(const CommandContext& context, const std::optional<methods::Method>& method) {
  std::array<QString, capture::kRuleFields> texts;
  const settings::IniFile file(context.settingsFile());
  const bool storedCompression =
      method ? method->rules.direction == capture::Direction::Compression
             : std::get<int>(settings::Read(file, settings::Spec(settings::Key::CaptureDirection))) == 1;
  const std::string direction =
      context.args().value("--direction").value_or(storedCompression ? "compression" : "tension");
  if (direction != "tension" && direction != "compression") {
    throw CommandEnd{kUsage, "--direction is 'tension' or 'compression', not '" + direction + "'"};
  }
  capture::CaptureSettings directed;
  directed.direction = direction == "compression" ? capture::Direction::Compression : capture::Direction::Tension;
  if (method) {
    texts = methods::RuleTexts(method->rules);
  } else {
    for (int i = 0; i < capture::kRuleFields; ++i) {
      const auto key = static_cast<settings::Key>(static_cast<int>(settings::Key::CaptureStart) + i);
      texts[static_cast<std::size_t>(i)] = std::get<QString>(settings::Read(file, settings::Spec(key)));
    }
  }
  if ((directed.direction == capture::Direction::Compression) != storedCompression) {
    for (const capture::RuleField f : {capture::RuleField::Start, capture::RuleField::End}) {
      QString& level = texts[static_cast<std::size_t>(f)];
      const std::optional<double> n = numbers::ParseNumber(level, QLatin1Char('.'));
      if (n && std::isfinite(*n)) level = QString::number(-*n, 'g', 17);
    }
  }
  const capture::RulesReading stored = capture::ReadCaptureRules(texts, directed, QLatin1Char('.'));
  for (int i = 0; i < capture::kRuleFields; ++i) {
    if (const std::optional<std::string> given = context.args().value(kRuleOptions[i])) {
      texts[static_cast<std::size_t>(i)] = QString::fromStdString(*given);
    } else if (stored.invalid[static_cast<std::size_t>(i)]) {
      throw CommandEnd{kUsage, std::string("the settings file ") + context.settingsFile().toStdString() +
                                   " holds an invalid rule for " + kRuleOptions[i] + ": give it as an option"};
    }
  }
  const capture::RulesReading reading = capture::ReadCaptureRules(texts, directed, QLatin1Char('.'));
  for (int i = 0; i < capture::kRuleFields; ++i) {
    if (reading.invalid[static_cast<std::size_t>(i)]) {
      throw CommandEnd{
          kUsage, std::string(kRuleOptions[i]) + " '" + texts[static_cast<std::size_t>(i)].toStdString() +
                      "' is not a valid rule (numbers with a point; the end level not above the "
                      "start level (compression: levels below zero, the end not below the start), the break 0 to 100, "
                      "the longest time 0 to 86400, the times before and after 0 to 3600, the lower limit not above "
                      "the upper)"};
    }
  }
  return reading.rules;
}

// A results line as a terminal line: without its CR.
std::string Line(QByteArray resultsLine) {
  resultsLine.chop(2);
  return resultsLine.toStdString();
}

// The tests of a record file, as the Charts page's review takes them.
struct FileTests {
  capture::ForceTestCapture capture;
  std::vector<capture::CapturedTrace> traces;
  capture::ClockBase clock;
};

FileTests TestsOfFile(CommandContext& context, const capture::CaptureSettings& rules, const std::string& path,
                      bool withCounter) {
  // A run without the clock columns goes at the window's pace of records.
  const settings::IniFile file(context.settingsFile());
  const int period = std::get<int>(settings::Read(file, settings::Spec(settings::Key::RecordPeriod)));
  history::SampleHistory samples(record::kValueColumns, std::numeric_limits<std::uint32_t>::max());
  history::ReviewLoader loader(samples,
                               15 * static_cast<std::int64_t>(std::max<std::uint32_t>(1, record::RateDivider(period))));
  record::RecordReader reader(loader);
  const QString name = QString::fromStdString(path);
  const record::FileRead read = record::ReadRecordFile(name, reader);
  if (read.notRegularFile) throw CommandEnd{kUsage, path + " is not a regular file"};
  if (!read.opened || !read.error.isEmpty()) {
    throw CommandEnd{kUsage, "cannot read " + path + ": " + read.error.toStdString()};
  }
  if (reader.namedRuns() == 0) throw CommandEnd{kUsage, path + " is not a record file of this program"};
  if (reader.skipped() > 0) {
    context.note(std::to_string(reader.skipped()) + " lines of " + path + " are no records: skipped");
  }
  FileTests tests{history::CaptureHistory(samples, rules, loader.undatedSpans()), {}, {0, !loader.wallClock(), false}};
  for (const capture::CapturedTest& t : tests.capture.tests()) {
    const std::size_t first = samples.lowerBound(t.keptFromMs);
    tests.traces.push_back(capture::TraceOf(t, first, samples.size(), [&](std::size_t i) {
      return std::pair<std::int64_t, double>{samples.time(i), samples.value(0, i)};
    }));
    // The counter's column beside the force, for the displacement.
    if (withCounter) {
      capture::CapturedTrace& trace = tests.traces.back();
      for (std::size_t i = first; i < first + trace.values.size(); ++i) {
        trace.counts.push_back(static_cast<float>(samples.value(1, i)));
      }
    }
  }
  return tests;
}

}  // namespace

// The unit the tests are read, judged and written in: the method's, or
// the one the window's rules are typed in ("" the instrument's).
QString CaptureUnit(const CommandContext& context, const std::optional<methods::Method>& method) {
  if (method) return method->unit;
  const settings::IniFile file(context.settingsFile());
  return methods::MethodUnits().value(std::get<int>(settings::Read(file, settings::Spec(settings::Key::CaptureUnit))));
}

int TestsCommand(CommandContext& context) {
  static_assert(static_cast<int>(settings::Key::CaptureUpper) - static_cast<int>(settings::Key::CaptureStart) ==
                    capture::kRuleFields - 1,
                "the rule keys follow each other in the order of the rule fields");
  const std::optional<methods::Method> method = ChosenMethod(context);
  const capture::CaptureSettings rules = Rules(context, method);
  const std::optional<BatchOptions> sealing = ReadBatchOptions(context);
  const QString asked = CaptureUnit(context, method);
  const bool withCounter = method && method->displacement.countsPerMm > 0;
  const std::optional<long long> count = context.count("--count");
  const std::optional<double> seconds = context.seconds("--duration");
  const std::optional<std::string> from = context.args().value("--from");
  if (from && (count || seconds)) throw CommandEnd{kUsage, "--from takes the file's tests: no --count or --duration"};
  ConsoleEnvironment& env = context.env();
  // With a report: the report program known to be there before the tests
  // are taken.
  const std::optional<std::string> report = context.args().value("--report");
  if ((report || sealing) && env.reportProgram.isEmpty()) {
    throw CommandEnd{kUsage, std::string(report ? "--report" : "--batch-folder") +
                                 " needs the report program vestrix-report beside vestrix-cli; it is not there"};
  }
  const int language = report || sealing || context.args().has("--language") ? ReportLanguage(context) : 0;
  const QString page = ReportPage(context);  // refused before the tests are taken

  capture::ReportData data;
  data.rules = rules;
  data.createdMs = env.unixMs();
  data.header.program = QStringLiteral("vestrix-cli ") + QString::fromStdString(options::kVersion);
  if (from) {
    // A record file: its tests all at once; which instrument measured it,
    // the file does not say.
    if (!asked.isEmpty()) {
      context.note("a record file does not say its unit: the force is not converted to " + asked.toStdString() +
                   ", and the documents say its unit is not recorded");
    }
    const FileTests tests = TestsOfFile(context, rules, *from, withCounter);
    data.header.source = QString::fromStdString(*from);
    data.clock = tests.clock;
    data.clock.utc = context.utc();
    data.tests = tests.capture.tests();
    data.ruleSets = tests.capture.ruleSets();
    data.traces = tests.traces;
    context.print(Line(capture::ResultsHeader()));
    for (const capture::CapturedTest& t : data.tests) {
      context.print(Line(capture::TestLine(t, data.clock, env.decimalSeparator)));
    }
  } else {
    // The tests' times on the PC's clock, as the Charts page has them.
    data.clock = {env.unixMs() - env.monotonicMs(), false, context.utc()};
    capture::CaptureRun run(rules);
    run.setPollPeriodMs(15);
    // The unit of the values, as the instrument says it (none when it does
    // not), or the method's, converted to.
    const measure::ForceUnit unit = context.connect().readUnit();
    data.unit = measure::UnitSymbol(unit);
    double scale = 1;
    if (!asked.isEmpty() && asked != data.unit) {
      if (const std::optional<double> factor = measure::ConversionFactor(unit, asked)) {
        scale = *factor;
        data.unit = asked;
      } else {
        context.note("the instrument does not say its unit: the force is not converted to " + asked.toStdString());
      }
    }
    context.print(Line(capture::ResultsHeader(data.unit)));
    MeasurementRun measurements(context);
    measurements.run(
        [&](const protocol::MeasurementSample& sample) {
          // On the serving program's clock where one serves: its times, not
          // when this program read them, make the tests' durations.
          const std::optional<std::int64_t> at = context.look().measuredAtMs();
          const std::int64_t now = at ? *at - data.clock.wallOffsetMs : env.monotonicMs();
          if (run.feed(now, sample.tensValue * scale,
                       withCounter ? std::optional<float>(sample.counterValue) : std::nullopt)) {
            context.print(Line(capture::TestLine(run.capture().tests().back(), data.clock, env.decimalSeparator)));
          }
        },
        [&] {
          return context.output().failed() || (count && static_cast<long long>(run.capture().tests().size()) >= *count);
        },
        seconds);
    // A test under way when the run ends is judged as it stands.
    if (run.interrupt()) {
      context.print(Line(capture::TestLine(run.capture().tests().back(), data.clock, env.decimalSeparator)));
    }
    run.finish();
    const share::InstrumentIdentity instrument = context.connect().identity();
    data.header.instrument = QString::fromStdString(instrument.product);
    data.header.firmware = QString::fromStdString(instrument.firmware);
    data.header.serial = QString::fromStdString(instrument.serial);
    data.tests = run.capture().tests();
    data.ruleSets = run.capture().ruleSets();
    data.traces = run.traces();
  }
  // By a method, or sealed: the results beyond the peak too, where a test
  // may fail (said here: its line above judged its peak alone).
  methods::Method used;
  if (method) used = *method;
  if (!method) used.name = QStringLiteral("unnamed");
  used.rules = rules;
  used.unit = asked;
  if (method || sealing) {
    methods::JudgeByMethod(data, used);
    for (const auto& [number, columns] : data.figures.failed) {
      std::string names;
      for (int c : columns) {
        if (c == figures::kPeakFailed) continue;
        names += (names.empty() ? "" : ", ") + data.figures.names.value(c).toLower().toStdString();
      }
      if (!names.empty()) context.note("test " + std::to_string(number) + " fails on its " + names);
    }
  }
  // The batch: its Cp and Cpk against the limits of the rules, one set here.
  const capture::Batch batch = data.batch();
  const std::vector<capture::RuleSetTests> groups = capture::GroupByRuleSet(data.tests, data.ruleSets);
  const QByteArray text = capture::BatchText(
      batch,
      groups.size() == 1 ? std::optional(groups.front().capability)
                         : std::optional(capture::ProcessCapability(batch.peaks, rules.lowerLimit, rules.upperLimit)),
      env.decimalSeparator, data.unit);
  const qsizetype split = text.indexOf('\n') + 1;
  context.print(Line(text.left(split)));
  context.print(Line(text.mid(split)));
  if (report) {
    if (const std::optional<std::string> failure = WriteReport(env.reportProgram, data, QString::fromStdString(*report),
                                                               language, env.decimalSeparator, page)) {
      throw CommandEnd{kOutputFailed, *failure};
    }
  }
  bool auditLost = false;
  if (sealing) {
    // Its path, the last line on standard error, for a script to take.
    const std::string folder = SealTestsBatch(context, *sealing, data, used, language);
    // The sealed batch in the audit log, by its manifest's hash.
    const QString sealed = QString::fromStdString(folder);
    const std::optional<QByteArray> manifest =
        batch::FileSha256(QDir(sealed).filePath(QString::fromLatin1(batch::kManifestName)));
    auditLost = !KeepAuditRecord(
        context, {QStringLiteral("batch"), data.header.serial, QFileInfo(sealed).fileName(), QString(), QString(),
                  std::nullopt, QStringLiteral("SHA256SUMS ") + QString::fromLatin1(manifest.value_or("?"))});
    context.note("the batch is sealed in the folder on the next line (vestrix-cli verify-batch checks it)");
    std::fputs((folder + "\n").c_str(), env.err);
    std::fflush(env.err);
  }
  // Output that could not be written is said by the program, with its code.
  if (context.output().failed()) return kDone;
  if (batch.failed > 0) return kCheckFailed;
  // A run that judged nothing is no pass: a script must not take it for one.
  if (batch.tests - batch.interrupted == 0) {
    throw CommandEnd{kNothingJudged, batch.tests == 0 ? "no test was judged: no test was captured"
                                                      : "no test was judged: every test was interrupted"};
  }
  return auditLost ? kOutputFailed : kDone;
}

}  // namespace vestrix::cli
