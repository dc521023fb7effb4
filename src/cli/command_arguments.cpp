/*
 * Holds vestrix-cli's command table: each command with its operands, operand counts, options and
 * help. From it, the file builds the help texts and parses the arguments. ParseArguments walks the
 * arguments once. The first argument that is not an option names the command, and later ones are
 * operands. Options are matched against the common table and then against the chosen command's
 * own, taking a value after '=' or from the next argument. --version answers at once, while --help
 * waits until every argument is read. The operand count is checked last.
 */
#include "cli/command_arguments.h"

#include "cli/record_columns.h"
#include "config/parameter_text.h"
#include "options/command_line.h"
#include "protocol/parameter_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vestrix::cli {

namespace {

const std::string kProgram = "vestrix-cli";

// Appended to the end of both the program's help and each command's help.
const std::string kExitCodes =
    "Exit codes:\n"
    "  0  done\n"
    "  1  a test failed, or a value read back is not the one sent\n"
    "  2  a usage mistake or an invalid value: nothing was sent\n"
    "  3  no instrument (at the device given)\n"
    "  4  no read/write access to the instrument, or another program holds it\n"
    "  5  no reply from the instrument within one second\n"
    "  6  output could not be written: standard output (a full disk, not a closed pipe), records\n"
    "     that never reached the record file, points that never reached the database, or a\n"
    "     change the audit log could not keep\n"
    "  7  the database refused the data\n"
    "  8  tests: no test was judged (none was captured, or every one was interrupted)\n"
    "  9  check-calibration: the verification did not finish (interrupted, the input ended, or a\n"
    "     reading never settled); it is kept, and --resume goes on with it\n";

// These options are accepted with every command, looked up before a command's own in
// ParseArguments, and listed in every help text.
const std::vector<OptionSpec> kCommon = {
    {"--device", "NAME",
     "the instrument with this serial number or port path, or at this device node\n"
     "(/dev/hidrawN; on Windows the device path), as 'list' gives them, when several\n"
     "are plugged in; followed across a replug"},
    {"--demo", "", "a simulated instrument instead of the hardware"},
    {"--signal", "SIGNAL",
     "with --demo: 'wave' (the default), 'tests' (a series of pull tests), 'spring' (the tests "
     "pulling a spring, the counter the crosshead's travel, 100 counts a mm) or 'verification:E' "
     "(the loads check-calibration asks for, read with a gain error of E %, default 0.30)"},
    {"--decimal", "point|comma",
     "the decimal separator of text, CSV, record and test lines (default: the user's locale's)"},
    {"--utc", "", "ISO 8601 times (JSON, backups, test results) in UTC, not with the zone's offset"},
    {"--help", "", "show the help and exit"},
};

// The parameters' names on one line, then what each takes, one a line
// (shell completion reads both).
std::string ParameterNames() {
  // The first section lists every name on one line. The second pads each indented name so its
  // value text starts at column 17: a 4-character name, 6 with its indent, is padded to 17. A
  // longer name gets two spaces.
  std::string names = "Parameters:\n ";
  for (const protocol::Parameter& parameter : protocol::Parameters()) names += std::string(" ") + parameter.name;
  names += "\n\nValues:\n";
  for (const protocol::Parameter& parameter : protocol::Parameters()) {
    std::string name = std::string("  ") + parameter.name;
    name.resize(std::max<std::size_t>(name.size() + 2, 17), ' ');
    names += name + config::ValueText(parameter) + "\n";
  }
  // Drops the last newline, so the text ends on the last value line.
  names.pop_back();
  return names;
}

// Made at first use: some texts come from other tables (the columns' names
// and their defaults), which are not made before then.
std::vector<CommandSpec> MakeCommands() {
  // Each entry is, in order: the name, the operands as the usage shows them, the least and most
  // operands the parser accepts, the summary, the command's own options, and the details printed
  // under the summary. set accepts 0 to 2 operands so that both "PARAM VALUE" and "--from FILE"
  // pass the parser; methods accepts 1 to 3.
  return {
      {"list",
       "",
       0,
       0,
       "list the HID devices, the instrument marked: ids, access, product, serial number, port",
       {{"--json", "", "as a JSON document"}},
       ""},
      {"watch",
       "",
       0,
       0,
       "print the measurements as they arrive, one line each",
       {{"--count", "N", "stop after N measurements"},
        {"--once", "", "print one measurement and exit"},
        {"--every", "N", "print every Nth measurement (default 1: every 15 ms)"},
        {"--rate", "HZ", "print at most this many measurements a second (1: one a second)"},
        {"--timeout", "SECONDS", "end with exit 5 when no measurement came for this long"},
        {"--format", "FORMAT",
         "text (the Display page's values, the default), json (JSON lines), csv (the record\n"
         "file's lines) or influx (the line protocol of time-series databases)"},
        {"--influx", "URL",
         "write the points to an InfluxDB instead, in batches, kept while the database is\n"
         "away: 1.x http[s]://HOST:8086/write?db=NAME, 2.x\n"
         "http[s]://HOST:8086/api/v2/write?org=NAME&bucket=NAME; the token from\n"
         "INFLUX_TOKEN, a user from INFLUX_USERNAME and INFLUX_PASSWORD (or --influx-auth)"},
        {"--influx-auth", "FILE",
         "with --influx: the credentials from a file, not the command line: its first\n"
         "line 'token TOKEN' or 'USER:PASSWORD'"},
        {"--batch", "N", "with --influx: points a request at most (default 1000)"},
        {"--flush", "SECONDS", "with --influx: a request at least this often (default 1)"},
        {"--buffer", "N", "with --influx: points kept while the database is away (default 100000)"}},
       ""},
      {"record",
       "FILE|-",
       1,
       1,
       "record the measurements to a file (appended) or to standard output (-)",
       {{"--every", "N", "a record every N measurements (default 1: every 15 ms)"},
        {"--columns", "LIST", "the columns, of " + ColumnNames() + " (default " + ColumnNames(DefaultColumns()) + ")"},
        {"--duration", "SECONDS", "stop after this time"},
        {"--count", "N", "stop after N records"}},
       "The same file as the window writes. SIGINT or SIGTERM end the recording with the file complete."},
      {"get",
       "PARAM|all",
       1,
       1,
       "read a parameter, or all of them",
       {{"--json", "", "as JSON; 'get all --json' writes a configuration backup"}},
       ParameterNames()},
      {"set",
       "PARAM VALUE | --from FILE",
       0,
       2,
       "write a parameter and read it back, or restore a backup",
       {{"--from", "FILE",
         "restore the parameters of a backup ('get all --json'), only those that differ;\n"
         "- reads the backup from standard input"},
        {"--dry-run", "", "with --from: check the file and say what would change, send nothing"},
        {"--only", "PARAM,...", "with --from: restore these parameters alone"},
        {"--except", "PARAM,...", "with --from: restore all but these"},
        {"--json", "", "with --from: the restore's report as a JSON document"}},
       "Numbers are written with a point. A list takes its entry's text or its value (the position\n"
       "from 0; for ModbusAdr the address). A number beyond a parameter's range is refused: nothing is sent.\n"
       "A backup of another instrument (its serial number differs) leaves ModbusAdr out unless\n"
       "--only names it: instruments cloned onto one bus keep their own addresses.\n\n" +
           ParameterNames()},
      {"tare", "", 0, 0, "tare the tensometric input", {}, ""},
      {"calibrate", "", 0, 0, "calibrate the input", {}, ""},
      {"reset-minmax", "", 0, 0, "reset the minimum and maximum", {}, ""},
      {"describe",
       "[PARAM]",
       0,
       1,
       "what a parameter takes (or each): its kind, range or entries, default and codes",
       {{"--json", "", "as a JSON document"}},
       "Needs no instrument."},
      {"serve",
       "",
       0,
       0,
       "hold the instrument and serve it to the other programs of this user",
       {{"--duration", "SECONDS", "stop after this time"},
        {"--client-buffer", "KIB",
         "what a client that stops reading may fall behind before it is let go\n"
         "(default 1024 KiB: about 40 seconds of measurements)"}},
       "While it serves, watch, record, get, set, tare, calibrate, reset-minmax and tests in\n"
       "other programs of this user go through it, with the same results; 'list' still shows\n"
       "the devices themselves. The window serves the instrument the same way when \"Share the\n"
       "instrument with other programs\" is ticked under Program settings. It listens on a\n"
       "socket in $XDG_RUNTIME_DIR (vestrix.sock; vestrix-demo.sock with --demo; on Windows a\n"
       "named pipe) that only this user can reach; the lines it speaks are in the manual page.\n"
       "SIGINT or SIGTERM end it."},
      {"tests",
       "",
       0,
       0,
       "capture force tests and judge their peaks",
       {{"--count", "N", "stop after N tests"},
        {"--duration", "SECONDS", "stop after this time"},
        {"--direction", "DIRECTION", "'tension' (pull) or 'compression' (push: every rule the other way up)"},
        {"--start", "LEVEL", "a test starts when the force rises through this level"},
        {"--end", "LEVEL", "and ends when it falls below this one,"},
        {"--break", "PERCENT", "or drops this share below its peak (0: off),"},
        {"--longest", "SECONDS", "or has lasted this long (0: no limit)"},
        {"--before", "SECONDS", "samples kept before a test"},
        {"--after", "SECONDS", "samples kept after a test"},
        {"--lower", "PEAK", "the lowest peak that passes (empty: none)"},
        {"--upper", "PEAK", "the highest peak that passes (empty: none)"},
        {"--method", "NAME",
         "the rules of a kept test method (vestrix-cli methods list); the rule\n"
         "options given beside it override its fields"},
        {"--method-file", "FILE", "the rules of the method in a methods file (one method)"},
        {"--from", "FILE",
         "the tests of a record file instead of the instrument, judged as the\n"
         "Charts page judges a file under review"},
        {"--report", "FILE.pdf", "also write the test report (PDF)"},
        {"--language", "pl|en", "the report's language (default: the window's)"},
        {"--page", "a4|letter", "the report's page (default: a4)"},
        {"--batch-folder", "DIR",
         "seal the tests as a batch: a folder made in DIR with the report, the\n"
         "results, each test's samples, the method and their manifest; its path is\n"
         "the last line on standard error"},
        {"--operator", "NAME", "who tested, for the sealed batch"},
        {"--lot", "ID", "the lot or order tested, for the sealed batch"},
        {"--specimen-pattern", "PATTERN",
         "the specimens' IDs, {n} the test's number: LOT42-{n:03} gives\n"
         "LOT42-001, LOT42-002..."},
        {"--notes", "TEXT", "notes for the sealed batch"}},
       "The rules not given are the method's, or else the Charts page's, from the window's settings\n"
       "file; a --direction other than theirs turns the levels over (10 and 5 become -10 and -5)."},
      {"methods",
       "list | show NAME | export NAME FILE | import FILE",
       1,
       3,
       "the test methods kept beside the settings: list, show, export, import",
       {},
       "Needs no instrument. show writes a method as its file; export writes it to FILE for\n"
       "another PC; import takes the methods of FILE, and never replaces a method of the same\n"
       "name that differs: it is refused whole."},
      {"verify-batch",
       "FOLDER",
       1,
       1,
       "check a sealed batch folder against its manifest",
       {},
       "Needs no instrument. Says that every file matches (exit 0), or names each file that\n"
       "differs, is missing or was added (exit 1). The manifest, SHA256SUMS, is also what\n"
       "'sha256sum -c SHA256SUMS' checks in the folder."},
      {"check-calibration",
       "",
       0,
       0,
       "verify the force input against reference loads, with its certificate",
       {{"--range", "F", "the largest load, in the instrument's unit"},
        {"--points", "LIST", "the loads in % of the range, at least 5 (default 0,20,40,60,80,100)"},
        {"--series", "N", "increasing series (default 3)"},
        {"--decreasing", "", "a decreasing series after the last increasing one"},
        {"--class", "C", "the class to judge against (default 1; the table: 0.5, 1, 2, 3)"},
        {"--operator", "NAME", "who verifies"},
        {"--reference", "TEXT", "the reference equipment (a force standard, weights)"},
        {"--reference-serial", "TEXT", "its serial number"},
        {"--reference-certificate", "TEXT", "its certificate"},
        {"--uncertainty", "PERCENT", "its uncertainty, in % of the load (default 0)"},
        {"--temperature", "C", "the temperature, in degrees Celsius"},
        {"--certificate", "FILE.pdf", "write the certificate, and the raw readings beside it (FILE.csv)"},
        {"--language", "pl|en", "the certificate's language (default: the window's)"},
        {"--yes", "", "take each point as soon as it is steady, asking nothing"},
        {"--point-timeout", "SECONDS", "end (kept as incomplete) when a reading has not settled in this time (300)"},
        {"--resume", "", "go on with the instrument's interrupted verification"},
        {"--discard", "", "drop the instrument's interrupted verification and begin anew"}},
       "For each step it says on standard error which load to apply, waits until the reading is\n"
       "steady at it (never while it moves) and takes the mean of 50 samples; without --yes, Enter\n"
       "starts each step and keeps its reading, 'r' reads again, 's' skips. Each series ends with\n"
       "the instrument unloaded, for the zero error. The table of readings and errors (q, b, v and\n"
       "f0 in %) goes to standard output; exit 1 when the class is not met. An interrupted\n"
       "verification is kept (exit 9) and never gives a certificate. The verification is kept\n"
       "beside the settings (verifications/SERIAL/) and in the audit log; the classes' limits\n"
       "from vestrix-classes.json there, when a lab has edited them."},
      {"audit",
       "show | verify | path",
       1,
       1,
       "the audit log of every change of the instrument's configuration",
       {{"--since", "TIME", "show: the records from this date or moment on (ISO 8601: 2026-12-01T08:00)"},
        {"--param", "NAME", "show: the records of this parameter (or action: tare, calibrate, reset-minmax)"},
        {"--format", "FORMAT", "show: text (the default), csv or json (the records as the log holds them)"}},
       "Needs no instrument. set, restore, tare, calibrate and reset-minmax, and the window's\n"
       "configuration page, each keep a record a change in the log beside the settings: when, who\n"
       "(user and host), which program, the instrument's serial number, the parameter, the value\n"
       "before and after, and whether the instrument confirmed it. Each record holds the hash of\n"
       "the one before, so that an edited, removed or reordered record breaks the chain: verify\n"
       "says that it holds (exit 0) or names the first record that breaks it (exit 1). With show,\n"
       "--device SERIAL keeps the records of that instrument. path prints the log file's path."},
  };
}

std::string OptionLine(const OptionSpec& option) {
  // The head is the option and its placeholder, for example "  --count N".
  std::string head = "  " + option.name + (option.value.empty() ? "" : " " + option.value);
  std::string help = option.help;
  // Continuation lines line up with the first.
  for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1)) {
    help.insert(at + 1, std::string(22, ' '));
  }
  // A head shorter than 20 is padded so the help starts at column 22: "  --count N", 11
  // characters, gets 11 spaces. A longer head gets two spaces, and its first help line then starts
  // later than its continuation lines.
  return head + std::string(head.size() < 20 ? 22 - head.size() : 2, ' ') + help + "\n";
}

