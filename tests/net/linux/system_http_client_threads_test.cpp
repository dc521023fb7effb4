// The system's HTTP client against a stand-in database of the test's own on
// the loopback address: the request as a 2.x database checks it (path,
// token, body whole), a refusal given before the body was read read whole,
// and the failures of a database that is away, each within the time.

#include "net/http_client.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vestrix::net {
namespace {

// A loopback server taking one connection. It reads the request's head;
// then it either takes the body (answering an "Expect: 100-continue" as a
// database does) and answers, refuses at once without reading the body
// and closes, or holds the connection without a word.
class StandIn {
 public:
  enum class Mode { Answer, RefuseAtOnce, Silent };

  StandIn(Mode mode, std::string answer) : mode_(mode), answer_(std::move(answer)) {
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
  ~StandIn() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  std::string url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(port_) + target; }
  // What came, once the exchange is over.
  const std::string& head() const { return head_; }
  const std::string& body() const { return body_; }

 private:
  void serve() {
    const int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) return;
    std::string got;
    char buffer[4096];
    while (got.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t end = got.find("\r\n\r\n");
    head_ = got.substr(0, end);
    body_ = end == std::string::npos ? std::string() : got.substr(end + 4);
    if (mode_ == Mode::RefuseAtOnce) {
      ::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
    } else if (mode_ == Mode::Answer) {
      if (head_.find("Expect: 100-continue") != std::string::npos) {
        static const char kGoOn[] = "HTTP/1.1 100 Continue\r\n\r\n";
        ::send(client, kGoOn, sizeof kGoOn - 1, MSG_NOSIGNAL);
      }
      const std::size_t at = head_.find("Content-Length: ");
      const std::size_t length = at == std::string::npos ? 0 : std::stoul(head_.substr(at + 16));
      while (body_.size() < length) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        body_.append(buffer, static_cast<std::size_t>(n));
      }
      ::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
    } else {
      while (::recv(client, buffer, sizeof buffer, 0) > 0) {
      }
    }
    ::close(client);
  }

  Mode mode_;
  std::string answer_;
  int fd_ = -1;
  int port_ = 0;
  std::string head_;
  std::string body_;
  std::thread thread_;
};

// What a 2.x database checks: the path and query, the token, the type,
// and the body whole however large.
TEST(SystemHttpClient, ATwoXWriteAsTheDatabaseChecksIt) {
  const std::string body(200000, 'x');
  HttpAnswer answer;
  std::string head;
  std::string received;
  {
    StandIn database(StandIn::Mode::Answer, "HTTP/1.1 204 No Content\r\n\r\n");
    answer = SystemHttpClient()->post({database.url("/api/v2/write?org=lab&bucket=forces&precision=ns"),
                                       body,
                                       "text/plain; charset=utf-8",
                                       {"Authorization: Token s3cret=="},
                                       5000});
    head = database.head();
    received = database.body();
  }
  ASSERT_TRUE(answer.answered) << answer.error;
  EXPECT_EQ(answer.status, 204);
  EXPECT_EQ(head.rfind("POST /api/v2/write?org=lab&bucket=forces&precision=ns HTTP/1.1\r\n", 0), 0u) << head;
  EXPECT_NE(head.find("\r\nAuthorization: Token s3cret==\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("\r\nContent-Type: text/plain; charset=utf-8\r\n"), std::string::npos) << head;
  EXPECT_EQ(received, body);
}

// A database that refuses before it reads the body (a wrong database name,
// a wrong token) and closes: its answer is read, not taken for an outage.
TEST(SystemHttpClient, ARefusalBeforeTheBodyIsReadWhole) {
  const std::string refusal = "{\"error\":\"database not found: \\\"lab\\\"\"}";
  const std::string body(200000, 'x');
  HttpAnswer answer;
  {
    StandIn database(StandIn::Mode::RefuseAtOnce,
                     "HTTP/1.1 404 Not Found\r\nContent-Length: " + std::to_string(refusal.size()) +
                         "\r\nConnection: close\r\n\r\n" + refusal);
    answer = SystemHttpClient()->post({database.url("/write?db=lab"), body, "text/plain", {}, 5000});
  }
  ASSERT_TRUE(answer.answered) << answer.error;
  EXPECT_EQ(answer.status, 404);
  EXPECT_EQ(answer.body, refusal);
}

TEST(SystemHttpClient, NobodyListeningIsAnError) {
  int port = 0;
  {
    StandIn taken(StandIn::Mode::RefuseAtOnce, "HTTP/1.1 204 No Content\r\n\r\n");
    port = taken.port();
    SystemHttpClient()->post({taken.url("/"), "x", "text/plain", {}, 1000});
  }
  const HttpAnswer answer =
      SystemHttpClient()->post({"http://127.0.0.1:" + std::to_string(port) + "/write", "x", "text/plain", {}, 5000});
  EXPECT_FALSE(answer.answered);
  EXPECT_FALSE(answer.error.empty());
}

TEST(SystemHttpClient, ADatabaseThatNeverAnswersEndsWithinTheTime) {
  StandIn database(StandIn::Mode::Silent, "");
  const HttpAnswer answer = SystemHttpClient()->post({database.url("/write"), "a", "text/plain", {}, 300});
  EXPECT_FALSE(answer.answered);
  EXPECT_FALSE(answer.error.empty());
}

}  // namespace
}  // namespace vestrix::net
