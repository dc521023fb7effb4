/*
 * Runs one request-and-answer exchange over TCP with Winsock, all under a single deadline derived
 * from the timeout. exchange makes sure Winsock is started, then Connect tries each address
 * getaddrinfo returns on a non-blocking socket until one connects. Next it sends the whole request
 * and reads the reply until the peer closes the connection. Every wait goes through Ready, which
 * polls one socket up to the deadline, and the Socket holder closes the connected socket on every
 * return path. Failure text goes to ExchangeResult::error, and ok is set only after the peer has
 * closed the stream.
 */
#include "net/tcp_exchange.h"

#include <chrono>
#include <mutex>

#include <winsock2.h>
#include <ws2tcpip.h>

namespace vestrix::net {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, truncated and clamped at zero. For example, 250.7 ms left
// gives 250, and a passed deadline polls without waiting.
int Remaining(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool Ready(SOCKET s, short events, Clock::time_point deadline) {
  WSAPOLLFD p{s, events, 0};
  return ::WSAPoll(&p, 1, Remaining(deadline)) > 0;
}

std::string Failed(const char* what, int error) {
  return std::string(what) + ": Winsock error " + std::to_string(error);
}

// Winsock is started once for the process and left running.
bool Started(std::string* error) {
  static std::once_flag once;
  static int status = 0;
  std::call_once(once, [] {
    WSADATA data;
    status = ::WSAStartup(MAKEWORD(2, 2), &data);
  });
  if (status != 0) *error = Failed("WSAStartup", status);
  return status == 0;
}

// Owns one SOCKET and closes it when destroyed unless it is INVALID_SOCKET. Copying is deleted so
// that no handle is closed twice.
class Socket {
 public:
  explicit Socket(SOCKET s) : s_(s) {}
  ~Socket() {
    if (s_ != INVALID_SOCKET) ::closesocket(s_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  SOCKET get() const { return s_; }

 private:
  SOCKET s_;
};

SOCKET Connect(const std::string& host, int port, Clock::time_point deadline, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int lookup = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); lookup != 0) {
    *error = "cannot find " + host + ": Winsock error " + std::to_string(lookup);
    return INVALID_SOCKET;
  }
  SOCKET connected = INVALID_SOCKET;
  // Each failed address overwrites error, so when none connects the text describes the last one
  // tried.
  for (addrinfo* a = found; a != nullptr && connected == INVALID_SOCKET; a = a->ai_next) {
    const SOCKET s = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (s == INVALID_SOCKET) {
      *error = Failed("socket", ::WSAGetLastError());
      continue;
    }
    u_long nonBlocking = 1;
    ::ioctlsocket(s, FIONBIO, &nonBlocking);
    if (::connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0) {
      connected = s;
      break;
    }
    const int started = ::WSAGetLastError();
    // WSAEWOULDBLOCK means the connect is under way. Writability before the deadline ends the
    // wait, and SO_ERROR then tells whether it succeeded.
    if (started == WSAEWOULDBLOCK && Ready(s, POLLWRNORM, deadline)) {
      int status = 0;
      int length = sizeof status;
      if (::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&status), &length) == 0 && status == 0) {
        connected = s;
        break;
      }
      *error = Failed("connect", status);
    } else {
      *error = started == WSAEWOULDBLOCK ? std::string("connect: timed out") : Failed("connect", started);
    }
    ::closesocket(s);
  }
  ::freeaddrinfo(found);
  return connected;
}

class WinsockTcpExchange : public TcpExchange {
 public:
  ExchangeResult exchange(const std::string& host, int port, const std::string& request, int timeoutMs) override {
    // One deadline covers connect, send and receive together. For example, with timeoutMs 1000 and
    // a connect that takes 800 ms, only 200 ms remain for the rest.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    ExchangeResult result;
    if (!Started(&result.error)) return result;
    Socket socket(Connect(host, port, deadline, &result.error));
    if (socket.get() == INVALID_SOCKET) return result;
    // send may take only part of the request; sent advances by what it took until all is gone.
    for (std::size_t sent = 0; sent < request.size();) {
      const int n = ::send(socket.get(), request.data() + sent, static_cast<int>(request.size() - sent), 0);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      const int error = ::WSAGetLastError();
      if (error != WSAEWOULDBLOCK || !Ready(socket.get(), POLLWRNORM, deadline)) {
        result.error = error == WSAEWOULDBLOCK ? std::string("send: timed out") : Failed("send", error);
        return result;
      }
    }
    char buffer[4096];
    for (;;) {
      const int n = ::recv(socket.get(), buffer, sizeof buffer, 0);
      if (n == 0) break;
      if (n > 0) {
        // Appending stops once the response reaches kMaxResponse, so it can exceed that by up to
        // one buffer's worth. Reading goes on regardless until the peer closes.
        if (result.response.size() < kMaxResponse) result.response.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      const int error = ::WSAGetLastError();
      // After the socket polls readable, recv is tried again. A timeout or any other error ends
      // the exchange.
      if (error == WSAEWOULDBLOCK && Ready(socket.get(), POLLRDNORM, deadline)) continue;
      result.error = error == WSAEWOULDBLOCK ? std::string("no answer in time") : Failed("recv", error);
      return result;
    }
    result.ok = true;
    return result;
  }
};

}  // namespace

std::unique_ptr<TcpExchange> SystemTcpExchange() { return std::make_unique<WinsockTcpExchange>(); }

}  // namespace vestrix::net
