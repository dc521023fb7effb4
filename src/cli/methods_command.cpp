/*
 * Carries out the methods command without an instrument: list, show, export and import work on the
 * methods file beside the settings file. Book loads that file and ends the command on any read
 * error, Named finds one method in it, and Summary turns a method into one line. Each action first
 * checks its exact number of operands, the action word included. Import changes the methods file
 * only after reading, parsing and merging have all succeeded.
 */
#include "cli/commands.h"
#include "cli/exit_code.h"
#include "files/small_file.h"
#include "files/whole_file.h"
#include "methods/method_book.h"
#include "methods/method_file.h"

#include <QString>

#include <string>
#include <vector>

namespace vestrix::cli {

namespace {

std::string Text(const QString& text) { return text.toStdString(); }

// The program's methods; a file that cannot be read ends the command.
methods::MethodBook Book(const QString& path) {
  methods::MethodBook book = methods::LoadMethods(path);
  if (!book.error.isEmpty()) {
    throw CommandEnd{kUsage, "cannot read the methods file " + Text(path) + ": " + Text(book.error)};
  }
  return book;
}

// An unknown name ends the command with kUsage, naming the file that was searched.
const methods::Method& Named(const methods::MethodBook& book, const std::string& name, const QString& path) {
  const methods::Method* found = methods::FindMethod(book.methods, QString::fromStdString(name));
  if (found == nullptr) throw CommandEnd{kUsage, "no method is named '" + name + "' in " + Text(path)};
  return *found;
}

// One line a method: its name and its rules as the tests command's options give them.
std::string Summary(const methods::Method& m) {
  const capture::CaptureSettings& r = m.rules;
  // Up to 15 significant digits without trailing zeros, so 0.1 prints as "0.1" and 2.5 as "2.5".
  const auto number = [](double v) { return Text(QString::number(v, 'g', 15)); };
  std::string line =
      Text(m.name) + ": " + (r.direction == capture::Direction::Compression ? "compression" : "tension") + ", start " +
      number(r.startLevel) + ", end " + number(r.endLevel) + ", break " + number(r.breakPercent) + ", longest " +
      number(r.longestSeconds) + ", before " + number(r.preSeconds) + ", after " + number(r.postSeconds) + ", lower " +
      (r.lowerLimit ? number(*r.lowerLimit) : "none") + ", upper " + (r.upperLimit ? number(*r.upperLimit) : "none");
  if (!m.unit.isEmpty()) line += ", unit " + Text(m.unit);
  // The displacement part appears only with a positive counts-per-mm value; zero or negative
  // leaves it out.
  if (m.displacement.countsPerMm > 0) {
    line += ", " + number(m.displacement.countsPerMm) + " counts/mm" + (m.displacement.reversed ? " reversed" : "");
  }
  return line;
}

}  // namespace

// Needs no instrument: the methods file beside the settings file.
int MethodsCommand(CommandContext& context) {
  const std::vector<std::string>& operands = context.args().operands;
  const std::string& action = operands.front();
  const QString path = methods::MethodsPathBeside(context.settingsFile());
  // want compares the whole operand count: "show NAME" is two operands, the action and the name.
  const auto want = [&](std::size_t count, const char* usage) {
    if (operands.size() != count) throw CommandEnd{kUsage, std::string("usage: vestrix-cli methods ") + usage};
  };
  if (action == "list") {
    want(1, "list");
    for (const methods::Method& m : Book(path).methods) context.print(Summary(m));
    return kDone;
  }
  if (action == "show") {
    want(2, "show NAME");
    const methods::MethodBook book = Book(path);
    context.write(methods::MethodFileText({Named(book, operands[1], path)}));
    return kDone;
  }
  if (action == "export") {
    want(3, "export NAME FILE");
    const methods::MethodBook book = Book(path);
    const QString target = QString::fromStdString(operands[2]);
    // WriteWholeFile returns something only on failure; a target that is not a regular file gets
    // its own wording.
    if (const auto failed = files::WriteWholeFile(target, methods::MethodFileText({Named(book, operands[1], path)}))) {
      throw CommandEnd{kOutputFailed, "cannot write " + operands[2] + ": " +
                                          (failed->notRegularFile ? "not a regular file" : Text(failed->reason))};
    }
    return kDone;
  }
  if (action == "import") {
    want(2, "import FILE");
    // The method file's size limit bounds what is read before parsing.
    const files::SmallFile file =
        files::ReadSmallFile(QString::fromStdString(operands[1]), methods::kMaxMethodFileSize);
    if (file.missing || !file.error.isEmpty()) {
      throw CommandEnd{kUsage, "cannot read " + operands[1] + ": " +
                                   (file.missing ? "no such file" : Text(file.error)) + "; nothing was imported"};
    }
    const methods::MethodFileReading reading = methods::ReadMethodFile(file.content);
    if (!reading.ok()) throw CommandEnd{kUsage, operands[1] + ": " + Text(reading.error) + "; nothing was imported"};
    methods::MethodBook book = Book(path);
    // The merge works on the loaded book in memory, so a conflict ends the command before anything
    // is saved.
    const methods::Merge merge = methods::MergeMethods(book.methods, reading.methods);
    if (!merge.conflict.isEmpty()) {
      throw CommandEnd{kUsage, "a different method named '" + Text(merge.conflict) + "' is kept already in " +
                                   Text(path) + "; nothing was imported"};
    }
    const int added = merge.added;
    // When the merge added nothing, the methods file is left as it was and the note reports 0 of
    // N.
    if (added > 0) {
      if (const std::optional<QString> failed = methods::SaveMethods(path, book.methods)) {
        throw CommandEnd{kOutputFailed, "cannot write " + Text(path) + ": " + Text(*failed) + "; nothing was imported"};
      }
    }
    context.note(std::to_string(added) + " of " + std::to_string(reading.methods.size()) + " methods imported into " +
                 Text(path));
    return kDone;
  }
  // Any other action word ends with kUsage, naming the four known ones.
  throw CommandEnd{kUsage, "methods: '" + action + "' is none of list, show, export, import"};
}

}  // namespace vestrix::cli
