#include "capture/capture_rules.h"
#include "capture/report_data.h"
#include "capture/results_file.h"
#include "capture/test_trace.h"
#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/measurement_run.h"
#include "cli/report_program.h"
#include "measure/force_unit.h"
#include "options/command_line.h"
#include "settings/ini_file.h"
#include "settings/settings_keys.h"

namespace vestrix::cli {

namespace {

// The rules' options, in the order of the rule fields.
constexpr const char* kRuleOptions[capture::kRuleFields] = {"--start",  "--end",   "--break", "--longest",
                                                            "--before", "--after", "--lower", "--upper"};

// The Charts page's rules as its settings file keeps them (numbers with a
// point), each overridden by its option.
capture::CaptureSettings Rules(const CommandContext& context) {
  std::array<QString, capture::kRuleFields> texts;
  const settings::IniFile file(context.settingsFile());
  capture::CaptureSettings directed;
  const std::string direction =
      context.args()
          .value("--direction")
          .value_or(std::get<int>(settings::Read(file, settings::Spec(settings::Key::CaptureDirection))) == 1
                        ? "compression"
                        : "tension");
  if (direction != "tension" && direction != "compression") {
    throw CommandEnd{kUsage, "--direction is 'tension' or 'compression', not '" + direction + "'"};
  }
  directed.direction = direction == "compression" ? capture::Direction::Compression : capture::Direction::Tension;
  for (int i = 0; i < capture::kRuleFields; ++i) {
    const auto key = static_cast<settings::Key>(static_cast<int>(settings::Key::CaptureStart) + i);
    texts[static_cast<std::size_t>(i)] = std::get<QString>(settings::Read(file, settings::Spec(key)));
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
          kUsage,
          std::string(kRuleOptions[i]) + " '" + texts[static_cast<std::size_t>(i)].toStdString() +
              "' is not a valid rule (numbers with a point; the end level not above the "
              "start level (compression: not below it), the break 0 to 100, the longest time 0 to 86400, the times "
              "before and after 0 to 3600, the lower limit not above the upper)"};
    }
  }
  return reading.rules;
}

// A results line as a terminal line: without its CR.
std::string Line(QByteArray resultsLine) {
  resultsLine.chop(2);
  return resultsLine.toStdString();
}

}  // namespace

int TestsCommand(CommandContext& context) {
  static_assert(static_cast<int>(settings::Key::CaptureUpper) - static_cast<int>(settings::Key::CaptureStart) ==
                    capture::kRuleFields - 1,
                "the rule keys follow each other in the order of the rule fields");
  const capture::CaptureSettings rules = Rules(context);
  const std::optional<long long> count = context.count("--count");
  const std::optional<double> seconds = context.seconds("--duration");
  ConsoleEnvironment& env = context.env();
  // The tests' times on the PC's clock, as the Charts page has them.
  const capture::ClockBase clock{env.unixMs() - env.monotonicMs(), false, context.utc()};
  capture::ForceTestCapture capture(rules);
  // With a report: each test's samples kept for its overlay, and the
  // report program known to be there before the tests are taken.
  const std::optional<std::string> report = context.args().value("--report");
  if (report && env.reportProgram.isEmpty()) {
    throw CommandEnd{kUsage, "--report needs the report program vestrix-report beside vestrix-cli; it is not there"};
  }
  capture::TraceCollector traces;

  // The unit of the values, as the instrument says it (none when it does not).
  const QString unit = measure::UnitSymbol(context.connect().readUnit());
  context.print(Line(capture::ResultsHeader(unit)));
  MeasurementRun run(context);
  run.run(
      [&](const protocol::MeasurementSample& sample) {
        const std::int64_t now = env.monotonicMs();
        const bool ended = capture.feed(now, sample.tensValue);
        if (report) traces.feed(now, sample.tensValue, capture, ended);
        if (ended) context.print(Line(capture::TestLine(capture.tests().back(), clock, env.decimalSeparator)));
      },
      [&] { return context.output().failed() || (count && static_cast<long long>(capture.tests().size()) >= *count); },
      seconds);
  // A test under way when the run ends is judged as it stands.
  if (capture.interrupt()) {
    context.print(Line(capture::TestLine(capture.tests().back(), clock, env.decimalSeparator)));
    if (report) traces.testInterrupted(capture);
  }
  const QByteArray batch = capture::BatchText(capture.batch(), env.decimalSeparator, unit);
  const qsizetype split = batch.indexOf('\n') + 1;
  context.print(Line(batch.left(split)));
  context.print(Line(batch.mid(split)));
  if (report) {
    traces.finish();
    capture::ReportData data;
    const share::InstrumentIdentity instrument = context.connect().identity();
    data.header.program = QStringLiteral("vestrix-cli ") + QString::fromStdString(options::kVersion);
    data.header.instrument = QString::fromStdString(instrument.product);
    data.header.firmware = QString::fromStdString(instrument.firmware);
    data.header.serial = QString::fromStdString(instrument.serial);
    data.createdMs = env.unixMs();
    data.unit = unit;
    data.rules = rules;
    data.clock = clock;
    data.tests = capture.tests();
    data.traces = traces.traces();
    data.lowerLimit = capture.batch().lowerLimit;
    data.upperLimit = capture.batch().upperLimit;
    const settings::IniFile file(context.settingsFile());
    const int language = std::get<int>(settings::Read(file, settings::Spec(settings::Key::Language)));
    if (const std::optional<std::string> failure =
            WriteReport(env.reportProgram, data, QString::fromStdString(*report), language, env.decimalSeparator)) {
      throw CommandEnd{kOutputFailed, *failure};
    }
  }
  return capture.batch().failed > 0 ? kCheckFailed : kDone;
}

}  // namespace vestrix::cli
