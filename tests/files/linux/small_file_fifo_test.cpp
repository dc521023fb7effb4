// A FIFO where a file is expected is refused at once: nothing waits for a
// writer that never comes.
#include "files/small_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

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

}  // namespace
}  // namespace vestrix::files
