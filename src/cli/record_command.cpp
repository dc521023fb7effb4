/*
 * Records measurements to a file, or to standard output when the target is "-". It builds the
 * record setup from the window's default columns and the options, connects, and passes each sample
 * of a MeasurementRun to the RecordingState, which decides whether the sample becomes a record.
 * Counts of records made and records stored let the end tell a file that never took a record (a
 * usage error) from one that lost some (an output failure). On a terminal, a progress line is
 * redrawn every half second.
 */
#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/measurement_run.h"
#include "cli/record_columns.h"
#include "record/recorder.h"

#include <QFileInfo>
#include <QTimer>

#include <cinttypes>
#include <cstdio>

namespace vestrix::cli {

namespace {

// "12.3 MB": the file's size for the progress line.
std::string SizeText(std::int64_t bytes) {
  char text[32];
  // Below 1 MiB the size is in kB, so 1536 bytes is "1.5 kB"; from 1048576 bytes on it is in MB.
  if (bytes < 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f kB", static_cast<double>(bytes) / 1024.0);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  }
  return text;
}

std::string ElapsedText(std::int64_t ms) {
  const std::int64_t s = ms / 1000;
  char text[32];
  // Hours are not wrapped: 3725000 ms gives "1:02:05", and 100 hours print as "100:00:00".
  std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64 ":%02" PRId64, s / 3600, s / 60 % 60, s % 60);
  return text;
}

}  // namespace

int RecordCommand(CommandContext& context) {
  ConsoleEnvironment& env = context.env();
  const std::string target = context.args().operands.at(0);
  const bool toOutput = target == "-";
  record::RecordSetup setup;
  setup.periodPosition = 0;
  setup.decimalSeparator = env.decimalSeparator;
  setup.columns = DefaultColumns();
  if (const std::optional<std::string> list = context.args().value("--columns")) {
    const std::optional<record::ColumnChoice> columns = ParseColumns(*list);
    if (!columns) {
      throw CommandEnd{kUsage, "--columns takes names of " + ColumnNames() + ", each once, not '" + *list + "'"};
    }
    setup.columns = *columns;
  }
  if (const std::optional<long long> every = context.count("--every")) {
    // The upper bound keeps the value within the uint32_t it is stored in.
    if (*every > 1000000) throw CommandEnd{kUsage, "--every takes at most 1000000"};
    setup.every = static_cast<std::uint32_t>(*every);
  }
  const std::optional<long long> count = context.count("--count");
  const std::optional<double> seconds = context.seconds("--duration");
  // The path is made absolute before recording starts, and the messages name that absolute path.
  if (!toOutput) setup.path = QFileInfo(QString::fromStdString(target)).absoluteFilePath();
  const std::string shown = toOutput ? std::string("standard output") : setup.path.toStdString();

  context.connect();
  record::RecordingState state([&context] { return context.measuredLocalClock(); }, env.monotonicMs);
  if (toOutput) state.recordTo(env.outDescriptor);
  state.runChanged(true);

  const auto failureText = [&state] {
    switch (state.failureKind()) {
      case record::RecordFile::Failure::NotRegularFile: return std::string("not a regular file");
      case record::RecordFile::Failure::InUse: return std::string("another program records into it");
      case record::RecordFile::Failure::NoFile: return std::string("no file is named");
      case record::RecordFile::Failure::System: break;
    }
    return state.failure().toStdString();
  };
  MeasurementRun run(context);
  long long records = 0;
  long long stored = 0;
  bool firstFailed = false;
  const auto progress = [&](const char* end) {
    // Built in place: GCC 12 at -O3 takes "literal" + string for an overlapping copy.
    std::string line = std::to_string(records);
    // The leading carriage return makes each progress line overwrite the previous one on the
    // terminal.
    line.insert(0, 1, '\r');
    line += " records, " + ElapsedText(run.elapsedMs()) + ", " + SizeText(state.file().size()) + "   " + end;
    std::fputs(line.c_str(), env.err);
    std::fflush(env.err);
  };
  QTimer progressTimer;
  if (env.errIsTerminal) {
    QObject::connect(&progressTimer, &QTimer::timeout, [&] { progress(""); });
    progressTimer.start(500);
  }
  InstrumentSession& session = context.look();
  run.run(
      [&](const protocol::MeasurementSample& sample) {
        // Only samples the state turns into records count, both toward --count and in the totals.
        const record::RecordingState::Step step = state.RecordingStep(sample, setup);
        if (!step.recorded) return;
        ++records;
        // stored counts the records taken while the state was storing; the gap to records is what
        // the end reports as lost.
        if (state.storing()) ++stored;
        if (step.recreatedNow) context.note(shown + " was deleted or moved away: recording goes on in a new file");
        if (step.failedNow) {
          if (toOutput) {
            // Standard output does not come back: the recording ends, and
            // the program's end says why (nothing when the reader went away).
            context.output().fail(state.failureNumber());
            session.interrupt();
            return;
          }
          // A file that takes no record at all is a mistake of the command.
          if (stored == 0) {
            // Interrupting the session ends the run, and the usage error is thrown after run()
            // returns.
            firstFailed = true;
            session.interrupt();
            return;
          }
          context.note("cannot write " + shown + ": " + failureText() + "; trying again");
        }
        if (step.resumedNow) context.note("recording to " + shown + " again");
      },
      [&] { return count && records >= *count; }, seconds);
  progressTimer.stop();
  const std::string failure = failureText();
  state.runChanged(false);
  if (env.errIsTerminal) progress("\n");
  if (firstFailed) throw CommandEnd{kUsage, "cannot write " + shown + ": " + failure};
  // Records that never reached the file make the recording a failure, also
  // when the file took the later ones again.
  if (!toOutput && stored < records) {
    // For example, 3 of 100 records lost during a write failure still end with kOutputFailed, even
    // though the file took the rest.
    throw CommandEnd{kOutputFailed, std::to_string(records - stored) + " of " + std::to_string(records) +
                                        " records could not be written to " + shown};
  }
  return kDone;
}

}  // namespace vestrix::cli
