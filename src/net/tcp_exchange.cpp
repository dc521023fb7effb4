/*
 * Runs one TCP exchange over the calls in socket_calls.h: it starts the sockets, connects to the
 * first of the host's addresses that accepts, sends the request whole, then reads until the peer
 * closes. A single deadline set on entry bounds all of it, and each WouldBlock leads to a
 * WaitReady against that deadline. Socket closes the handle on every return.
 */
#include "net/tcp_exchange.h"

#include "net/socket_calls.h"

namespace vestrix::net {

namespace {

using calls::Clock;
using calls::Handle;
using calls::Outcome;

class Socket {
 public:
  explicit Socket(Handle handle) : handle_(handle) {}
  ~Socket() {
    if (handle_ != calls::kNoSocket) calls::Close(handle_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  Handle get() const { return handle_; }

 private:
  Handle handle_;
};

// A connected socket to one of the host's addresses, tried in turn.
Handle Connect(const std::string& host, int port, Clock::time_point deadline, std::string* error) {
  // An empty lookup skips the loop and leaves the lookup's reason in *error; each failed address
  // overwrites it, so the last failure is the one reported.
  for (const calls::Endpoint& endpoint : calls::Lookup(host, port, error)) {
    const Handle socket = calls::Open(endpoint, error);
    if (socket == calls::kNoSocket) continue;
    const calls::Io started = calls::BeginConnect(socket, endpoint);
    if (started.outcome == Outcome::Done) return socket;
    if (started.outcome == Outcome::WouldBlock) {
      if (calls::WaitReady(socket, true, deadline)) {
        *error = calls::ConnectError(socket);
        // ConnectError gives "" on success, which also clears the failures of earlier addresses.
        if (error->empty()) return socket;
      } else {
        *error = "connect: timed out";
      }
    } else {
      *error = started.error;
    }
    calls::Close(socket);
  }
  return calls::kNoSocket;
}

class SystemExchange : public TcpExchange {
 public:
  ExchangeResult exchange(const std::string& host, int port, const std::string& request, int timeoutMs) override {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    ExchangeResult result;
    if (!calls::Start(&result.error)) return result;
    Socket socket(Connect(host, port, deadline, &result.error));
    if (socket.get() == calls::kNoSocket) return result;
    for (std::size_t sent = 0; sent < request.size();) {
      const calls::Io io = calls::SendSome(socket.get(), request.data() + sent, request.size() - sent);
      if (io.outcome == Outcome::Done) {
        sent += io.count;
      } else if (io.outcome != Outcome::WouldBlock) {
        // Closed carries no error text, so it is given one here; Failed keeps the system's.
        result.error = io.error.empty() ? std::string("send: the connection closed") : io.error;
        return result;
      } else if (!calls::WaitReady(socket.get(), true, deadline)) {
        result.error = "send: timed out";
        return result;
      }
    }
    char buffer[4096];
    for (;;) {
      const calls::Io io = calls::ReceiveSome(socket.get(), buffer, sizeof buffer);
      if (io.outcome == Outcome::Closed) break;
      if (io.outcome == Outcome::Done) {
        // Reading goes on past kMaxResponse so the close is still awaited; the extra bytes are
        // dropped.
        if (result.response.size() < kMaxResponse) result.response.append(buffer, io.count);
      } else if (io.outcome == Outcome::Failed) {
        result.error = io.error;
        return result;
      } else if (!calls::WaitReady(socket.get(), false, deadline)) {
        result.error = "no answer in time";
        return result;
      }
    }
    result.ok = true;
    return result;
  }
};

}  // namespace

std::unique_ptr<TcpExchange> SystemTcpExchange() { return std::make_unique<SystemExchange>(); }

}  // namespace vestrix::net
