/*
 * Turns a measurement sample into the one-line JSON object that watch writes, and quotes strings
 * for JSON by letting Qt's serializer do the escaping.
 */
#include "share/measurement_json.h"

#include "clock/iso_time.h"
#include "numbers/shortest_text.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace vestrix::share {

std::string JsonString(const std::string& text) {
  // The text goes into a one-element array that is serialized compactly. For text ab this gives
  // ["ab"], and cutting the first and last byte leaves the quoted, escaped "ab".
  const QByteArray array = QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2).toStdString();
}

std::string JsonLine(const protocol::MeasurementSample& s, const JsonOrigin& origin, const QString& unit) {
  std::string line = "{\"schema\":" + std::to_string(JsonOrigin::kSchema) + ",\"seq\":" + std::to_string(origin.seq) +
                     ",\"device\":" + JsonString(origin.device);
  char head[160];
  // Zero padding keeps the device time's fields fixed in width, e.g. month 3 becomes 03. The key
  // order follows from the appends: time, then unix_ms, then device_time.
  std::snprintf(head, sizeof head, ",\"unix_ms\":%lld,\"device_time\":\"%04u-%02u-%02uT%02u:%02u:%02u\"",
                static_cast<long long>(origin.unixMs), s.year, s.month, s.day, s.hour, s.minute, s.second);
  line += ",\"time\":\"" + clock::IsoText(origin.unixMs, origin.utc).toStdString() + '"' + head;
  ForEachValue(s, [&](const char* name, float value) {
    const std::string text = numbers::ShortestText(value);
    // A value for which ShortestText gives empty text is written as null rather than as an empty,
    // invalid value.
    line += std::string(",\"") + name + "\":" + (text.empty() ? "null" : text);
  });
  // The unit's symbols are plain letters: nothing to escape.
  line += ",\"unit\":" + (unit.isEmpty() ? std::string("null") : '"' + unit.toStdString() + '"');
  return line + ",\"out1\":" + std::to_string(RelayBit(s.relay1)) + ",\"out2\":" + std::to_string(RelayBit(s.relay2)) +
         "}";
}

}  // namespace vestrix::share
