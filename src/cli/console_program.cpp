/*
 * Runs one command line: the arguments are parsed, and when parsing already settles the exit code
 * (a usage mistake, or output such as help), its text is written and the program ends; otherwise a
 * CommandContext is built and the command's runner is picked by name from a table. A command can
 * end early by throwing CommandEnd, which carries the exit code and an optional line for standard
 * error. Every path ends in Finish, so output that could not be written overrides the command's
 * own code.
 */
#include "cli/console_program.h"

#include "cli/command_arguments.h"
#include "cli/command_context.h"
#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/standard_output.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace vestrix::cli {

namespace {

using Command = int (*)(CommandContext&);

// Three names share ActionCommand. Every command name the parser accepts must be a key here: at()
// throws std::out_of_range for a missing one, and only CommandEnd is caught below.
const std::map<std::string, Command> kRunners = {
    {"list", ListCommand},
    {"watch", WatchCommand},
    {"record", RecordCommand},
    {"get", GetCommand},
    {"set", SetCommand},
    {"tare", ActionCommand},
    {"calibrate", ActionCommand},
    {"reset-minmax", ActionCommand},
    {"tests", TestsCommand},
    {"describe", DescribeCommand},
    {"serve", ServeCommand},
    {"methods", MethodsCommand},
    {"verify-batch", VerifyBatchCommand},
    {"audit", AuditCommand},
    {"check-calibration", CheckCalibrationCommand},
};

// Flushed at once, so the line is on standard error before anything the program does next.
void Note(ConsoleEnvironment& environment, const std::string& line) {
  std::fputs(("vestrix-cli: " + line + "\n").c_str(), environment.err);
  std::fflush(environment.err);
}

// What standard output makes of the command's end: output that could not
// be written is an error, never a success; a reader that went away is not.
int Finish(StandardOutput& output, ConsoleEnvironment& environment, int code) {
  // finish() returns 0 when all output was written; a reader that closed the pipe keeps the
  // command's code.
  if (output.finish() == 0 || output.readerGone()) return code;
  Note(environment, std::string("cannot write standard output: ") + std::strerror(output.error()));
  return kOutputFailed;
}

}  // namespace

int RunConsole(const std::vector<std::string>& arguments, ConsoleEnvironment& environment) {
  StandardOutput output(environment.out);
  const ParseOutcome parsed = ParseArguments(arguments);
  // Parsing's own output still goes through StandardOutput, so a failure to write it is judged by
  // Finish like any other.
  if (parsed.exitCode) {
    output.write(parsed.out);
    std::fputs(parsed.error.c_str(), environment.err);
    return Finish(output, environment, *parsed.exitCode);
  }
  int code = kDone;
  try {
    // The context is built inside the try, so a CommandEnd thrown while it is made (no instrument,
    // say) ends the program with its code as well.
    CommandContext context(parsed.invocation, environment, output);
    code = kRunners.at(parsed.invocation.command->name)(context);
  } catch (const CommandEnd& end) {
    if (!end.line.empty()) Note(environment, end.line);
    code = end.code;
  }
  return Finish(output, environment, code);
}

}  // namespace vestrix::cli
