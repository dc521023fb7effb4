#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The few socket calls a TCP exchange needs, one file per system: the
// exchange itself is written once, over these.
namespace vestrix::net::calls {

using Clock = std::chrono::steady_clock;
using Handle = std::intptr_t;
inline constexpr Handle kNoSocket = -1;

// One address of a host, as the system's lookup gave it.
struct Endpoint {
  int family = 0;
  int type = 0;
  int protocol = 0;
  std::string address;  // the system's socket address, as bytes
};

// What a call on a non-blocking socket did.
enum class Outcome { Done, WouldBlock, Closed, Failed };
struct Io {
  Outcome outcome = Outcome::Failed;
  std::size_t count = 0;  // bytes moved, with Done
  std::string error;      // with Failed
};

// Readies the system's sockets (once per process); false and why when it cannot.
bool Start(std::string* error);
// The host's stream addresses; none, and why, when it has none.
std::vector<Endpoint> Lookup(const std::string& host, int port, std::string* error);
// A non-blocking socket for the address, or kNoSocket and why.
Handle Open(const Endpoint& endpoint, std::string* error);
// Starts connecting: Done, WouldBlock (under way) or Failed.
Io BeginConnect(Handle socket, const Endpoint& endpoint);
// Once a connection under way is ready: "" when it stands, else why not.
std::string ConnectError(Handle socket);
Io SendSome(Handle socket, const char* data, std::size_t size);
// Closed when the peer has closed.
Io ReceiveSome(Handle socket, char* buffer, std::size_t size);
// Waits until the socket can be written (or read); false when the time ran out.
bool WaitReady(Handle socket, bool forWriting, Clock::time_point deadline);
void Close(Handle socket);

// Milliseconds until the deadline, at least 0.
inline int Remaining(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace vestrix::net::calls
