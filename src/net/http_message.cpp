#include "net/http_message.h"

#include <cctype>
#include <charconv>

namespace vestrix::net {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A chunked body as its bytes; what is left when it is cut short.
std::string Unchunk(const std::string& chunked) {
  std::string body;
  std::size_t at = 0;
  while (at < chunked.size()) {
    const std::size_t lineEnd = chunked.find("\r\n", at);
    if (lineEnd == std::string::npos) break;
    std::size_t size = 0;
    const auto [end, error] = std::from_chars(chunked.data() + at, chunked.data() + lineEnd, size, 16);
    if (error != std::errc() || end == chunked.data() + at || size == 0) break;
    at = lineEnd + 2;
    body += chunked.substr(at, size);
    at += size + 2;
  }
  return body;
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(const std::string& text, std::string* error) {
  const std::string scheme = "http://";
  if (Lower(text.substr(0, scheme.size())) != scheme) {
    *error = Lower(text.substr(0, 8)) == "https://" ? "https is not supported: give an http:// address"
                                                    : "not an http:// address";
    return std::nullopt;
  }
  HttpUrl url;
  const std::string rest = text.substr(scheme.size());
  const std::size_t slash = rest.find_first_of("/?");
  std::string authority = rest.substr(0, slash);
  if (slash != std::string::npos) {
    // A query without a path asks for the root.
    url.target = rest[slash] == '/' ? std::string() : std::string("/");
    url.target.append(rest, slash);
  }
  if (authority.find('@') != std::string::npos) {
    *error = "user names in the address are not supported";
    return std::nullopt;
  }
  // [v6 address]:port, host:port, host
  std::size_t colon = authority.rfind(':');
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string::npos) {
      *error = "an IPv6 address without its ']'";
      return std::nullopt;
    }
    url.host = authority.substr(1, close - 1);
    colon = close + 1 < authority.size() && authority[close + 1] == ':' ? close + 1 : std::string::npos;
  } else {
    url.host = authority.substr(0, colon);
  }
  if (colon != std::string::npos) {
    const std::string port = authority.substr(colon + 1);
    int value = 0;
    const auto [end, failed] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (failed != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
      *error = "the port is not a number from 1 to 65535";
      return std::nullopt;
    }
    url.port = value;
  }
  if (url.host.empty()) {
    *error = "no host in the address";
    return std::nullopt;
  }
  for (const char c : url.target) {
    if (static_cast<unsigned char>(c) <= ' ') {
      *error = "a blank or control character in the address";
      return std::nullopt;
    }
  }
  return url;
}

std::string PostRequest(const HttpUrl& url, const std::string& body, const std::string& contentType) {
  const std::string host = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
  return "POST " + url.target + " HTTP/1.1\r\nHost: " + host + ":" + std::to_string(url.port) +
         "\r\nContent-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

std::optional<HttpResponse> ParseHttpResponse(const std::string& bytes) {
  // "HTTP/1.1 204 No Content"
  if (bytes.rfind("HTTP/1.", 0) != 0 || bytes.size() < 12 || bytes[8] != ' ') return std::nullopt;
  HttpResponse response;
  const auto [end, error] = std::from_chars(bytes.data() + 9, bytes.data() + 12, response.status);
  if (error != std::errc() || end != bytes.data() + 12 || response.status < 100) return std::nullopt;
  const std::size_t headEnd = bytes.find("\r\n\r\n");
  if (headEnd == std::string::npos) return response;
  const std::string head = Lower(bytes.substr(0, headEnd));
  response.body = bytes.substr(headEnd + 4);
  if (head.find("\r\ntransfer-encoding: chunked") != std::string::npos) response.body = Unchunk(response.body);
  return response;
}

}  // namespace vestrix::net
