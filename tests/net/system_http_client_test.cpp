// The system's HTTP client where nothing answers, on every system (Linux
// adds a stand-in database of its own).

#include "net/http_client.h"

#include <gtest/gtest.h>

namespace vestrix::net {
namespace {

TEST(SystemHttpClient, AnUnknownHostIsSaid) {
  const HttpAnswer answer =
      SystemHttpClient()->post({"http://no-such-host.invalid/write", "x", "text/plain", {}, 5000});
  EXPECT_FALSE(answer.answered);
  EXPECT_FALSE(answer.error.empty());
}

// Port 1 of the loopback address: nobody listens there.
TEST(SystemHttpClient, APortNobodyListensOnIsAnError) {
  const HttpAnswer answer = SystemHttpClient()->post({"http://127.0.0.1:1/write", "x", "text/plain", {}, 5000});
  EXPECT_FALSE(answer.answered);
  EXPECT_FALSE(answer.error.empty());
}

}  // namespace
}  // namespace vestrix::net
