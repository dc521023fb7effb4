/*
 * Keeps a restore's journal as one compact JSON object: save() rewrites the whole file after
 * begin() and after each confirmed(), left() reads it back, and end() deletes it. A restore calls
 * begin() once, confirmed() for each parameter once it is read back, then end(). A file still
 * present when left() is next called therefore means an earlier restore stopped before end().
 */
#include "cli/restore_journal.h"

#include "files/whole_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace vestrix::cli {

namespace {

constexpr int kJournalSchema = 1;
// Files above 64 KiB, files that cannot be opened and sequential ones such as pipes or devices are
// all taken as no journal, so left() never reads without bound.
constexpr qint64 kMaxJournal = 64 * 1024;

}  // namespace

std::optional<RestoreJournal::Entry> RestoreJournal::left() const {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly) || file.isSequential() || file.size() > kMaxJournal) return std::nullopt;
  const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
  // A missing or unparsable document yields an empty object whose schema reads as 0, so it is
  // refused here as well.
  if (o.value(QLatin1String("schema")).toInt() != kJournalSchema) return std::nullopt;
  Entry entry;
  entry.startedMs = static_cast<std::int64_t>(o.value(QLatin1String("started")).toDouble());
  entry.backup = o.value(QLatin1String("backup")).toString().toStdString();
  entry.serial = o.value(QLatin1String("serial")).toString().toStdString();
  // A missing or negative total becomes 0.
  entry.total = static_cast<std::size_t>(std::max(0, o.value(QLatin1String("total")).toInt()));
  for (const QJsonValue& name : o.value(QLatin1String("pending")).toArray()) {
    entry.pending.push_back(name.toString().toStdString());
  }
  // A journal with nothing pending means nothing was left undone, so it counts as none.
  if (entry.pending.empty()) return std::nullopt;
  return entry;
}

bool RestoreJournal::begin(const Entry& entry) {
  entry_ = entry;
  return save();
}

bool RestoreJournal::confirmed(const std::string& parameter) {
  // Removes every copy of the name. A name that is not pending leaves the list as it was, but the
  // file is still rewritten.
  std::erase(entry_.pending, parameter);
  return save();
}

void RestoreJournal::end() { QFile::remove(path_); }

bool RestoreJournal::save() {
  QJsonArray pending;
  for (const std::string& name : entry_.pending) pending.append(QString::fromStdString(name));
  // The start time is stored as a double because JSON numbers are doubles; epoch milliseconds stay
  // exact far below 2^53.
  const QJsonObject o{{"schema", kJournalSchema},
                      {"started", static_cast<double>(entry_.startedMs)},
                      {"backup", QString::fromStdString(entry_.backup)},
                      {"serial", QString::fromStdString(entry_.serial)},
                      {"total", static_cast<int>(entry_.total)},
                      {"pending", pending}};
  return !files::WriteWholeFile(path_, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

}  // namespace vestrix::cli
