#pragma once

#include <memory>
#include <string>

namespace vestrix::net {

// What one exchange gave: the answer's bytes, or why there was none.
struct ExchangeResult {
  bool ok = false;
  std::string response;  // with ok: every byte until the peer closed (at most kMaxResponse)
  std::string error;     // without: what failed, in words
};

// One request over a TCP connection of its own: connected, sent whole and
// its answer read until the peer closes, all within the time given, never
// longer. Any thread; one exchange at a time per object.
class TcpExchange {
 public:
  static constexpr std::size_t kMaxResponse = 64 * 1024;

  virtual ~TcpExchange() = default;
  virtual ExchangeResult exchange(const std::string& host, int port, const std::string& request, int timeoutMs) = 0;
};

// The system's sockets.
std::unique_ptr<TcpExchange> SystemTcpExchange();

}  // namespace vestrix::net
