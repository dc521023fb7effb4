#pragma once

#include <optional>
#include <string>

namespace vestrix::net {

// Where a plain HTTP request goes: "http://host[:port]/path?query".
struct HttpUrl {
  std::string host;
  int port = 80;
  std::string target = "/";  // the path and the query
};

// The URL, or what is wrong with it in words (https is not spoken here).
std::optional<HttpUrl> ParseHttpUrl(const std::string& text, std::string* error);

// A POST of the body, the connection closed after the answer.
std::string PostRequest(const HttpUrl& url, const std::string& body, const std::string& contentType);

struct HttpResponse {
  int status = 0;
  std::string body;
};

// The status and body of an answer read to the end; nothing when it is not
// an HTTP answer.
std::optional<HttpResponse> ParseHttpResponse(const std::string& bytes);

}  // namespace vestrix::net
