/*
 * Builds and parses the newline-ended JSON lines of the sharing protocol: the server's hello,
 * measurement, message, connection and error lines, and the client's watch and send requests.
 * Every built line starts with the schema key, and both parsers reject an object whose schema
 * differs. Instrument messages travel as lowercase hex, made by HexText and read back by HexBytes.
 * Parsing accepts only 1 to 64 bytes of hex. LineBuffer cuts the incoming byte stream into lines,
 * which the parsers then take one at a time.
 */
#include "share/share_protocol.h"

#include "share/measurement_json.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdlib>

namespace vestrix::share {

namespace {

// MessageIn rejects anything longer, so a parsed line never hands more than this many bytes to the
// instrument.
constexpr std::size_t kMaxMessage = 64;  // an instrument's report carries no more

// Opens an object without closing it. For example, Head("error") gives {"schema":1,"type":"error",
// and each caller appends its keys and the closing brace.
std::string Head(const char* type) {
  return "{\"schema\":" + std::to_string(kShareSchema) + ",\"type\":\"" + type + "\"";
}

// Each string goes through JsonString, so a backslash in a port name stays valid JSON. The key
// names match what IdentityIn reads back.
std::string IdentityKeys(const InstrumentIdentity& identity, bool connected) {
  return ",\"connected\":" + std::string(connected ? "true" : "false") + ",\"device\":" + JsonString(identity.node) +
         ",\"serial\":" + JsonString(identity.serial) + ",\"port\":" + JsonString(identity.port) +
         ",\"product\":" + JsonString(identity.product) + ",\"firmware\":" + JsonString(identity.firmware);
}

// A missing or non-string key reads as an empty string, so a hello without identity still parses.
InstrumentIdentity IdentityIn(const QJsonObject& o) {
  return {o.value(QLatin1String("device")).toString().toStdString(),
          o.value(QLatin1String("serial")).toString().toStdString(),
          o.value(QLatin1String("port")).toString().toStdString(),
          o.value(QLatin1String("product")).toString().toStdString(),
          o.value(QLatin1String("firmware")).toString().toStdString()};
}

std::optional<QJsonObject> ObjectOf(const std::string& line) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject o = document.object();
  // toInt(-1) makes a missing, fractional or non-numeric schema fail the comparison, because -1 is
  // not kShareSchema.
  if (o.value(QLatin1String("schema")).toInt(-1) != kShareSchema) return std::nullopt;
  return o;
}

std::optional<std::vector<std::uint8_t>> MessageIn(const QJsonObject& o) {
  std::optional<std::vector<std::uint8_t>> bytes = HexBytes(o.value(QLatin1String("message")).toString());
  // Odd-length, non-hex, empty and oversized messages all end here as nothing.
  if (!bytes || bytes->empty() || bytes->size() > kMaxMessage) return std::nullopt;
  return bytes;
}

}  // namespace

