// Unix-domain stream sockets in the user's runtime folder, watched by the
// event loop.

#include "share/local_channel.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vestrix::share {

namespace {

std::string Failed(const std::string& what, int error) { return what + ": " + std::strerror(error); }

bool Address(const std::string& path, sockaddr_un* address, std::string* error) {
  *address = {};
  address->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address->sun_path) {
    *error = "the socket path '" + path + "' is too long for a local socket";
    return false;
  }
  std::memcpy(address->sun_path, path.data(), path.size());
  return true;
}

std::string UserName(uid_t uid) {
  const passwd* user = ::getpwuid(uid);
  return user != nullptr ? std::string(user->pw_name) + " (uid " + std::to_string(uid) + ")"
                         : "uid " + std::to_string(uid);
}

// Whether a folder is this user's alone (not a link, nobody else's, nobody
// else may enter); why not in *why.
bool Private(const std::string& folder, std::string* why) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    *why = folder + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *why = folder + " is not a folder";
  } else if (st.st_uid != ::getuid()) {
    *why = folder + " belongs to " + UserName(st.st_uid) + ", not to " + UserName(::getuid()) +
           ": remove it, or set XDG_RUNTIME_DIR";
  } else if ((st.st_mode & 077) != 0) {
    *why = folder + " may be entered by other users (mode " + std::to_string(st.st_mode & 0777) + ")";
  } else {
    return true;
  }
  return false;
}

// Where every program of the user looks, whichever started it: the
// runtime folder the session names, else the one the system keeps for the
// user (/run/user/UID, what XDG_RUNTIME_DIR names in a login session), else
// a folder of the user's own in /tmp, made private and checked to be.
std::string RuntimeFolder(std::string* why) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') return runtime;
  std::string ignored;
  const std::string system = "/run/user/" + std::to_string(::getuid());
  if (Private(system, &ignored)) return system;
  const std::string folder = "/tmp/vestrix-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  return Private(folder, why) ? folder : std::string();
}

class SocketStream : public LocalStream {
 public:
  SocketStream(int fd, std::size_t limit)
      : fd_(fd), limit_(limit), reading_(fd, QSocketNotifier::Read), writing_(fd, QSocketNotifier::Write) {
    writing_.setEnabled(false);
    QObject::connect(&reading_, &QSocketNotifier::activated, [this] { readSome(); });
    QObject::connect(&writing_, &QSocketNotifier::activated, [this] { flush(); });
  }
  ~SocketStream() override { shut(); }

  bool send(const std::string& bytes) override {
    if (fd_ < 0) return false;
    if (queue_.size() - sent_ + bytes.size() > limit_) {
      overflowed_ = true;
      end();
      return false;
    }
    queue_.append(bytes);
    flush();
    return fd_ >= 0;
  }
  void close() override { end(); }
  bool isOpen() const override { return fd_ >= 0; }
  std::size_t queued() const override { return queue_.size() - sent_; }
  bool overflowed() const override { return overflowed_; }

 private:
  void flush() {
    while (fd_ >= 0 && sent_ < queue_.size()) {
      const ssize_t n = ::send(fd_, queue_.data() + sent_, queue_.size() - sent_, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sent_ += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        break;
      } else {
        end();
        return;
      }
    }
    if (fd_ < 0) return;
    // What was sent leaves the queue once it is half of it: no copy per send.
    if (sent_ == queue_.size()) {
      queue_.clear();
      sent_ = 0;
    } else if (sent_ > queue_.size() / 2) {
      queue_.erase(0, sent_);
      sent_ = 0;
    }
    writing_.setEnabled(sent_ < queue_.size());
  }

  void readSome() {
    char buffer[16384];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      if (onBytes) onBytes(buffer, static_cast<std::size_t>(n));  // may release this
      return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    end();
  }

  // Closes now and says so from the event loop: the caller may be in the
  // middle of a callback of this stream's owner.
  void end() {
    if (fd_ < 0) return;
    shut();
    QMetaObject::invokeMethod(
        &reading_,
        [this] {
          if (onClosed) onClosed();  // may release this
        },
        Qt::QueuedConnection);
  }
  void shut() {
    if (fd_ < 0) return;
    reading_.setEnabled(false);
    writing_.setEnabled(false);
    ::close(fd_);
    fd_ = -1;
  }

  int fd_;
  std::size_t limit_;
  std::string queue_;
  std::size_t sent_ = 0;
  bool overflowed_ = false;
  QSocketNotifier reading_;
  QSocketNotifier writing_;
};

