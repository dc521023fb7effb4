#pragma once

#include "hid/platform.h"
#include "net/http_client.h"
#include "record/record_line.h"
#include "share/local_channel.h"
#include "simulated_instrument/instrument_model.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vestrix::cli {

// What the program meets outside itself; tests put in their own.
struct ConsoleEnvironment {
  std::FILE* in = stdin;  // what "set --from -" reads
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  bool errIsTerminal = false;  // progress lines go there only then
  int outDescriptor = 1;       // what "record -" writes to

  // The HID services of the system, and the simulated bus of --demo.
  std::function<std::unique_ptr<hid::Platform>()> systemPlatform;
  std::function<std::unique_ptr<hid::Platform>(const sim::DemoSignal&)> demoPlatform;

  // The PC's local clock (record lines), milliseconds since the epoch
  // (time-series points) and a clock that never goes back (time limits).
  std::function<record::ClockReading()> localClock;
  std::function<std::int64_t()> unixMs;
  std::function<std::int64_t()> monotonicMs;

  // The window's settings file (for the tests' rules); empty: where the
  // window beside this program keeps it.
  QString settingsFile;
  // Of the record and text lines, as the window has it: the user's.
  QChar decimalSeparator = QLatin1Char('.');
  // The program that writes a test report (vestrix-report, beside this
  // one); empty when there is none.
  QString reportProgram;
  // The network, for a database's write endpoint.
  std::function<std::unique_ptr<net::HttpClient>()> httpClient = net::SystemHttpClient;
  // An environment variable's value (nothing when it is not set).
  std::function<std::optional<std::string>(const char* name)> variable;
  // Where a program serving the instrument listens (for the demo, or not);
  // "" and why when nowhere; no function: no program does.
  std::function<std::string(bool demo, std::string* why)> serverAddress = share::ServerAddress;
};

// The environment of the running program: standard streams, the system's
// clocks, the simulated bus, the user's decimal separator.
ConsoleEnvironment SystemEnvironment(std::function<std::unique_ptr<hid::Platform>()> systemPlatform);

}  // namespace vestrix::cli
