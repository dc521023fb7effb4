// What a user's path may name besides a file: a FIFO is refused at once
// (nothing waits for a writer that never comes), a symbolic link is read
// through.
#include "files/small_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vestrix::files {
namespace {

TEST(SmallFile, AFifoIsRefusedWithoutWaiting) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("fifo.json"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  const SmallFile read = ReadSmallFile(path, 1024);
  EXPECT_EQ(read.error, QStringLiteral("not a regular file"));
  EXPECT_TRUE(read.content.isEmpty());
}

TEST(SmallFile, ASymbolicLinkIsReadThrough) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.json"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write("0123456789"), 10);
  file.close();
  const QString link = dir.filePath(QStringLiteral("link.json"));
  ASSERT_EQ(::symlink(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
  EXPECT_EQ(ReadSmallFile(link, 10).content, "0123456789");
}

}  // namespace
}  // namespace vestrix::files
