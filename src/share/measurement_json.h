#pragma once

#include "measure/quantity_table.h"
#include "protocol/measurement_sample.h"

#include <QString>

#include <cstdint>
#include <string>

namespace vestrix::share {

// Where a JSON line's measurement came from and when.
struct JsonOrigin {
  static constexpr int kSchema = 1;  // a new meaning of a key is a new number

  std::uint64_t seq = 0;  // the measurement's number since the command began: a gap is a loss
  std::string device;     // the instrument's node
  std::int64_t unixMs = 0;
  bool utc = false;  // "time" in UTC rather than with the zone's offset
};

// A JSON object on one line: the schema, the measurement's sequence number,
// the device, the PC's time in ISO 8601 with the zone's offset (or UTC) and
// milliseconds since the epoch, the instrument's time, the values exactly
// as sent (null when not finite), the unit of the strain-gauge value (null
// when not known) and the relays as 0 or 1. No line end.
std::string JsonLine(const protocol::MeasurementSample& sample, const JsonOrigin& origin, const QString& unit = {});

// A string as JSON writes it, quoted and escaped (a Windows device path
// has backslashes).
std::string JsonString(const std::string& text);

// The measured values of the table (min and max beyond the record's
// columns), by their names; the relays apart, as integers.
template <typename F>
void ForEachValue(const protocol::MeasurementSample& s, F&& f) {
  for (const measure::QuantityRow& row : measure::Quantities()) {
    if (row.text == measure::TextRule::Value) f(row.cliName, static_cast<float>(row.value(s)));
  }
}

inline int RelayBit(std::uint8_t relay) { return relay != 0 ? 1 : 0; }

}  // namespace vestrix::share
