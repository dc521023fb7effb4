/*
 * Maps the exchange's socket calls onto POSIX. Every socket is non-blocking and closed on exec, so
 * each call reports Done, WouldBlock, Closed or Failed instead of blocking. WaitReady is the only
 * place that blocks: in poll, until the socket is ready or the deadline passes. Nothing needs
 * readying first, so Start always succeeds.
 */
#include "net/socket_calls.h"

#include <cerrno>
#include <cstring>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vestrix::net::calls {

namespace {

std::string Failed(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

int Fd(Handle socket) { return static_cast<int>(socket); }

// A positive count is bytes moved and 0 is the peer's orderly close; only errors other than
// would-block or interrupt become Failed.
Io Moved(ssize_t n, const char* what) {
  if (n > 0) return {Outcome::Done, static_cast<std::size_t>(n), {}};
  if (n == 0) return {Outcome::Closed, 0, {}};
  // An interrupted call is tried again after the wait, which returns at once.
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return {Outcome::WouldBlock, 0, {}};
  return {Outcome::Failed, 0, Failed(what, errno)};
}

}  // namespace

bool Start(std::string*) { return true; }

std::vector<Endpoint> Lookup(const std::string& host, int port, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int lookup = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (lookup != 0) {
    *error = "cannot find " + host + ": " + ::gai_strerror(lookup);
    return {};
  }
  std::vector<Endpoint> endpoints;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    // The address bytes are copied out because freeaddrinfo below releases the list they point
    // into.
    endpoints.push_back({a->ai_family, a->ai_socktype, a->ai_protocol,
                         std::string(reinterpret_cast<const char*>(a->ai_addr), a->ai_addrlen)});
  }
  ::freeaddrinfo(found);
  return endpoints;
}

Handle Open(const Endpoint& endpoint, std::string* error) {
  // SOCK_NONBLOCK makes connect, send and recv return at once, so every wait goes through
  // WaitReady and its deadline.
  const int fd = ::socket(endpoint.family, endpoint.type | SOCK_CLOEXEC | SOCK_NONBLOCK, endpoint.protocol);
  if (fd < 0) {
    *error = Failed("socket", errno);
    return kNoSocket;
  }
  return fd;
}

Io BeginConnect(Handle socket, const Endpoint& endpoint) {
  const auto* address = reinterpret_cast<const sockaddr*>(endpoint.address.data());
  if (::connect(Fd(socket), address, static_cast<socklen_t>(endpoint.address.size())) == 0)
    return {Outcome::Done, 0, {}};
  if (errno == EINPROGRESS) return {Outcome::WouldBlock, 0, {}};
  return {Outcome::Failed, 0, Failed("connect", errno)};
}

std::string ConnectError(Handle socket) {
  int status = 0;
  socklen_t length = sizeof status;
  // SO_ERROR holds the result of the connect started earlier; 0 means it stands.
  if (::getsockopt(Fd(socket), SOL_SOCKET, SO_ERROR, &status, &length) != 0) return Failed("connect", errno);
  return status == 0 ? std::string() : Failed("connect", status);
}

Io SendSome(Handle socket, const char* data, std::size_t size) {
  // MSG_NOSIGNAL makes a closed peer fail with EPIPE rather than raise SIGPIPE. A send of 0 bytes
  // counts as would-block, not as the close that 0 means for recv.
  const ssize_t n = ::send(Fd(socket), data, size, MSG_NOSIGNAL);
  if (n == 0) return {Outcome::WouldBlock, 0, {}};
  return Moved(n, "send");
}

Io ReceiveSome(Handle socket, char* buffer, std::size_t size) {
  return Moved(::recv(Fd(socket), buffer, size, 0), "recv");
}

bool WaitReady(Handle socket, bool forWriting, Clock::time_point deadline) {
  for (;;) {
    pollfd p{Fd(socket), static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
    // Each round asks poll only for the time left, so an interrupted wait resumes with less; at a
    // passed deadline it polls once and returns.
    const int n = ::poll(&p, 1, Remaining(deadline));
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

void Close(Handle socket) { ::close(Fd(socket)); }

}  // namespace vestrix::net::calls
