/*
 * Thin Winsock wrappers that split one TCP connection into separate non-blocking steps. Start
 * brings Winsock up once, Lookup turns a host and port into Endpoints holding raw address bytes,
 * Open makes a non-blocking socket for one endpoint, BeginConnect starts the connection, and
 * ConnectError reads its outcome once WaitReady reports the socket writable. SendSome and
 * ReceiveSome each make one attempt and report it as an Io; WouldBlock tells the caller to wait
 * with WaitReady before trying again. Close releases a handle, and no socket is held here between
 * calls.
 */
#include "net/socket_calls.h"

#include <mutex>

#include <winsock2.h>
#include <ws2tcpip.h>

namespace vestrix::net::calls {

namespace {

std::string Failed(const char* what, int error) {
  return std::string(what) + ": Winsock error " + std::to_string(error);
}

SOCKET Sock(Handle socket) { return static_cast<SOCKET>(socket); }

// Maps a send or recv return value to an Io. A positive count is Done with that many bytes and
// zero is Closed. A negative value is WouldBlock when Winsock reports WSAEWOULDBLOCK, and
// otherwise Failed with the error code in the text.
Io Moved(int n, const char* what) {
  if (n > 0) return {Outcome::Done, static_cast<std::size_t>(n), {}};
  if (n == 0) return {Outcome::Closed, 0, {}};
  const int error = ::WSAGetLastError();
  if (error == WSAEWOULDBLOCK) return {Outcome::WouldBlock, 0, {}};
  return {Outcome::Failed, 0, Failed(what, error)};
}

}  // namespace

// Winsock is started once for the process and left running.
bool Start(std::string* error) {
  static std::once_flag once;
  static int status = 0;
  std::call_once(once, [] {
    WSADATA data;
    status = ::WSAStartup(MAKEWORD(2, 2), &data);
  });
  // The startup is tried only once, so every later call reports the same stored status.
  if (status != 0) *error = Failed("WSAStartup", status);
  return status == 0;
}

std::vector<Endpoint> Lookup(const std::string& host, int port, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int lookup = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); lookup != 0) {
    *error = "cannot find " + host + ": Winsock error " + std::to_string(lookup);
    return {};
  }
  std::vector<Endpoint> endpoints;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    // The address is kept as ai_addrlen bytes copied from ai_addr, so each Endpoint stays usable
    // after freeaddrinfo below.
    endpoints.push_back({a->ai_family, a->ai_socktype, a->ai_protocol,
                         std::string(reinterpret_cast<const char*>(a->ai_addr), a->ai_addrlen)});
  }
  ::freeaddrinfo(found);
  return endpoints;
}

Handle Open(const Endpoint& endpoint, std::string* error) {
  const SOCKET s = ::socket(endpoint.family, endpoint.type, endpoint.protocol);
  if (s == INVALID_SOCKET) {
    *error = Failed("socket", ::WSAGetLastError());
    return kNoSocket;
  }
  // Non-blocking, so connect, send and recv return WSAEWOULDBLOCK instead of waiting, and the
  // caller does its waiting through WaitReady.
  u_long nonBlocking = 1;
  ::ioctlsocket(s, FIONBIO, &nonBlocking);
  return static_cast<Handle>(s);
}

Io BeginConnect(Handle socket, const Endpoint& endpoint) {
  const auto* address = reinterpret_cast<const sockaddr*>(endpoint.address.data());
  // A zero return means connected at once, reported as Done with no bytes moved.
  if (::connect(Sock(socket), address, static_cast<int>(endpoint.address.size())) == 0) return {Outcome::Done, 0, {}};
  const int error = ::WSAGetLastError();
  if (error == WSAEWOULDBLOCK) return {Outcome::WouldBlock, 0, {}};
  return {Outcome::Failed, 0, Failed("connect", error)};
}

// Reads SO_ERROR, the outcome of the connect that BeginConnect left pending. Empty text means it
// succeeded; if the read itself fails, that failure's error is reported as the connect's.
std::string ConnectError(Handle socket) {
  int status = 0;
  int length = sizeof status;
  if (::getsockopt(Sock(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&status), &length) != 0) {
    return Failed("connect", ::WSAGetLastError());
  }
  return status == 0 ? std::string() : Failed("connect", status);
}

Io SendSome(Handle socket, const char* data, std::size_t size) {
  const int n = ::send(Sock(socket), data, static_cast<int>(size), 0);
  // For a non-empty buffer, zero bytes sent is treated as having to wait. Moved would instead read
  // it as Closed, which only fits recv.
  if (n == 0) return {Outcome::WouldBlock, 0, {}};
  return Moved(n, "send");
}

Io ReceiveSome(Handle socket, char* buffer, std::size_t size) {
  return Moved(::recv(Sock(socket), buffer, static_cast<int>(size), 0), "recv");
}

bool WaitReady(Handle socket, bool forWriting, Clock::time_point deadline) {
  WSAPOLLFD p{Sock(socket), static_cast<short>(forWriting ? POLLWRNORM : POLLRDNORM), 0};
  // WSAPoll's count is above zero only when the socket is ready, so a timeout (0) and an error
  // (negative) both give false.
  return ::WSAPoll(&p, 1, Remaining(deadline)) > 0;
}

void Close(Handle socket) { ::closesocket(Sock(socket)); }

}  // namespace vestrix::net::calls
