// A small file read whole: a file of its size, a missing one, one too
// large.
#include "files/small_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vestrix::files {
namespace {

void Write(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(content), content.size());
}

TEST(SmallFile, IsReadWholeUpToItsLimit) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.json"));
  Write(path, "0123456789");
  SmallFile read = ReadSmallFile(path, 10);
  EXPECT_EQ(read.content, "0123456789");
  EXPECT_TRUE(read.error.isEmpty());
  EXPECT_FALSE(read.missing);

  read = ReadSmallFile(path, 9);
  EXPECT_TRUE(read.content.isEmpty());
  EXPECT_EQ(read.error, QStringLiteral("too large"));

  read = ReadSmallFile(dir.filePath(QStringLiteral("none.json")), 10);
  EXPECT_TRUE(read.missing);
  EXPECT_TRUE(read.error.isEmpty());
}

}  // namespace
}  // namespace vestrix::files