class SocketListener : public LocalListener {
 public:
  SocketListener(int fd, std::string path, std::size_t limit)
      : fd_(fd), path_(std::move(path)), limit_(limit), accepting_(fd, QSocketNotifier::Read) {
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) inode_ = st.st_ino;
    QObject::connect(&accepting_, &QSocketNotifier::activated, [this] { take(); });
    spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    resume_.setSingleShot(true);
    QObject::connect(&resume_, &QTimer::timeout, [this] { accepting_.setEnabled(true); });
  }
  ~SocketListener() override {
    accepting_.setEnabled(false);
    if (spare_ >= 0) ::close(spare_);
    ::close(fd_);
    // Only the socket this listener made goes: another server may have
    // taken the path since.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == inode_) ::unlink(path_.c_str());
  }
  std::string address() const override { return path_; }

 private:
  void take() {
    for (;;) {
      const int client = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (client < 0 && (errno == EINTR || errno == ECONNABORTED)) continue;
      if (client < 0 && (errno == EMFILE || errno == ENFILE)) {
        refuseWithoutDescriptors();
        return;
      }
      if (client < 0) return;
      // The folder is the user's alone; the peer's user is checked all the same.
      ucred peer{};
      socklen_t length = sizeof peer;
      if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
        ::close(client);
        continue;
      }
      // The system's buffer kept small: the queue's bound, not the kernel's,
      // says how far a client may fall behind.
      const int buffer = 64 * 1024;
      ::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
      if (onConnection) {
        onConnection(std::make_unique<SocketStream>(client, limit_));
      } else {
        ::close(client);
      }
    }
  }

  // Out of descriptors, the waiting connection would wake the loop again
  // and again: the spare one is given up to take it and tell it why, and
  // taken back; without a spare, taking waits a second.
  void refuseWithoutDescriptors() {
    if (spare_ >= 0) {
      ::close(spare_);
      spare_ = -1;
      const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) {
        static const char line[] =
            "{\"schema\":1,\"type\":\"error\",\"error\":\"the serving program is out of file descriptors: "
            "try again later\"}\n";
        [[maybe_unused]] const ssize_t sent = ::send(client, line, sizeof line - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(client);
      }
      spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (spare_ >= 0) return;
    }
    accepting_.setEnabled(false);
    resume_.start(1000);
  }

  int fd_;
  std::string path_;
  std::size_t limit_;
  ino_t inode_ = 0;
  int spare_ = -1;  // given up to take a connection when the descriptors run out
  QSocketNotifier accepting_;
  QTimer resume_;
};

// Connects without waiting longer than the time: a server that is stopped,
// or whose queue of connections is full, never holds the caller. *error
// stays empty when nobody listens there.
int Connected(const std::string& path, int timeoutMs, std::string* error) {
  sockaddr_un address;
  if (!Address(path, &address, error)) return -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      *error = Failed("socket", errno);
      return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    const int failed = errno;
    if (failed == EINPROGRESS) {
      pollfd waiting{fd, POLLOUT, 0};
      int soError = 0;
      socklen_t length = sizeof soError;
      if (::poll(&waiting, 1, timeoutMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) == 0 &&
          soError == 0) {
        return fd;
      }
      ::close(fd);
      *error = "the program serving the instrument at " + path + " does not answer";
      return -1;
    }
    ::close(fd);
    if (failed == ENOENT || failed == ECONNREFUSED || failed == ENOTDIR) return -1;  // nobody there
    // A full queue of connections (EAGAIN): tried again until the time is up.
    if (failed != EAGAIN || std::chrono::steady_clock::now() >= until) {
      *error = failed == EAGAIN ? "the program serving the instrument at " + path + " does not answer"
                                : Failed("connect to " + path, failed);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

std::string ServerAddress(bool demo, std::string* why) {
  std::string reason;
  const std::string folder = RuntimeFolder(&reason);
  if (why != nullptr) *why = reason;
  if (folder.empty()) return {};
  return folder + (demo ? "/vestrix-demo.sock" : "/vestrix.sock");
}

std::unique_ptr<LocalListener> ListenLocal(const std::string& path, std::size_t queueLimit, std::string* error,
                                           bool* servedAlready) {
  if (servedAlready != nullptr) *servedAlready = false;
  sockaddr_un address;
  if (!Address(path, &address, error)) return nullptr;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      *error = path + " is there and is not a socket: left as it is";
      return nullptr;
    }
    std::string ignored;
    if (const int other = Connected(path, 1000, &ignored); other >= 0) {
      ::close(other);
      *error = "another program serves the instrument at " + path + " already";
      if (servedAlready != nullptr) *servedAlready = true;
      return nullptr;
    }
    ::unlink(path.c_str());  // a socket nobody answers on: left by a program that ended
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = Failed("socket", errno);
    return nullptr;
  }
  // Made unreachable to others from the start, not after.
  const mode_t mask = ::umask(0177);
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int bindError = errno;
  ::umask(mask);
  if (bound != 0 || ::listen(fd, 64) != 0) {
    *error = Failed("listen at " + path, bound != 0 ? bindError : errno);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<SocketListener>(fd, path, queueLimit);
}

std::unique_ptr<LocalStream> ConnectLocal(const std::string& path, std::size_t queueLimit, int timeoutMs,
                                          std::string* error) {
  const int fd = Connected(path, timeoutMs, error);
  if (fd < 0) return nullptr;
  return std::make_unique<SocketStream>(fd, queueLimit);
}

}  // namespace vestrix::share
