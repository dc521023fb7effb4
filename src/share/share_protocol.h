#pragma once

#include "share/instrument_identity.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The lines between the program serving the instrument and the programs it
// serves: one JSON object per line, each with "schema" (this is 1) and,
// from the server, "type". The instrument's own messages travel as hex in
// "message", so a client handles them exactly as it would from the device.
namespace vestrix::share {

inline constexpr int kShareSchema = 1;
// A line longer than this is not one of ours: the connection ends.
inline constexpr std::size_t kMaxLine = 64 * 1024;

std::string HexText(const std::uint8_t* data, std::size_t size);
// The bytes of a hex text (two digits each); nothing when it is not one.
std::optional<std::vector<std::uint8_t>> HexBytes(const QString& text);

// Cuts what comes into lines.
class LineBuffer {
 public:
  void append(const char* data, std::size_t size) { pending_.append(data, size); }
  // The next whole line without its end, if one is there.
  bool next(std::string* line);
  // A line has grown beyond kMaxLine without ending.
  bool overflowed() const { return pending_.size() - start_ > kMaxLine; }

 private:
  std::string pending_;
  std::size_t start_ = 0;
};

// From the server. The first line says who serves what; then measurements
// (to the clients watching), the instrument's other messages, and changes
// of connection.
std::string HelloLine(const InstrumentIdentity& identity, bool connected);
// A measurement line as "watch --format json" writes it, with the type and
// the instrument's message: jsonLine is that line.
std::string MeasurementLine(const std::string& jsonLine, const std::uint8_t* message, std::size_t size);
std::string MessageLine(const std::uint8_t* message, std::size_t size);
std::string ConnectionLine(const InstrumentIdentity& identity, bool connected);
std::string ErrorLine(const std::string& error);

struct ServerLine {
  enum class Type { Hello, Measurement, Message, Connection, Error, Other };
  Type type = Type::Other;
  InstrumentIdentity identity;          // Hello, Connection
  bool connected = false;               // Hello, Connection
  std::vector<std::uint8_t> message{};  // Measurement, Message
  std::optional<std::int64_t> unixMs;   // Measurement: when the server took it, on its clock
  std::string error{};                  // Error
};
// Nothing for a line that is not a JSON object of this schema.
std::optional<ServerLine> ParseServerLine(const std::string& line);

// From a client: measurements from now on (or no more), and a message for
// the instrument (a request or a command, as the instrument takes them).
std::string WatchRequest(bool on);
std::string SendRequest(const std::uint8_t* message, std::size_t size);

struct ClientRequest {
  enum class Kind { Watch, Send };
  Kind kind = Kind::Watch;
  bool on = false;
  std::vector<std::uint8_t> message{};
};
// The request, or why the line is not one.
std::optional<ClientRequest> ParseClientRequest(const std::string& line, std::string* error);

}  // namespace vestrix::share
