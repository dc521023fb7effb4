// The local socket on Linux: this user's alone, gone with its server, a
// socket left by a program that ended taken over, anything else at its
// path left alone; in the user's runtime folder.
#include "share/local_channel.h"

#include "support/qt_pump.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vestrix::share {
namespace {

// Runs the event loop until the condition holds or five seconds are up. The
// shared helper's, but of this file alone: out of descriptors, the
// sanitizer's type check calls every object invalid, and this file is
// built without it (tests/CMakeLists.txt); the linker could take the shared
// inline helper from another file, built with it.
bool PumpHere(const std::function<bool()>& done) {
  if (done()) return true;
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  check.start(2);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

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

// A server that is stopped (it takes no connection, its queue is full) never
// holds a client: it gives up within the time, and says the server does
// not answer; where nobody listens it says nothing.
TEST_F(LocalSocket, AServerThatTakesNoConnectionIsGivenUpOn) {
  const int stopped = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::snprintf(at.sun_path, sizeof at.sun_path, "%s", address.c_str());
  ASSERT_EQ(::bind(stopped, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(::listen(stopped, 0), 0);
  std::vector<int> waiting;
  for (int i = 0; i < 1000; ++i) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
      ::close(fd);
      break;
    }
    waiting.push_back(fd);
  }
  std::string error;
  EXPECT_FALSE(ConnectLocal(address, 1024, 300, &error));
  EXPECT_NE(error.find("does not answer"), std::string::npos) << error;
  for (const int fd : waiting) ::close(fd);
  ::close(stopped);
  ::unlink(address.c_str());
  error.clear();
  EXPECT_FALSE(ConnectLocal(address, 1024, 300, &error));
  EXPECT_EQ(error, "");
}

// Out of file descriptors, the server takes the waiting connection with a
// spare one, tells it why and lets it go, rather than being woken by it
// again and again; with descriptors again, it takes the next as always.
TEST_F(LocalSocket, OutOfDescriptorsAClientIsToldAndLetGo) {
  std::string error;
  std::unique_ptr<LocalListener> listener = ListenLocal(address, 1024, &error);
  ASSERT_TRUE(listener) << error;
  int taken = 0;
  std::vector<std::unique_ptr<LocalStream>> streams;
  listener->onConnection = [&](std::unique_ptr<LocalStream> s) {
    ++taken;
    streams.push_back(std::move(s));
  };
  const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::snprintf(at.sun_path, sizeof at.sun_path, "%s", address.c_str());
  // Every descriptor taken, under a limit of a few hundred.
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit few = before;
  few.rlim_cur = std::min<rlim_t>(before.rlim_cur, 512);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
  std::vector<int> filler;
  for (int fd; (fd = ::dup(0)) >= 0;) filler.push_back(fd);
  ASSERT_EQ(errno, EMFILE);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  std::string said;
  ASSERT_TRUE(PumpHere([&] {
    char buffer[256];
    const ssize_t n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) said.append(buffer, static_cast<std::size_t>(n));
    return n == 0;  // the server closed it
  }));
  EXPECT_NE(said.find("out of file descriptors"), std::string::npos) << said;
  EXPECT_EQ(taken, 0);
  for (const int fd : filler) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &before);
  ::close(client);
  std::unique_ptr<LocalStream> next = ConnectLocal(address, 1024, 1000, &error);
  ASSERT_TRUE(next) << error;
  EXPECT_TRUE(testing::PumpUntil([&] { return taken == 1; }));
}

// Without a runtime folder, the folder of the user's own in /tmp; one that
// another user made there is named, with its owner, and never used. Seen
// by a process of user 65534, for whom root made the folder.
TEST(ServerAddress, AFolderOfAnotherUserInTmpIsNamedWithItsOwner) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to be another user";
  const std::string folder = "/tmp/vestrix-65534";
  struct stat st {};
  if (::lstat(folder.c_str(), &st) == 0 || ::lstat("/run/user/65534", &st) == 0) {
    GTEST_SKIP() << "the machine has a folder for user 65534 already";
  }
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::unsetenv("XDG_RUNTIME_DIR");
    std::string why;
    const std::string address = ::setgid(65534) == 0 && ::setuid(65534) == 0 ? ServerAddress(false, &why) : "?";
    const std::string said = address + "|" + why;
    [[maybe_unused]] const ssize_t n = ::write(channel[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  ::rmdir(folder.c_str());
  EXPECT_EQ(said.rfind("|/tmp/vestrix-65534 belongs to root (uid 0), not to ", 0), 0u) << said;
}

}  // namespace
}  // namespace vestrix::share
