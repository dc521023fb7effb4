// The lines between the program serving the instrument and its clients:
// what each side makes, read back by the other, and what is refused.
#include "share/share_protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace vestrix::share {
namespace {

// Checks the lines exchanged between the program serving the instrument and its clients by making
// each with one function and reading it back with the matching parser. Server lines from
// HelloLine, ConnectionLine, MeasurementLine and ErrorLine go through ParseServerLine. Client
// requests from WatchRequest and SendRequest, together with hand-written malformed JSON, run as
// one parameterized case each through ParseClientRequest. Hex conversion of message bytes is
// checked in both directions. LineBuffer is checked for splitting bytes into lines however they
// arrive in chunks, and for flagging an unterminated line that grows past kMaxLine.
TEST(ShareProtocol, HexTextReadsBack) {
  const std::uint8_t bytes[] = {0x00, 0x04, 0x9f, 0xff, 0x10};
  EXPECT_EQ(HexText(bytes, sizeof bytes), "00049fff10");
  // HexText writes lowercase, while HexBytes also takes uppercase "9F" and "FF" and gives back the
  // same five bytes.
  EXPECT_EQ(HexBytes(QStringLiteral("00049FFF10")), std::vector<std::uint8_t>(bytes, bytes + sizeof bytes));
  // Each of these is refused: "0" has an odd number of digits, "0g" has a character that is not
  // hex, and "+1" has a sign instead of a digit.
  EXPECT_FALSE(HexBytes(QStringLiteral("0")));
  EXPECT_FALSE(HexBytes(QStringLiteral("0g")));
  EXPECT_FALSE(HexBytes(QStringLiteral("+1")));
}

TEST(ShareProtocol, ServerLinesReadBack) {
  const InstrumentIdentity identity{"/dev/hidraw3", "VX-0001", "1-1.2", "VESTRIX", "1.02"};
  std::optional<ServerLine> hello = ParseServerLine(HelloLine(identity, true));
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->type, ServerLine::Type::Hello);
  // The whole identity is compared with one equality check, so every one of its five fields must
  // survive the round trip.
  EXPECT_EQ(hello->identity, identity);
  EXPECT_TRUE(hello->connected);

  std::optional<ServerLine> gone = ParseServerLine(ConnectionLine(identity, false));
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->type, ServerLine::Type::Connection);
  EXPECT_FALSE(gone->connected);

  const std::uint8_t message[] = {4, 1, 2, 3};
  const std::string measurement = MeasurementLine("{\"schema\":1,\"seq\":7,\"tens\":1.5}", message, sizeof message);
  // The watch line's keys stand first, as "watch --format json" writes them.
  EXPECT_EQ(measurement, "{\"schema\":1,\"seq\":7,\"tens\":1.5,\"type\":\"measurement\",\"message\":\"04010203\"}\n");
  std::optional<ServerLine> parsed = ParseServerLine(measurement);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->type, ServerLine::Type::Measurement);
  // The hex "04010203" in the line decodes back to the four original bytes.
  EXPECT_EQ(parsed->message, std::vector<std::uint8_t>(message, message + sizeof message));

  // The quotes in the text must be escaped in the JSON and come back unescaped.
  std::optional<ServerLine> error = ParseServerLine(ErrorLine("no \"such\" request"));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error, "no \"such\" request");
}

// One line for ParseClientRequest to read. When valid is false, kind, on and message are not
// checked; on is checked only for Watch requests.
struct RequestCase {
  const char* name;
  std::string line;
  bool valid;
  ClientRequest::Kind kind;
  bool on;
  std::vector<std::uint8_t> message;
};

class ClientRequests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(ClientRequests, AreReadOrRefusedWithAReason) {
  const RequestCase& c = GetParam();
  std::string error;
  const std::optional<ClientRequest> request = ParseClientRequest(c.line, &error);
  // On a mismatch the parser's reason is printed with the failure.
  ASSERT_EQ(request.has_value(), c.valid) << error;
  if (!c.valid) {
    EXPECT_FALSE(error.empty());
    return;
  }
  EXPECT_EQ(request->kind, c.kind);
  if (c.kind == ClientRequest::Kind::Watch) {
    EXPECT_EQ(request->on, c.on);
  }
  // Watch requests are expected to carry an empty message.
  EXPECT_EQ(request->message, c.message);
}

