// The local socket on Linux: this user's alone, gone with its server, a
// socket left by a program that ended taken over, anything else at its
// path left alone; in the user's runtime folder.
#include "share/local_channel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vestrix::share {
namespace {

class LocalSocket : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::string address = dir.filePath("vestrix.sock").toStdString();
};

TEST_F(LocalSocket, IsThisUsersAloneAndGoesWithItsListener) {
  std::string error;
  std::unique_ptr<LocalListener> listener = ListenLocal(address, 1024, &error);
  ASSERT_TRUE(listener) << error;
  struct stat st {};
  ASSERT_EQ(::lstat(address.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  listener.reset();
  EXPECT_NE(::lstat(address.c_str(), &st), 0);
}

TEST_F(LocalSocket, ASocketLeftByAProgramThatEndedIsTakenOverWhatIsNotOneIsLeftAlone) {
  // A socket nobody listens on any more.
  const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::snprintf(at.sun_path, sizeof at.sun_path, "%s", address.c_str());
  ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ::close(stale);
  std::string error;
  EXPECT_TRUE(ListenLocal(address, 1024, &error)) << error;

  const std::string file = dir.filePath("a-file").toStdString();
  std::ofstream(file) << "the user's";
  EXPECT_FALSE(ListenLocal(file, 1024, &error));
  EXPECT_NE(error.find("not a socket"), std::string::npos) << error;
  std::ifstream in(file);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "the user's");
}

TEST(ServerAddress, IsInTheUsersRuntimeFolderTheDemoApart) {
  const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", "/run/user/1234");
  EXPECT_EQ(ServerAddress(false), "/run/user/1234/vestrix.sock");
  EXPECT_EQ(ServerAddress(true), "/run/user/1234/vestrix-demo.sock");
  before.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", before);
}

}  // namespace
}  // namespace vestrix::share
