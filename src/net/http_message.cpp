/*
 * Parses an http or https address into its scheme, user part, host, port and target, and
 * Base64-encodes bytes for Basic authorisation. ParseHttpUrl checks the pieces in turn and stops
 * at the first fault, setting *error. HttpUrl::text then rebuilds the address without the user
 * part and always writes the port.
 */
#include "net/http_message.h"

#include <cctype>
#include <charconv>

namespace vestrix::net {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(const std::string& text, std::string* error) {
  HttpUrl url;
  std::string scheme = "http://";
  if (Lower(text.substr(0, 8)) == "https://") {
    scheme = "https://";
    url.secure = true;
    url.port = 443;
  } else if (Lower(text.substr(0, scheme.size())) != scheme) {
    *error = "not an http:// or https:// address";
    return std::nullopt;
  }
  const std::string rest = text.substr(scheme.size());
  // The authority ends at the first '/' or '?'; with neither, the target keeps its default "/".
  const std::size_t slash = rest.find_first_of("/?");
  std::string authority = rest.substr(0, slash);
  if (slash != std::string::npos) {
    // A query without a path asks for the root.
    url.target = rest[slash] == '/' ? std::string() : std::string("/");
    url.target.append(rest, slash);
  }
  // user:password@ goes to the authorisation, not into the address.
  if (const std::size_t at = authority.rfind('@'); at != std::string::npos) {
    // rfind takes the last '@', so an '@' inside the user part stays in it; only the first ':'
    // splits user from password, and the password is empty without one.
    const std::string userinfo = authority.substr(0, at);
    const std::size_t colon = userinfo.find(':');
    url.user = userinfo.substr(0, colon);
    url.password = colon == std::string::npos ? std::string() : userinfo.substr(colon + 1);
    authority = authority.substr(at + 1);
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
    // Only a port may follow, and only an IPv6 address goes in brackets:
    // anything else would be dropped here, or written again as another.
    if (close + 1 < authority.size() && authority[close + 1] != ':') {
      *error = "something other than a port after the IPv6 address";
      return std::nullopt;
    }
    if (url.host.find(':') == std::string::npos) {
      *error = "the host in brackets is not an IPv6 address";
      return std::nullopt;
    }
    // Points the port at the ':' after ']', or at none, in place of the rfind above, which would
    // land on a ':' inside the IPv6 address.
    colon = close + 1 < authority.size() ? close + 1 : std::string::npos;
  } else {
    url.host = authority.substr(0, colon);
  }
  if (colon != std::string::npos) {
    // from_chars must consume the whole port, so "80x", "+80" and the empty port of "host:" fail,
    // as do 0 and 65536.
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
  // A name (letters, digits, '-', '.', '_') or an address (IPv6 in brackets).
  const bool v6 = authority.front() == '[';
  for (const char c : url.host) {
    const bool ok = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_' ||
                    (v6 && (c == ':' || c == '%'));
    if (!ok) {
      *error = "the host is not a name or an address";
      return std::nullopt;
    }
  }
  // Compared as unsigned char, so a space, a tab, CR and LF are refused, while bytes above 127
  // pass.
  for (const char c : url.target) {
    if (static_cast<unsigned char>(c) <= ' ') {
      *error = "a blank or control character in the address";
      return std::nullopt;
    }
  }
  return url;
}

std::string HttpUrl::text() const {
  const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return std::string(secure ? "https://" : "http://") + shownHost + ":" + std::to_string(port) + target;
}

std::string Base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  std::size_t i = 0;
  // Each full group of three bytes becomes four six-bit digits, high bits first; an empty input
  // gives "".
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    text += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], kDigits[n & 63]};
  }
  // One or two bytes left over are padded with '='. Example: "Ma" gives n = 0x4D6100, digit
  // indices 19, 22 and 4, then one '='.
  if (i + 1 == bytes.size()) {
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    text += {kDigits[n >> 18], kDigits[(n >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
    text += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], '='};
  }
  return text;
}

}  // namespace vestrix::net