const std::uint8_t kWrite[] = {0x81, 0, 0, 0x20, 0x40};

// Each case is named by its name field. In Longest, 128 hex zeros make 64 bytes and are accepted;
// in TooLong, 130 zeros make 65 and are refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClientRequests,
    ::testing::Values(
        RequestCase{"WatchOn", WatchRequest(true), true, ClientRequest::Kind::Watch, true, {}},
        RequestCase{"WatchOff", WatchRequest(false), true, ClientRequest::Kind::Watch, false, {}},
        RequestCase{"Send", SendRequest(kWrite, sizeof kWrite), true, ClientRequest::Kind::Send, false,
                    std::vector<std::uint8_t>(kWrite, kWrite + sizeof kWrite)},
        RequestCase{"NotJson", "watch", false, {}, false, {}},
        RequestCase{"NoSchema", "{\"request\":\"watch\"}", false, {}, false, {}},
        RequestCase{"OtherSchema", "{\"schema\":2,\"request\":\"watch\"}", false, {}, false, {}},
        RequestCase{"OnNotABoolean", "{\"schema\":1,\"request\":\"watch\",\"on\":\"no\"}", false, {}, false, {}},
        RequestCase{"UnknownRequest", "{\"schema\":1,\"request\":\"reboot\"}", false, {}, false, {}},
        RequestCase{"EmptyMessage", "{\"schema\":1,\"request\":\"send\",\"message\":\"\"}", false, {}, false, {}},
        RequestCase{"OddHex", "{\"schema\":1,\"request\":\"send\",\"message\":\"041\"}", false, {}, false, {}},
        // The longest message an instrument's report holds, 64 bytes, and one more.
        RequestCase{"Longest", "{\"schema\":1,\"request\":\"send\",\"message\":\"" + std::string(128, '0') + "\"}",
                    true, ClientRequest::Kind::Send, false, std::vector<std::uint8_t>(64, 0)},
        RequestCase{"TooLong",
                    "{\"schema\":1,\"request\":\"send\",\"message\":\"" + std::string(130, '0') + "\"}",
                    false,
                    {},
                    false,
                    {}}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

TEST(LineBuffer, CutsLinesWhereverTheBytesBreak) {
  LineBuffer buffer;
  std::string line;
  buffer.append("ab", 2);
  EXPECT_FALSE(buffer.next(&line));
  // "ab" alone gave no line because it had no end. It joins "c", and the "\r" before "\n" is
  // dropped, so the line read is "abc".
  buffer.append("c\r\nde\nf", 7);
  ASSERT_TRUE(buffer.next(&line));
  EXPECT_EQ(line, "abc");
  ASSERT_TRUE(buffer.next(&line));
  EXPECT_EQ(line, "de");
  EXPECT_FALSE(buffer.next(&line));
  // "f" stays buffered until its "\n" arrives.
  buffer.append("\n", 1);
  ASSERT_TRUE(buffer.next(&line));
  EXPECT_EQ(line, "f");
}

TEST(LineBuffer, ALineWithoutEndBeyondTheLimitIsSaid) {
  LineBuffer buffer;
  const std::string chunk(kMaxLine / 2, 'x');
  buffer.append(chunk.data(), chunk.size());
  // Half the limit without a line end is not yet an overflow.
  EXPECT_FALSE(buffer.overflowed());
  buffer.append(chunk.data(), chunk.size());
  // One byte past the two halves takes the unterminated line beyond kMaxLine, so no line is given
  // and the overflow is reported.
  buffer.append("x", 1);
  std::string line;
  EXPECT_FALSE(buffer.next(&line));
  EXPECT_TRUE(buffer.overflowed());
}

}  // namespace
}  // namespace vestrix::share
