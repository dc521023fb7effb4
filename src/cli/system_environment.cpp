#include "cli/console_environment.h"
#include "clock/local_clock.h"
#include "simulated_instrument/demo_bus.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QStandardPaths>

#include <unistd.h>

namespace vestrix::cli {

ConsoleEnvironment SystemEnvironment(std::function<std::unique_ptr<hid::Platform>()> systemPlatform) {
  ConsoleEnvironment env;
  env.errIsTerminal = ::isatty(2) == 1;
  env.systemPlatform = std::move(systemPlatform);
  env.demoPlatform = [](const sim::DemoSignal& signal) { return sim::MakeDemoBus(signal); };
  env.localClock = clock::LocalClockNow;
  env.unixMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
  env.monotonicMs = clock::MonotonicMsNow;
  env.variable = [](const char* name) -> std::optional<std::string> {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qEnvironmentVariable(name).toStdString();
  };
  // The record file's separator is the user's, as in the window.
  const QString point = QLocale::system().decimalPoint();
  env.decimalSeparator = point.size() == 1 ? point.front() : QLatin1Char('.');
  // Found where this program is, with the system's suffix for programs.
  env.reportProgram =
      QStandardPaths::findExecutable(QStringLiteral("vestrix-report"), {QCoreApplication::applicationDirPath()});
  return env;
}

}  // namespace vestrix::cli
