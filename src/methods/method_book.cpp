/*
 * Keeps the program's methods in a file beside its settings. It reads that file through the
 * method-file parser, writes it whole, and merges in methods brought from another file, matching
 * them by name in any case.
 */
#include "methods/method_book.h"

#include "files/small_file.h"
#include "files/whole_file.h"
#include "methods/method_file.h"

#include <QDir>
#include <QFileInfo>

namespace vestrix::methods {

QString MethodsPathBeside(const QString& settingsFile) {
  return QFileInfo(settingsFile).dir().filePath(QStringLiteral("methods.json"));
}

MethodBook LoadMethods(const QString& path) {
  MethodBook book;
  const files::SmallFile file = files::ReadSmallFile(path, kMaxMethodFileSize);
  // A missing file is not an error: the book comes back with no methods and no error.
  if (file.missing) return book;
  if (!file.error.isEmpty()) {
    book.error = file.error;
    return book;
  }
  MethodFileReading reading = ReadMethodFile(file.content);
  book.methods = std::move(reading.methods);
  book.error = reading.error;
  return book;
}

std::optional<QString> SaveMethods(const QString& path, const std::vector<Method>& methods) {
  const std::optional<files::WriteFailure> failed = files::WriteWholeFile(path, MethodFileText(methods));
  if (!failed) return std::nullopt;
  return failed->notRegularFile ? QStringLiteral("not a regular file") : failed->reason;
}

Merge MergeMethods(std::vector<Method>& kept, const std::vector<Method>& incoming) {
  Merge merge;
  // Every incoming method is checked before any is added, so a conflict leaves kept unchanged. A
  // method equal to one already kept is neither a conflict nor counted in added.
  for (const Method& m : incoming) {
    const Method* same = FindMethod(kept, m.name);
    if (same != nullptr && !(*same == m)) {
      merge.conflict = m.name;
      return merge;
    }
  }
  for (const Method& m : incoming) {
    // This also skips a second incoming method whose name matches one added earlier in this loop,
    // so only the first of such a pair is kept.
    if (FindMethod(kept, m.name) != nullptr) continue;
    kept.push_back(m);
    ++merge.added;
  }
  return merge;
}

const Method* FindMethod(const std::vector<Method>& methods, const QString& name) {
  for (const Method& m : methods) {
    if (m.name.compare(name, Qt::CaseInsensitive) == 0) return &m;
  }
  return nullptr;
}

}  // namespace vestrix::methods
