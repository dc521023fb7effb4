/*
 * Turns a measurement sample into one line of watch output. Text lines are built from the display
 * texts, and line-protocol points get escaped tags, float fields and integer relay fields.
 * ParseWatchFormat maps a format name to its enum.
 */
#include "cli/watch_format.h"

#include "measure/display_texts.h"
#include "measure/quantity_table.h"
#include "numbers/shortest_text.h"

#include <array>
#include <cstdio>

namespace vestrix::cli {

std::optional<WatchFormat> ParseWatchFormat(const std::string& name) {
  if (name == "text") return WatchFormat::Text;
  if (name == "json") return WatchFormat::Json;
  if (name == "csv") return WatchFormat::Csv;
  if (name == "influx") return WatchFormat::Influx;
  return std::nullopt;
}

std::string TextLine(const protocol::MeasurementSample& sample, QChar decimalSeparator, const QString& unit) {
  const measure::DisplayTexts t = measure::FormatSample(sample, decimalSeparator);
  // The instrument's date and time, then each quantity by its name.
  QString line = t[measure::Quantity::Date] + QLatin1Char(' ') + t[measure::Quantity::Time];
  for (const measure::QuantityRow& row : measure::Quantities()) {
    // Only quantities with both a command-line name and a value appear, and the unit follows only
    // those whose unit is the strain-gauge unit.
    if (row.cliName == nullptr || row.value == nullptr) continue;
    line += QStringLiteral("  ") + QLatin1String(row.cliName) + QLatin1Char(' ') + t[row.quantity];
    if (row.unit == measure::UnitSource::TensUnit && !unit.isEmpty()) line += QLatin1Char(' ') + unit;
  }
  return line.toStdString();
}

std::string EscapeInfluxTag(const std::string& value) {
  std::string escaped;
  for (const char c : value) {
    if (c == ',' || c == '=' || c == ' ') escaped += '\\';
    // A line break would end the point: it cannot be escaped, only replaced.
    escaped += (c == '\n' || c == '\r') ? '_' : c;
  }
  return escaped;
}

std::string InfluxLine(const protocol::MeasurementSample& s, const std::string& device, std::int64_t unixNs,
                       const QString& unit) {
  std::string line = "vestrix";
  if (!device.empty()) line += ",device=" + EscapeInfluxTag(device);
  if (!unit.isEmpty()) line += ",unit=" + EscapeInfluxTag(unit.toStdString());
  line += ' ';
  // Each field is followed by a comma, so the relay fields always close the field set. An empty
  // shortest text, meaning a value that is not finite, leaves that field out.
  share::ForEachValue(s, [&](const char* name, float value) {
    const std::string text = numbers::ShortestText(value);
    if (!text.empty()) line += std::string(name) + '=' + text + ',';
  });
  // The trailing i marks an integer field, and the blank separates the fields from the nanosecond
  // time.
  line += "out1=" + std::to_string(share::RelayBit(s.relay1)) + "i,out2=" + std::to_string(share::RelayBit(s.relay2)) +
          "i ";
  return line + std::to_string(unixNs);
}

}  // namespace vestrix::cli
