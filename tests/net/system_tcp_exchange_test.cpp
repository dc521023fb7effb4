// The system's sockets where nothing answers, on every system (the Linux
// tests add a listening peer of their own).

#include "net/tcp_exchange.h"

#include <gtest/gtest.h>

namespace vestrix::net {
namespace {

TEST(SystemTcpExchange, AnUnknownHostIsSaid) {
  const ExchangeResult result = SystemTcpExchange()->exchange("no-such-host.invalid", 80, "x", 5000);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("cannot find no-such-host.invalid"), std::string::npos) << result.error;
}

// Port 1 of the loopback address: nobody listens there.
TEST(SystemTcpExchange, APortNobodyListensOnIsAnError) {
  const ExchangeResult result = SystemTcpExchange()->exchange("127.0.0.1", 1, "x", 5000);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("connect"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace vestrix::net
