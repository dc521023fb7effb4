#pragma once

#include <optional>
#include <string>

namespace vestrix::net {

// Where an HTTP request goes: "http[s]://[user:password@]host[:port]/path?query".
struct HttpUrl {
  bool secure = false;  // https
  std::string host;
  int port = 80;             // 443 for https when not given
  std::string target = "/";  // the path and the query
  std::string user;          // from "user:password@", kept out of the address
  std::string password;

  // The address without the user part (IPv6 hosts in brackets).
  std::string text() const;
};

// The URL, or what is wrong with it in words.
std::optional<HttpUrl> ParseHttpUrl(const std::string& text, std::string* error);

// Base64 of bytes (RFC 4648, with padding): what HTTP's Basic
// authorisation sends.
std::string Base64(const std::string& bytes);

}  // namespace vestrix::net
