// The space of a disk asked straight of the system: the same disk and the
// same figures as Qt's mount-table look-up gives for a folder and for a
// file in it; nothing for a path that is not there.
#include "files/disk_space.h"

#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace vestrix::files {
namespace {

// Other programs write meanwhile; a wrong unit (blocks, the root reserve)
// would be off by far more.
constexpr std::int64_t kDrift = std::int64_t{1} << 30;

TEST(VolumeSpace, IsTheDiskQtFindsForAFolderAndForAFileInIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("log.csv"));
  QFile made(file);
  ASSERT_TRUE(made.open(QIODevice::WriteOnly));
  made.close();
  const QStorageInfo qt(dir.path());
  ASSERT_TRUE(qt.isValid() && qt.isReady());
  for (const QString& path : {dir.path(), file}) {
    SCOPED_TRACE(path.toStdString());
    const std::optional<VolumeSpace> space = QueryVolumeSpace(path);
    ASSERT_TRUE(space.has_value());
    EXPECT_EQ(space->total, qt.bytesTotal());
    EXPECT_NEAR(static_cast<double>(space->free), static_cast<double>(qt.bytesAvailable()), kDrift);
    EXPECT_GT(space->total, 0);
    EXPECT_GE(space->free, 0);
    EXPECT_LE(space->free, space->total);
  }
}

TEST(VolumeSpace, IsNothingForAPathThatIsNotThere) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_FALSE(QueryVolumeSpace(dir.filePath(QStringLiteral("none/log.csv"))).has_value());
  EXPECT_FALSE(QueryVolumeSpace(dir.filePath(QStringLiteral("none"))).has_value());
}

}  // namespace
}  // namespace vestrix::files
