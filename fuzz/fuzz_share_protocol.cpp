// The lines of the sharing protocol from any bytes, as a client's or the
// server's socket brings them, cut into chunks where the input says.
// Asserts beyond "does not crash":
//  - however the bytes are cut, the same lines come out;
//  - no line that comes out is longer than the protocol allows;
//  - a request that is accepted is written again as the same request, and
//    its message is one an instrument's report can carry (1 to 64 bytes);
//  - a server line's message is within the same bounds.
#include "share/share_protocol.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const char* data, std::size_t size, std::size_t chunk) {
  vestrix::share::LineBuffer buffer;
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t at = 0; at < size; at += chunk) {
    buffer.append(data + at, std::min(chunk, size - at));
    while (buffer.next(&line)) lines.push_back(line);
    if (buffer.overflowed()) break;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vestrix::share;
  if (size == 0) return 0;
  const std::size_t chunk = 1 + data[0] % 17;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const std::vector<std::string> whole = Lines(text, size - 1, size);
  const std::vector<std::string> cut = Lines(text, size - 1, chunk);
  // A buffer that overflowed stops at different places; below the limit the cut changes nothing.
  if (size < kMaxLine && whole != cut) std::abort();
  for (const std::string& line : whole) {
    if (line.size() > kMaxLine + 1) std::abort();
    std::string error;
    if (const std::optional<ClientRequest> request = ParseClientRequest(line, &error)) {
      if (request->kind == ClientRequest::Kind::Send) {
        if (request->message.empty() || request->message.size() > 64) std::abort();
        std::string again = SendRequest(request->message.data(), request->message.size());
        if (!again.empty() && again.back() == '\n') again.pop_back();
        const std::optional<ClientRequest> back = ParseClientRequest(again, &error);
        if (!back || back->kind != ClientRequest::Kind::Send || back->message != request->message) std::abort();
      } else {
        std::string again = WatchRequest(request->on);
        if (!again.empty() && again.back() == '\n') again.pop_back();
        const std::optional<ClientRequest> back = ParseClientRequest(again, &error);
        if (!back || back->kind != ClientRequest::Kind::Watch || back->on != request->on) std::abort();
      }
    } else if (error.empty()) {
      std::abort();  // a refusal always says why
    }
    if (const std::optional<ServerLine> server = ParseServerLine(line)) {
      if (server->message.size() > 64) std::abort();
      if ((server->type == ServerLine::Type::Measurement || server->type == ServerLine::Type::Message) &&
          server->message.empty()) {
        std::abort();
      }
    }
  }
  return 0;
}