std::string HexText(const std::uint8_t* data, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string text(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    // High nibble first, e.g. byte 0xa5 gives 'a' then '5'.
    text[2 * i] = digits[data[i] >> 4];
    text[2 * i + 1] = digits[data[i] & 15];
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> HexBytes(const QString& text) {
  // An odd length cannot be whole bytes, so abc is rejected. Empty text gives an empty vector,
  // which MessageIn then refuses.
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (qsizetype i = 0; i < text.size(); i += 2) {
    bool ok = false;
    const uint value = text.mid(i, 2).toUInt(&ok, 16);
    // Each character must also be a letter or digit, so a pair holding a sign or a blank is turned
    // away whatever toUInt makes of it. toUInt fails letters beyond f.
    if (!ok || !text[i].isLetterOrNumber() || !text[i + 1].isLetterOrNumber()) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

// Lines are read from start_ onward instead of being erased one by one, so taking several lines
// costs a single erase, made once no whole line remains.
bool LineBuffer::next(std::string* line) {
  const std::size_t end = pending_.find('\n', start_);
  if (end == std::string::npos) {
    // What was taken leaves the buffer once nothing whole is left.
    pending_.erase(0, start_);
    start_ = 0;
    return false;
  }
  line->assign(pending_, start_, end - start_);
  // A CRLF ending loses its \r as well, so watch\r\n gives watch.
  if (!line->empty() && line->back() == '\r') line->pop_back();
  start_ = end + 1;
  return true;
}

// The hello carries the same identity keys as a connection line and also names the program. Like
// every built line, it ends with \n.
std::string HelloLine(const InstrumentIdentity& identity, bool connected) {
  return Head("hello") + ",\"program\":\"vestrix\"" + IdentityKeys(identity, connected) + "}\n";
}

std::string MeasurementLine(const std::string& jsonLine, const std::uint8_t* message, std::size_t size) {
  // The watch line's keys first, as a script reading watch knows them.
  std::string line = jsonLine;
  // jsonLine has to end with its closing brace, as JsonLine's output does. pop_back removes that
  // brace so that type and message join the same object.
  line.pop_back();
  return line + ",\"type\":\"measurement\",\"message\":\"" + HexText(message, size) + "\"}\n";
}

std::string MessageLine(const std::uint8_t* message, std::size_t size) {
  return Head("message") + ",\"message\":\"" + HexText(message, size) + "\"}\n";
}

std::string ConnectionLine(const InstrumentIdentity& identity, bool connected) {
  return Head("connection") + IdentityKeys(identity, connected) + "}\n";
}

std::string ErrorLine(const std::string& error) { return Head("error") + ",\"error\":" + JsonString(error) + "}\n"; }

// A valid object whose type is missing or unknown still parses, as Type::Other rather than as
// nothing.
std::optional<ServerLine> ParseServerLine(const std::string& line) {
  const std::optional<QJsonObject> o = ObjectOf(line);
  if (!o) return std::nullopt;
  ServerLine parsed;
  const QString type = o->value(QLatin1String("type")).toString();
  if (type == QLatin1String("hello") || type == QLatin1String("connection")) {
    parsed.type = type == QLatin1String("hello") ? ServerLine::Type::Hello : ServerLine::Type::Connection;
    parsed.identity = IdentityIn(*o);
    parsed.connected = o->value(QLatin1String("connected")).toBool();
  } else if (type == QLatin1String("measurement") || type == QLatin1String("message")) {
    std::optional<std::vector<std::uint8_t>> message = MessageIn(*o);
    if (!message) return std::nullopt;
    parsed.type = type == QLatin1String("message") ? ServerLine::Type::Message : ServerLine::Type::Measurement;
    parsed.message = std::move(*message);
    // The time is the server's: a client that reads late must not date the
    // measurement by its own clock. Milliseconds within ±100,000 years.
    const QJsonValue at = o->value(QLatin1String("unix_ms"));
    // 3.2e15 ms is about 100,000 years, which keeps llround within int64 range. A missing or
    // non-number unix_ms leaves unixMs empty, and a message line never sets it.
    if (parsed.type == ServerLine::Type::Measurement && at.isDouble() && std::abs(at.toDouble()) < 3.2e15) {
      parsed.unixMs = static_cast<std::int64_t>(std::llround(at.toDouble()));
    }
  } else if (type == QLatin1String("error")) {
    parsed.type = ServerLine::Type::Error;
    parsed.error = o->value(QLatin1String("error")).toString().toStdString();
  }
  return parsed;
}

// Client lines carry the same schema key but use "request" where server lines use "type".
std::string WatchRequest(bool on) {
  return "{\"schema\":" + std::to_string(kShareSchema) + ",\"request\":\"watch\",\"on\":" + (on ? "true" : "false") +
         "}\n";
}

std::string SendRequest(const std::uint8_t* message, std::size_t size) {
  return "{\"schema\":" + std::to_string(kShareSchema) + ",\"request\":\"send\",\"message\":\"" +
         HexText(message, size) + "\"}\n";
}

// Each failure leaves a short reason in *error. On success *error is not touched.
std::optional<ClientRequest> ParseClientRequest(const std::string& line, std::string* error) {
  const std::optional<QJsonObject> o = ObjectOf(line);
  if (!o) {
    *error = "not a JSON object with \"schema\":" + std::to_string(kShareSchema);
    return std::nullopt;
  }
  const QString request = o->value(QLatin1String("request")).toString();
  ClientRequest parsed;
  if (request == QLatin1String("watch")) {
    parsed.kind = ClientRequest::Kind::Watch;
    // "on" is true or false; left out, it is true. Anything else is no request.
    const QJsonValue on = o->value(QLatin1String("on"));
    // A quoted "true" is a string, not a bool, so it is rejected here rather than read as false.
    if (!on.isUndefined() && !on.isBool()) {
      *error = "\"on\" is true or false";
      return std::nullopt;
    }
    // toBool(true) turns an absent key into true, so {"schema":1,"request":"watch"} starts
    // watching.
    parsed.on = on.toBool(true);
    return parsed;
  }
  if (request == QLatin1String("send")) {
    std::optional<std::vector<std::uint8_t>> message = MessageIn(*o);
    if (!message) {
      *error = "\"message\" is the instrument's message in hex, 1 to 64 bytes";
      return std::nullopt;
    }
    parsed.kind = ClientRequest::Kind::Send;
    parsed.message = std::move(*message);
    return parsed;
  }
  *error = "\"request\" is \"watch\" or \"send\"";
  return std::nullopt;
}

}  // namespace vestrix::share
