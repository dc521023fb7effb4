/*
 * Builds usage and help text from a ProgramInfo and parses argv against it. ParseCommandLine stops
 * at --help, -h or --version, or at the first mistake: it shows text through ShowProgramText and
 * sets exitCode to 0 for help or version and 2 for a mistake. Otherwise it collects bare options,
 * option values and operands. An option that takes a value is declared as its name, a space and a
 * placeholder, such as "--talk N", and value() returns what was given for it.
 */
#include "options/command_line.h"

#include "options/program_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vestrix::options {

namespace {

std::string Usage(const ProgramInfo& info) {
  std::string usage = "usage: " + info.name + " [--help] [--version]";
  for (const auto& [option, what] : info.options) usage += " [" + option + "]";
  if (!info.operands.empty()) usage += " " + info.operands;
  return usage;
}

}  // namespace

std::string HelpText(const ProgramInfo& info) {
  std::string text = Usage(info) + "\n\n" + info.summary + "\n";
  if (!info.details.empty()) text += "\n" + info.details + "\n";
  std::vector<std::pair<std::string, std::string>> options = {{"--help", "show this text and exit"},
                                                              {"--version", "show the version and exit"}};
  options.insert(options.end(), info.options.begin(), info.options.end());
  std::size_t width = 0;
  for (const auto& option : options) width = std::max(width, option.first.size());
  // Every description, and every line of one, starts in one column.
  const std::string indent(2 + width + 2, ' ');
  text += "\nOptions:\n";
  for (const auto& [option, what] : options) {
    std::string lines = what;
    // Each newline in a description gets the indent inserted after it. The next search starts
    // inside that indent, which holds no newline.
    for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 1)) {
      lines.insert(at + 1, indent);
    }
    text += "  " + option + std::string(width - option.size() + 2, ' ') + lines + "\n";
  }
  return text;
}

Parsed ParseCommandLine(int argc, char** argv, const ProgramInfo& info) {
  Parsed parsed;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      ShowProgramText(info.name, HelpText(info), false);
      parsed.exitCode = 0;
      return parsed;
    }
    if (argument == "--version") {
      ShowProgramText(info.name, info.name + " " + kVersion + "\n", false);
      parsed.exitCode = 0;
      return parsed;
    }
    // A word without a leading '-' is an operand only when the program declares operands.
    // Otherwise, like a lone "-", it goes on to the lookup and is reported as unknown.
    if (!info.operands.empty() && argument.rfind('-', 0) != 0) {
      parsed.operands.push_back(argument);
      continue;
    }
    const auto known = std::find_if(info.options.begin(), info.options.end(), [&](const auto& option) {
      // "--talk" matches the declared "--talk N" by the prefix "--talk ", which marks an option
      // that takes a value.
      return option.first == argument || option.first.rfind(argument + ' ', 0) == 0;
    });
    if (known == info.options.end()) {
      ShowProgramText(info.name, info.name + ": unknown argument '" + argument + "'\n" + Usage(info) + "\n", true);
      parsed.exitCode = 2;
      return parsed;
    }
    if (known->first != argument) {
      if (i + 1 == argc) {
        ShowProgramText(info.name, info.name + ": '" + argument + "' needs a value\n" + Usage(info) + "\n", true);
        parsed.exitCode = 2;
        return parsed;
      }
      // The next word is taken as the value even when it starts with '-'.
      parsed.values.emplace_back(argument, argv[++i]);
      continue;
    }
    parsed.options.push_back(argument);
  }
  return parsed;
}

// When an option was given more than once, the first value given is returned.
std::optional<std::string> Parsed::value(const std::string& option) const {
  for (const auto& [name, value] : values) {
    if (name == option) return value;
  }
  return std::nullopt;
}

}  // namespace vestrix::options
