// The system's sockets against a listening socket of the test's own: a
// request sent whole and its answer read to the end, and the failures a
// database that is away gives, each within the time.

#include "net/http_message.h"
#include "net/tcp_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vestrix::net {
namespace {

// A loopback server taking one connection: it reads the request until its
// head and body are in, answers and closes (or holds the connection open
// without a word).
class OneShotServer {
 public:
  explicit OneShotServer(std::string answer, bool silent = false) : answer_(std::move(answer)), silent_(silent) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(fd_, 1);
    thread_ = std::thread([this] { serve(); });
  }
  ~OneShotServer() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  const std::string& request() const { return request_; }  // once the exchange is over

 private:
  void serve() {
    const int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) return;
    char buffer[4096];
    for (;;) {
      const std::size_t head = request_.find("\r\n\r\n");
      if (head != std::string::npos) {
        const std::size_t at = request_.find("Content-Length: ");
        const std::size_t body = at == std::string::npos ? 0 : std::stoul(request_.substr(at + 16));
        if (request_.size() >= head + 4 + body) break;
      }
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request_.append(buffer, static_cast<std::size_t>(n));
    }
    if (silent_) {
      // Held until the other side gives up.
      while (::recv(client, buffer, sizeof buffer, 0) > 0) {
      }
    } else {
      ::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
    }
    ::close(client);
  }

  std::string answer_;
  bool silent_;
  int fd_ = -1;
  int port_ = 0;
  std::string request_;
  std::thread thread_;
};

TEST(SystemTcpExchangeWithAPeer, SendsTheRequestWholeAndReadsTheAnswerToTheEnd) {
  const std::string body(200000, 'x');  // more than one send takes
  ExchangeResult result;
  std::string request;
  {
    OneShotServer server("HTTP/1.1 204 No Content\r\n\r\n");
    request = PostRequest({"127.0.0.1", server.port(), "/write?db=lab"}, body, "text/plain");
    result = SystemTcpExchange()->exchange("127.0.0.1", server.port(), request, 5000);
    EXPECT_TRUE(result.ok) << result.error;
  }
  EXPECT_EQ(result.response, "HTTP/1.1 204 No Content\r\n\r\n");
}

TEST(SystemTcpExchangeWithAPeer, NobodyListeningIsAnErrorAtOnce) {
  int port = 0;
  {
    OneShotServer server("");
    port = server.port();
    // Taken and closed: the port is free again, nobody listens there.
    SystemTcpExchange()->exchange("127.0.0.1", port, "GET / HTTP/1.1\r\n\r\n", 1000);
  }
  const ExchangeResult result = SystemTcpExchange()->exchange("127.0.0.1", port, "x", 5000);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("connect"), std::string::npos) << result.error;
}

TEST(SystemTcpExchangeWithAPeer, APeerThatNeverAnswersEndsWithinTheTime) {
  OneShotServer server("", /*silent=*/true);
  const ExchangeResult result = SystemTcpExchange()->exchange("127.0.0.1", server.port(), "a\r\n\r\n", 300);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "no answer in time");
}

}  // namespace
}  // namespace vestrix::net
