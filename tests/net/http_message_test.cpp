/*
 * Checks ParseHttpUrl and Base64. Each URL case either parses into host, port and request target,
 * or fails with an error text that contains a given piece. Separate tests check that the user and
 * password are split off and left out of text(), and that Base64 handles every padding length and
 * raw bytes.
 */
#include "net/http_message.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vestrix::net {
namespace {

// host, port and target are checked only when ok is true, and error only when it is false; error
// is matched as a substring, so the rest of the message may be reworded.
struct UrlCase {
  const char* name;
  const char* text;
  bool ok;
  const char* host;
  int port;
  const char* target;
  const char* error;  // a part of the reason
};

class Url : public ::testing::TestWithParam<UrlCase> {};

TEST_P(Url, ParsesOrSaysWhy) {
  const UrlCase& c = GetParam();
  std::string error;
  const std::optional<HttpUrl> url = ParseHttpUrl(c.text, &error);
  // Asserting here stops a wrongly failed or wrongly passed case before url is dereferenced, and
  // streaming error shows the parser's reason.
  ASSERT_EQ(url.has_value(), c.ok) << error;
  if (c.ok) {
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
  } else {
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// The cases show the defaults. With no port, http gives 80 and https gives 443. The scheme is
// matched in any case, a missing path becomes "/", and a query alone becomes "/?db=x". Brackets
// are stripped from an IPv6 host. A port must be all digits in 1..65535, the host follows the last
// '@', and a CR LF in the path fails with the same "blank" reason as a space.
INSTANTIATE_TEST_SUITE_P(
    Cases, Url,
    ::testing::Values(UrlCase{"full", "http://db.lab:8086/write?db=lab", true, "db.lab", 8086, "/write?db=lab", ""},
                      UrlCase{"no_port", "http://localhost/write", true, "localhost", 80, "/write", ""},
                      UrlCase{"no_path", "HTTP://127.0.0.1:8086", true, "127.0.0.1", 8086, "/", ""},
                      UrlCase{"query_only", "http://h:1?db=x", true, "h", 1, "/?db=x", ""},
                      UrlCase{"ipv6", "http://[::1]:8086/write", true, "::1", 8086, "/write", ""},
                      UrlCase{"https", "HTTPS://h/write", true, "h", 443, "/write", ""},
                      UrlCase{"https_port", "https://h:8443/api/v2/write?org=a", true, "h", 8443, "/api/v2/write?org=a",
                              ""},
                      UrlCase{"other_scheme", "ftp://h/", false, "", 0, "", "not an http:// or https://"},
                      UrlCase{"port_zero", "http://h:0/", false, "", 0, "", "port"},
                      UrlCase{"port_too_big", "http://h:65536/", false, "", 0, "", "port"},
                      UrlCase{"port_not_number", "http://h:80a/", false, "", 0, "", "port"},
                      UrlCase{"no_host", "http://:8086/", false, "", 0, "", "no host"},
                      // Found by fuzzing: a host that is neither, written again, was another.
                      UrlCase{"host_with_brackets", "https://7ab::1]:8443/", false, "", 0, "", "not a name"},
                      // Found by fuzzing: what followed the brackets was dropped, and a
                      // bracketed host without ':' was written again without them.
                      UrlCase{"after_brackets", "https://[::1]c=b", false, "", 0, "", "other than a port"},
                      UrlCase{"brackets_not_v6", "https://[%3.1]:80/", false, "", 0, "", "not an IPv6"},
                      UrlCase{"user", "http://u:p@w@h:81/", true, "h", 81, "/", ""},
                      UrlCase{"blank_in_path", "http://h/a b", false, "", 0, "", "blank"},
                      UrlCase{"line_break_in_path", "http://h/a\r\nX: y", false, "", 0, "", "blank"}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

// The user part goes to the authorisation, never into the address sent.
TEST(HttpMessage, TheUserPartIsKeptApart) {
  std::string error;
  // The user part is split at its first ':', so "lab:p:w" gives user "lab" and password "p:w".
  const std::optional<HttpUrl> url = ParseHttpUrl("https://lab:p:w@db.lab:8086/write?db=x", &error);
  ASSERT_TRUE(url) << error;
  EXPECT_EQ(url->user, "lab");
  EXPECT_EQ(url->password, "p:w");
  EXPECT_EQ(url->text(), "https://db.lab:8086/write?db=x");
  // text() writes the brackets back around an IPv6 host and always writes the port, even the
  // default 80.
  const std::optional<HttpUrl> v6 = ParseHttpUrl("http://[::1]/write", &error);
  ASSERT_TRUE(v6) << error;
  EXPECT_EQ(v6->text(), "http://[::1]:80/write");
}

TEST(HttpMessage, Base64AsBasicAuthorisationSendsIt) {
  // One, two, three and four input bytes give two '=' pads, one pad, no pad and two pads again.
  for (const auto& [plain, coded] : std::vector<std::pair<std::string, std::string>>{
           {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"lab:pw", "bGFiOnB3"}}) {
    EXPECT_EQ(Base64(plain), coded) << plain;
  }
  // The explicit length keeps the trailing zero byte in the input, so bytes above 0x7f and a zero
  // byte are encoded rather than cut short.
  EXPECT_EQ(Base64(std::string("\xff\xfe\x00", 3)), "//4A");
}

}  // namespace
}  // namespace vestrix::net