std::string CommandUsage(const CommandSpec& command) {
  // For example "usage: vestrix-cli get [options] PARAM|all"; a command without operands stops
  // after "[options]".
  std::string usage = "usage: " + kProgram + " " + command.name + " [options]";
  if (!command.operands.empty()) usage += " " + command.operands;
  return usage;
}

// Tells negative numbers from options: "-5", "-.5" and "-,5" are values, so "set PARAM -5" reads
// -5 as an operand, while "-x" or "--x" is an option.
bool LooksLikeNumber(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-' &&
         (std::isdigit(static_cast<unsigned char>(argument[1])) || argument[1] == '.' || argument[1] == ',');
}

// Exit 2 is the usage mistake of the exit code table. The error names the program, the mistake and
// the usage line.
ParseOutcome Mistake(const std::string& what, const std::string& usage) {
  ParseOutcome outcome;
  outcome.exitCode = 2;
  outcome.error = kProgram + ": " + what + "\n" + usage + "\n";
  return outcome;
}

}  // namespace

const std::vector<CommandSpec>& Commands() {
  // Built once, on the first call, as a function-local static, so the command pointers the parser
  // keeps stay valid for the rest of the run.
  static const std::vector<CommandSpec> commands = MakeCommands();
  return commands;
}
const std::vector<OptionSpec>& CommonOptions() { return kCommon; }

