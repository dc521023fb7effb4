// Installed under Program Files, the program records a file named without
// a folder into the user's Documents\VESTRIX PC: a standard user may not
// write where its shortcuts start it. Copied elsewhere, where it is started.
#include "settings/config_location.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vestrix::settings {
namespace {

TEST(RecordFolder, TheInstalledProgramRecordsIntoTheUsersDocuments) {
  QTemporaryDir dir;
  const QString installed = dir.filePath("Program Files");
  ASSERT_TRUE(QDir().mkpath(installed + "/VESTRIX PC"));
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_EQ(RecordFolder(installed + "/VESTRIX PC", installed), documents + "/VESTRIX PC");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("unpacked")));
  EXPECT_EQ(RecordFolder(dir.filePath("unpacked"), installed), QString());
}

}  // namespace
}  // namespace vestrix::settings
