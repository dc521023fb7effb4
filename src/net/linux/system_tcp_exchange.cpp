/*
 * Carries out one TCP exchange directly on POSIX sockets. Connect resolves the host and tries its
 * addresses in turn; exchange then sends the request whole and reads until the peer closes. One
 * deadline, fixed at the start, bounds the connect, every send and every read, and each wait for
 * readiness goes through Ready and poll. Socket closes the descriptor on every return from
 * exchange.
 */
#include "net/tcp_exchange.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vestrix::net {

namespace {

using Clock = std::chrono::steady_clock;

int Remaining(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Clamped at 0 because a negative timeout makes poll wait without end; at 0 poll only checks
  // readiness.
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the socket to be ready for what is asked; false when the time ran out.
bool Ready(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, Remaining(deadline));
    if (n > 0) return true;
    if (n == 0) return false;
    // Only an interrupted poll is retried, with the time recomputed; any other poll failure ends
    // the wait as if time ran out.
    if (errno != EINTR) return false;
  }
}

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  // Owns the descriptor; the -1 that Connect returns on failure closes nothing.
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::string Failed(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

// A connected, non-blocking socket to one of the host's addresses.
int Connect(const std::string& host, int port, Clock::time_point deadline, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int lookup = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (lookup != 0) {
    *error = "cannot find " + host + ": " + ::gai_strerror(lookup);
    return -1;
  }
  int connected = -1;
  // *error keeps the failure of the last address tried; the loop stops at the first address that
  // connects.
  for (addrinfo* a = found; a != nullptr && connected < 0; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) {
      *error = Failed("socket", errno);
      continue;
    }
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      connected = fd;
      break;
    }
    if (errno == EINPROGRESS && Ready(fd, POLLOUT, deadline)) {
      int status = 0;
      socklen_t length = sizeof status;
      // A writable socket is not yet a connection: SO_ERROR tells whether the connect succeeded or
      // why it failed.
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &status, &length) == 0 && status == 0) {
        connected = fd;
        break;
      }
      *error = Failed("connect", status != 0 ? status : errno);
    } else {
      *error = errno == EINPROGRESS ? std::string("connect: timed out") : Failed("connect", errno);
    }
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return connected;
}

class PosixTcpExchange : public TcpExchange {
 public:
  ExchangeResult exchange(const std::string& host, int port, const std::string& request, int timeoutMs) override {
    // Example: with timeoutMs 5000, a connect taking 4 seconds leaves about one second for sending
    // and reading together.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    ExchangeResult result;
    Socket socket(Connect(host, port, deadline, &result.error));
    if (socket.fd() < 0) return result;
    for (std::size_t sent = 0; sent < request.size();) {
      // A partial send only advances sent; MSG_NOSIGNAL turns a closed peer into EPIPE instead of
      // SIGPIPE.
      const ssize_t n = ::send(socket.fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!Ready(socket.fd(), POLLOUT, deadline)) {
          result.error = "send: timed out";
          return result;
        }
      } else {
        result.error = Failed("send", errno);
        return result;
      }
    }
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
      if (n == 0) break;
      if (n > 0) {
        // Past kMaxResponse the chunks are read and dropped, so the loop still waits for the
        // peer's close.
        if (result.response.size() < kMaxResponse) result.response.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (errno == EINTR) continue;
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && Ready(socket.fd(), POLLIN, deadline)) continue;
      // A would-block that reaches here means Ready ran out of time, so it is reported as no
      // answer.
      result.error = errno == EAGAIN || errno == EWOULDBLOCK ? std::string("no answer in time") : Failed("recv", errno);
      return result;
    }
    result.ok = true;
    return result;
  }
};

}  // namespace

std::unique_ptr<TcpExchange> SystemTcpExchange() { return std::make_unique<PosixTcpExchange>(); }

}  // namespace vestrix::net
