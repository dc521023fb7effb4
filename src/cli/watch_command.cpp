#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/influx_sink.h"
#include "cli/measurement_run.h"
#include "cli/record_columns.h"
#include "cli/watch_format.h"

#include <QFile>

#include <algorithm>
#include <memory>

namespace vestrix::cli {

namespace {

// A record line as a terminal line: without its CR.
std::string Line(QByteArray recordLine) {
  recordLine.chop(2);
  return recordLine.toStdString();
}

// The authorisation header of the database's credentials: from a file
// (--influx-auth), from the address (user:password@), or from the
// environment (INFLUX_TOKEN, or INFLUX_USERNAME and INFLUX_PASSWORD), in
// that order. Credentials on the command line are seen by every user in
// the list of processes: the file and the environment keep them private.
std::vector<std::string> InfluxAuthorisation(CommandContext& context, const net::HttpUrl& url) {
  const auto basic = [](const std::string& user, const std::string& password) {
    return std::vector<std::string>{"Authorization: Basic " + net::Base64(user + ":" + password)};
  };
  if (const std::optional<std::string> path = context.args().value("--influx-auth")) {
    QFile file(QString::fromStdString(*path));
    if (!file.open(QIODevice::ReadOnly) || file.isSequential()) {
      throw CommandEnd{kUsage, "--influx-auth: cannot read " + *path + ": " + file.errorString().toStdString()};
    }
    std::string line = file.readLine(4096).trimmed().toStdString();
    if (line.rfind("token ", 0) == 0) return {"Authorization: Token " + line.substr(6)};
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
      throw CommandEnd{kUsage,
                       "--influx-auth: the first line of " + *path + " is not 'token TOKEN' or 'USER:PASSWORD'"};
    }
    return basic(line.substr(0, colon), line.substr(colon + 1));
  }
  if (!url.user.empty()) return basic(url.user, url.password);
  const ConsoleEnvironment& env = context.env();
  if (!env.variable) return {};
  if (const std::optional<std::string> token = env.variable("INFLUX_TOKEN"); token && !token->empty()) {
    return {"Authorization: Token " + *token};
  }
  const std::optional<std::string> user = env.variable("INFLUX_USERNAME");
  if (user && !user->empty()) return basic(*user, env.variable("INFLUX_PASSWORD").value_or(""));
  return {};
}

// The points of --influx: the options checked, the writer started.
std::unique_ptr<InfluxSink> OpenInflux(CommandContext& context, std::unique_ptr<net::HttpClient>& client) {
  const std::optional<std::string> address = context.args().value("--influx");
  if (!address) {
    for (const char* option : {"--batch", "--flush", "--buffer", "--influx-auth"}) {
      if (context.args().has(option)) throw CommandEnd{kUsage, std::string(option) + " goes with --influx"};
    }
    return nullptr;
  }
  if (context.args().has("--format")) throw CommandEnd{kUsage, "--influx writes the line protocol: no --format"};
  std::string error;
  std::optional<net::HttpUrl> url = InfluxSink::WriteUrl(*address, &error);
  if (!url) throw CommandEnd{kUsage, "--influx " + *address + ": " + error};
  InfluxOptions options;
  options.headers = InfluxAuthorisation(context, *url);
  options.url = *url;
  options.url.user.clear();
  options.url.password.clear();
  options.batch = static_cast<std::size_t>(context.count("--batch").value_or(1000));
  if (const std::optional<double> flush = context.seconds("--flush")) {
    options.intervalMs = std::max(1, static_cast<int>(*flush * 1000.0));
  }
  options.buffer = static_cast<std::size_t>(context.count("--buffer").value_or(100000));
  client = context.env().httpClient();
  return std::make_unique<InfluxSink>(options, *client, [&context](const std::string& line) { context.note(line); });
}

// What was written, said; the points kept are tried for a while more.
int EndInflux(CommandContext& context, InfluxSink& influx) {
  constexpr int kLastTryMs = 10000;
  const bool all = influx.finish(kLastTryMs);
  const std::uint64_t left = influx.waiting();
  std::string said = "influx: " + std::to_string(influx.written()) + " points written";
  if (influx.dropped() > 0) said += ", " + std::to_string(influx.dropped()) + " dropped (the buffer was full)";
  if (left > 0) said += ", " + std::to_string(left) + " not written";
  context.note(said);
  if (const std::optional<std::string> refused = influx.refused()) {
    throw CommandEnd{kRefused, "the database refused the data: " + *refused};
  }
  return all && influx.dropped() == 0 ? kDone : kOutputFailed;
}

}  // namespace

