#include "net/http_message.h"

#include <gtest/gtest.h>

namespace vestrix::net {
namespace {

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
  ASSERT_EQ(url.has_value(), c.ok) << error;
  if (c.ok) {
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
  } else {
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Url,
    ::testing::Values(UrlCase{"full", "http://db.lab:8086/write?db=lab", true, "db.lab", 8086, "/write?db=lab", ""},
                      UrlCase{"no_port", "http://localhost/write", true, "localhost", 80, "/write", ""},
                      UrlCase{"no_path", "HTTP://127.0.0.1:8086", true, "127.0.0.1", 8086, "/", ""},
                      UrlCase{"query_only", "http://h:1?db=x", true, "h", 1, "/?db=x", ""},
                      UrlCase{"ipv6", "http://[::1]:8086/write", true, "::1", 8086, "/write", ""},
                      UrlCase{"https", "https://h/write", false, "", 0, "", "https is not supported"},
                      UrlCase{"other_scheme", "ftp://h/", false, "", 0, "", "not an http://"},
                      UrlCase{"port_zero", "http://h:0/", false, "", 0, "", "port"},
                      UrlCase{"port_too_big", "http://h:65536/", false, "", 0, "", "port"},
                      UrlCase{"port_not_number", "http://h:80a/", false, "", 0, "", "port"},
                      UrlCase{"no_host", "http://:8086/", false, "", 0, "", "no host"},
                      UrlCase{"user", "http://u:p@h/", false, "", 0, "", "user names"},
                      UrlCase{"blank_in_path", "http://h/a b", false, "", 0, "", "blank"},
                      UrlCase{"line_break_in_path", "http://h/a\r\nX: y", false, "", 0, "", "blank"}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

TEST(HttpMessage, PostRequestClosesAfterTheAnswer) {
  const HttpUrl url{"::1", 8086, "/write?db=lab"};
  EXPECT_EQ(PostRequest(url, "a b=1 2\n", "text/plain"),
            "POST /write?db=lab HTTP/1.1\r\nHost: [::1]:8086\r\nContent-Type: text/plain\r\nContent-Length: 8\r\n"
            "Connection: close\r\n\r\na b=1 2\n");
}

TEST(HttpMessage, ResponsesAsTheServerSendsThem) {
  std::optional<HttpResponse> r = ParseHttpResponse("HTTP/1.1 204 No Content\r\nX-Influxdb-Version: 1.6\r\n\r\n");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 204);
  EXPECT_EQ(r->body, "");
  r = ParseHttpResponse(
      "HTTP/1.1 404 Not Found\r\nContent-Type: application/json\r\nContent-Length: 45\r\n\r\n"
      "{\"error\":\"database not found: \\\"nowhere\\\"\"}\n");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  EXPECT_EQ(r->body.rfind("{\"error\":\"database not found", 0), 0u);
  r = ParseHttpResponse(
      "HTTP/1.1 400 Bad Request\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "hello world");
  for (const char* broken :
       {"", "HTTP/1.1", "SSH-2.0-OpenSSH\r\n", "HTTP/1.1 2x4 No\r\n\r\n", "HTTP/1.1 099 Low\r\n"}) {
    EXPECT_FALSE(ParseHttpResponse(broken)) << broken;
  }
}

}  // namespace
}  // namespace vestrix::net
