// The instrument from a terminal and from scripts, talking to HID devices
// through the system's HID services.
#include "cli/console_program.h"
#include "hid/system_platform.h"
#include "loop/process_setup.h"

#include <QCoreApplication>
#include <QStringList>

#include <string>
#include <vector>

int main(int argc, char** argv) {
  // A reader that goes away (watch | head) is a write error, not a kill.
  vestrix::loop::PrepareProcess();
  const QCoreApplication application(argc, argv);
  // As the system gave them, in UTF-8: on Windows the wide command line,
  // not argv's code page, which turns "Łódź" into another name.
  std::vector<std::string> arguments;
  const QStringList given = QCoreApplication::arguments();
  for (qsizetype i = 1; i < given.size(); ++i) arguments.push_back(given[i].toStdString());
  vestrix::cli::ConsoleEnvironment environment =
      vestrix::cli::SystemEnvironment([] { return vestrix::hid::MakeSystemPlatform(); });
  return vestrix::cli::RunConsole(arguments, environment);
}