int WatchCommand(CommandContext& context) {
  std::unique_ptr<net::HttpClient> client;
  std::unique_ptr<InfluxSink> influx = OpenInflux(context, client);
  const std::string formatName = influx ? "influx" : context.args().value("--format").value_or("text");
  const std::optional<WatchFormat> format = ParseWatchFormat(formatName);
  if (!format) throw CommandEnd{kUsage, "--format is text, json, csv or influx, not '" + formatName + "'"};
  std::optional<long long> count = context.count("--count");
  if (context.args().has("--once")) {
    if (count) throw CommandEnd{kUsage, "--once and --count go not together"};
    count = 1;
  }
  // Thinned: every Nth measurement, and at most so many a second.
  const long long every = context.count("--every").value_or(1);
  const std::optional<double> rate = context.positive("--rate", "a number of lines a second");
  const std::optional<double> timeout = context.seconds("--timeout");
  ConsoleEnvironment& env = context.env();
  const record::ColumnChoice columns = DefaultColumns();

  InstrumentSession& session = context.connect();
  session.readUnit();  // unknown when the instrument does not say it
  MeasurementRun run(context);
  if (timeout) run.setSilenceLimit(*timeout);
  // The session keeps the unit across reconnections.
  const auto unit = [&] { return measure::UnitSymbol(session.unit()); };
  long long printed = 0;
  std::int64_t lastNs = 0;
  long long measured = 0;
  std::optional<std::int64_t> lastPrintedMs;
  if (*format == WatchFormat::Csv && !context.print(Line(record::RecordHeader(columns)))) return kDone;
  run.run(
      [&](const protocol::MeasurementSample& sample) {
        if (context.output().failed()) return;
        if (measured++ % every != 0) return;
        if (rate) {
          // A line once 1/rate has passed since the one before (the poll's
          // jitter aside: a tenth of the interval early is on time).
          const std::int64_t now = env.monotonicMs();
          const double interval = 1000.0 / *rate;
          if (lastPrintedMs && static_cast<double>(now - *lastPrintedMs) < interval * 0.9) return;
          lastPrintedMs = now;
        }
        std::string line;
        switch (*format) {
          case WatchFormat::Text: line = TextLine(sample, env.decimalSeparator, unit()); break;
          case WatchFormat::Json:
            // The node as it is now: the instrument is followed across a replug.
            line = JsonLine(sample,
                            {static_cast<std::uint64_t>(measured - 1), context.deviceNode(), context.measuredUnixMs(),
                             context.utc()},
                            unit());
            break;
          case WatchFormat::Csv:
            line = Line(record::RecordFields(sample, columns, context.measuredLocalClock(), static_cast<int>(printed),
                                             env.decimalSeparator));
            break;
          case WatchFormat::Influx:
            // A database keeps one point per series and time: two measurements
            // in one millisecond get times a nanosecond apart.
            lastNs = std::max(context.measuredUnixMs() * 1000000, lastNs + 1);
            line = InfluxLine(sample, context.deviceNode(), lastNs, unit());
            break;
        }
        if (influx) {
          influx->push(std::move(line));
          ++printed;
          return;
        }
        // Output that failed ends the watch: quietly when the reader went
        // away (watch | head), with an error otherwise.
        context.print(line);
        ++printed;
      },
      [&] { return context.output().failed() || (count && printed >= *count) || (influx && influx->refused()); },
      std::nullopt);
  return influx ? EndInflux(context, *influx) : kDone;
}

}  // namespace vestrix::cli
