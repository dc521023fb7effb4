#pragma once

#include <QString>

#include <optional>

namespace vestrix::app {

// The names of the files a program keeps. The demo keeps its settings and
// records apart from the real program's: made-up values never mix with
// measurements.
struct ProgramFiles {
  QString settingsName = QStringLiteral("config.ini");
  QString defaultRecordFile;  // empty: the settings table's default
  bool simulated = false;     // its instrument is (and is shared as) the demo's
  // Where a record file named without a folder goes ("" the current
  // folder); nothing: as the system's rule for where the program is.
  std::optional<QString> recordFolder;

  static ProgramFiles Demo() { return {QStringLiteral("demo.ini"), QStringLiteral("data-simulated.csv"), true, {}}; }
};

}  // namespace vestrix::app
