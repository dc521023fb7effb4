#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vestrix::cli {

// What a restore in progress has left to confirm, kept in a small file
// beside the settings, rewritten as each value is read back and removed
// when the restore is over: a restore killed half-way leaves it, and the
// next one says what it left undone, rather than an instrument that is
// half the backup with a log that claims all of it.
class RestoreJournal {
 public:
  struct Entry {
    std::int64_t startedMs = 0;        // the PC's clock
    std::string backup;                // the backup's path ("-": standard input)
    std::string serial;                // of the instrument written
    std::vector<std::string> pending;  // parameters written or to write, not yet read back
    std::size_t total = 0;             // parameters the restore set out to write
  };

  explicit RestoreJournal(QString path) : path_(std::move(path)) {}

  // What an earlier restore left, if one was interrupted; nothing when none
  // was, or the file is not one of ours.
  std::optional<Entry> left() const;
  // Begins a restore (replacing what was left), and keeps it up to date;
  // false when the file could not be written (the restore goes on).
  bool begin(const Entry& entry);
  bool confirmed(const std::string& parameter);
  // The restore is over, every value read back (as sent or not).
  void end();

 private:
  bool save();

  QString path_;
  Entry entry_;
};

}  // namespace vestrix::cli