// Gives the value last given for the option, or nullopt when it was not given; flags are never in
// values.
std::optional<std::string> Invocation::value(const std::string& option) const {
  const auto found = values.find(option);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

// Commands are listed in table order, each head padded like an option line. --version is in no
// option table, since the parser handles it by name, so it is listed here alone.
std::string ProgramHelp() {
  std::string text = "usage: " + kProgram + " [options] COMMAND [command options]\n\n" +
                     "The VESTRIX instrument from a terminal and from scripts: the instrument is found as the\n"
                     "window finds it (its product string), on the device link, protocol and files of the window.\n"
                     "\nCommands:\n";
  for (const CommandSpec& command : Commands()) {
    const std::string head = "  " + command.name + (command.operands.empty() ? "" : " " + command.operands);
    text += head + std::string(head.size() < 20 ? 22 - head.size() : 2, ' ') + command.summary + "\n";
  }
  text += "\nOptions of every command:\n";
  for (const OptionSpec& option : kCommon) text += OptionLine(option);
  text += OptionLine({"--version", "", "show the version and exit"});
  text += "\n'" + kProgram + " COMMAND --help' tells a command's options.\n\n" + kExitCodes;
  return text;
}

// The usage comes first, then the summary, the details when present, the command's options, the
// common options and the exit codes.
std::string CommandHelp(const CommandSpec& command) {
  std::string text = CommandUsage(command) + "\n\n" + command.summary + ".\n";
  if (!command.details.empty()) text += "\n" + command.details + "\n";
  if (!command.options.empty()) {
    text += "\nOptions:\n";
    for (const OptionSpec& option : command.options) text += OptionLine(option);
  }
  text += "\nOptions of every command:\n";
  for (const OptionSpec& option : kCommon) text += OptionLine(option);
  return text + "\n" + kExitCodes;
}

ParseOutcome ParseArguments(const std::vector<std::string>& arguments) {
  ParseOutcome outcome;
  Invocation& invocation = outcome.invocation;
  const std::string programUsage = "usage: " + kProgram + " [options] COMMAND [command options] (see --help)";
  bool help = false;
  // Once set, optionsEnded stays true, so every argument after "--" is a command name or an
  // operand.
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The usage shown with a mistake follows what is known so far: the command's usage once a
    // command is named, the program's before that.
    const std::string usage = invocation.command ? CommandUsage(*invocation.command) : programUsage;
    // A lone "-" (standard input for record and for set --from) and negative numbers are never
    // options, and nothing after "--" is.
    const bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-' && !LooksLikeNumber(argument);
    if (!option) {
      // The first non-option names the command, and an unknown name ends at once with exit 2.
      // Options placed before the command can therefore only be common ones: "vestrix-cli --count
      // 5 watch" fails with an unknown option.
      if (invocation.command == nullptr) {
        const auto found = std::find_if(Commands().begin(), Commands().end(),
                                        [&](const CommandSpec& c) { return c.name == argument; });
        if (found == Commands().end()) return Mistake("unknown command '" + argument + "'", programUsage);
        invocation.command = &*found;
      } else {
        invocation.operands.push_back(argument);
      }
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // Help is only noted here and answered after the loop, so "vestrix-cli --help get" shows the
    // help of get. Mistakes found in the loop still come first.
    if (argument == "--help" || argument == "-h") {
      help = true;
      continue;
    }
    // --version answers at once with exit 0 and ignores the arguments after it, though one before
    // it may already have ended with a mistake.
    if (argument == "--version") {
      outcome.exitCode = 0;
      outcome.out = kProgram + " " + options::kVersion + "\n";
      return outcome;
    }
    // The name ends at the first '=': "--count=5" gives --count with "5", and "--count=" gives an
    // empty value.
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const OptionSpec* spec = nullptr;
    // A command's own option of the same name wins over a common one, since its loop runs second
    // and assigns last.
    for (const OptionSpec& o : kCommon) {
      if (o.name == name) spec = &o;
    }
    if (invocation.command != nullptr) {
      for (const OptionSpec& o : invocation.command->options) {
        if (o.name == name) spec = &o;
      }
    }
    // An option in neither table is unknown, so an option of another command is refused too, such
    // as --count with get.
    if (spec == nullptr) return Mistake("unknown option '" + name + "'", usage);
    if (spec->value.empty()) {
      // A flag given with '=' is a mistake, even "--json=".
      if (equals != std::string::npos) return Mistake("'" + name + "' takes no value", usage);
      // Flags are kept in a set, so giving one twice is the same as giving it once.
      invocation.flags.insert(name);
    } else if (equals != std::string::npos) {
      // A repeated option keeps its last value.
      invocation.values[name] = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken as the value whatever it looks like, so "--start -10" takes
      // "-10", and even "--lower --upper" takes "--upper".
      invocation.values[name] = arguments[++i];
    } else {
      return Mistake("'" + name + "' needs a value (" + spec->value + ")", usage);
    }
  }
  // Help comes before the command and operand checks: "vestrix-cli --help" alone prints the
  // program's help with exit 0.
  if (help) {
    outcome.exitCode = 0;
    outcome.out = invocation.command ? CommandHelp(*invocation.command) : ProgramHelp();
    return outcome;
  }
  // Arguments with no command at all, whether options only or nothing, end with exit 2.
  if (invocation.command == nullptr) return Mistake("no command given", programUsage);
  const CommandSpec& command = *invocation.command;
  const int operands = static_cast<int>(invocation.operands.size());
  // For example, "get" with no operand ends with "get takes PARAM|all" and its usage; a command
  // without operands says it takes none.
  if (operands < command.minOperands || operands > command.maxOperands) {
    return Mistake(command.name + (command.operands.empty() ? " takes no operands" : " takes " + command.operands),
                   CommandUsage(command));
  }
  return outcome;
}

}  // namespace vestrix::cli
