// A whole-file write as the system sees it: the content on the disk before
// it replaces the file, the mode the user gave the file kept, a new file
// made as the umask says, and nothing but a regular file ever replaced.
#include "files/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every fsync of this program, by the path of what it synced: this
// definition takes the place of the C library's, which it then calls.
std::mutex syncedMutex;
std::vector<std::string> synced;

}  // namespace

extern "C" int fsync(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  if (n > 0) {
    const std::lock_guard lock(syncedMutex);
    synced.emplace_back(path, static_cast<std::size_t>(n));
  }
  using Fsync = int (*)(int);
  static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  return real(fd);
}

namespace vestrix::files {
namespace {

mode_t ModeOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st.st_mode & 07777;
}

std::vector<std::string> Synced() {
  const std::lock_guard lock(syncedMutex);
  return synced;
}

TEST(WholeFile, ReachesTheDiskBeforeItReplacesTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("results.csv");
  {
    const std::lock_guard lock(syncedMutex);
    synced.clear();
  }
  ASSERT_FALSE(WriteWholeFile(path, "new"));
  const std::vector<std::string> calls = Synced();
  const std::string real = QFileInfo(dir.path()).canonicalFilePath().toStdString();
  // The content, written beside the target, then the folder with its new entry.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].rfind(real + "/results.csv.", 0), 0u) << calls[0];
  EXPECT_EQ(calls[1], real);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "new");
}

TEST(WholeFile, KeepsTheModeOfTheFileItReplaces) {
  QTemporaryDir dir;
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0444 | 0200}}) {
    const QString path = dir.filePath(QStringLiteral("settings-%1.ini").arg(mode, 0, 8));
    ASSERT_FALSE(WriteWholeFile(path, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    ASSERT_FALSE(WriteWholeFile(path, "new"));
    EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
  }
}

TEST(WholeFile, ANewFileIsMadeAsTheUmaskSays) {
  QTemporaryDir dir;
  const mode_t before = ::umask(077);
  ASSERT_FALSE(WriteWholeFile(dir.filePath("private.csv"), "x"));
  ::umask(022);
  ASSERT_FALSE(WriteWholeFile(dir.filePath("shared.csv"), "x"));
  ::umask(before);
  EXPECT_EQ(ModeOf(dir.filePath("private.csv")), 0600u);
  EXPECT_EQ(ModeOf(dir.filePath("shared.csv")), 0644u);
}

// A FIFO is refused at once (never opened: that would wait for a reader),
// a folder too; neither is replaced.
TEST(WholeFile, NothingButARegularFileIsReplaced) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("fifo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& path : {fifo, dir.path()}) {
    const std::optional<WriteFailure> failure = WriteWholeFile(path, "x");
    ASSERT_TRUE(failure) << path.toStdString();
    EXPECT_TRUE(failure->notRegularFile);
  }
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
}  // namespace vestrix::files
