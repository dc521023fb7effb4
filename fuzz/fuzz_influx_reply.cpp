// What the database feed takes from outside: the database's answers (a
// status and a body of any bytes) and the address the user gives. Asserts
// beyond "does not crash":
//  - a refusal is said in one short line, with its status;
//  - an address that is accepted is written again as the same address,
//    without its user part, and a write endpoint always has precision=ns
//    and names a database (1.x) or an organisation and bucket (2.x).
#include "cli/influx_sink.h"
#include "net/http_message.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vestrix;
  if (size < 2) return 0;
  const int status = 100 + (data[0] << 8 | data[1]) % 500;
  const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  const std::string said = cli::InfluxSink::RefusalText(status, bytes);
  if (said.rfind("HTTP " + std::to_string(status) + ": ", 0) != 0) std::abort();
  if (said.find('\n') != std::string::npos || said.size() > 320 + 12) std::abort();

  std::string error;
  if (const std::optional<net::HttpUrl> url = net::ParseHttpUrl(bytes, &error)) {
    if (url->host.empty() || url->port < 1 || url->port > 65535 || url->target.empty() || url->target[0] != '/') {
      std::abort();
    }
    const std::optional<net::HttpUrl> again = net::ParseHttpUrl(url->text(), &error);
    if (!again || again->host != url->host || again->port != url->port || again->target != url->target ||
        again->secure != url->secure || !again->user.empty()) {
      std::abort();
    }
  } else if (error.empty()) {
    std::abort();
  }
  if (const std::optional<net::HttpUrl> write = cli::InfluxSink::WriteUrl(bytes, &error)) {
    const std::string& t = write->target;
    if (t.find("precision=ns") == std::string::npos) std::abort();
    const bool one = t.find("db=") != std::string::npos;
    const bool two = t.rfind("/api/v2/write?", 0) == 0 && t.find("org=") != std::string::npos &&
                     t.find("bucket=") != std::string::npos;
    if (!one && !two) std::abort();
  }
  return 0;
}
