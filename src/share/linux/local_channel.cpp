// Unix-domain stream sockets in the user's runtime folder, watched by the
// event loop.

#include "share/local_channel.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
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

// The user's runtime folder; without one, a folder of this user's own in
// /tmp, made private and checked to be (not a link, nobody else's).
std::string RuntimeFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') return runtime;
  const std::string folder = "/tmp/vestrix-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
    return {};
  }
  return folder;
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
  }
  ~SocketListener() override {
    accepting_.setEnabled(false);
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

  int fd_;
  std::string path_;
  std::size_t limit_;
  ino_t inode_ = 0;
  QSocketNotifier accepting_;
};

int Connected(const std::string& path, std::string* error) {
  sockaddr_un address;
  if (!Address(path, &address, error)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = Failed("socket", errno);
    return -1;
  }
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    *error = Failed("connect to " + path, errno);
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

}  // namespace

std::string ServerAddress(bool demo) {
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return {};
  return folder + (demo ? "/vestrix-demo.sock" : "/vestrix.sock");
}

std::unique_ptr<LocalListener> ListenLocal(const std::string& path, std::size_t queueLimit, std::string* error) {
  sockaddr_un address;
  if (!Address(path, &address, error)) return nullptr;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      *error = path + " is there and is not a socket: left as it is";
      return nullptr;
    }
    std::string ignored;
    if (const int other = Connected(path, &ignored); other >= 0) {
      ::close(other);
      *error = "another program serves the instrument at " + path + " already";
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

std::unique_ptr<LocalStream> ConnectLocal(const std::string& path, std::size_t queueLimit, std::string* error) {
  const int fd = Connected(path, error);
  if (fd < 0) return nullptr;
  return std::make_unique<SocketStream>(fd, queueLimit);
}

}  // namespace vestrix::share
