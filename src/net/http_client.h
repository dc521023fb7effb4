#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vestrix::net {

// A POST and what came of it, through the system's own HTTP library
// (libcurl on Linux, WinHTTP on Windows): TLS with the system's
// certificates, the system's proxies, within the time given.
struct HttpPost {
  std::string url;  // http:// or https://, without a user name in it
  std::string body;
  std::string contentType;
  std::vector<std::string> headers;  // "Name: value"
  int timeoutMs = 10000;             // the whole exchange, never longer
};

struct HttpAnswer {
  bool answered = false;  // an HTTP answer came (any status)
  int status = 0;
  std::string body;   // at most kMaxBody bytes of it
  std::string error;  // without an answer: what failed, in words
};

class HttpClient {
 public:
  static constexpr std::size_t kMaxBody = 64 * 1024;

  virtual ~HttpClient() = default;
  // Any thread; one exchange at a time per client.
  virtual HttpAnswer post(const HttpPost& request) = 0;
};

std::unique_ptr<HttpClient> SystemHttpClient();

}  // namespace vestrix::net
