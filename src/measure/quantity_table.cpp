/*
 * Reads the quantity table and writes a sample's quantities as text, choosing by each row's text
 * rule: values through FormatFixed, relays as HIGH or LOW, and date and time from the sample's own
 * fields.
 */
#include "measure/quantity_table.h"

#include "protocol/format_fixed.h"

namespace vestrix::measure {

const std::array<QuantityRow, kQuantities>& Quantities() { return kQuantityRows; }

// Indexes by the enum's value, which matches because the table's rows are in Quantity's order.
const QuantityRow& RowOf(Quantity quantity) { return kQuantityRows[static_cast<std::size_t>(quantity)]; }

QString ValueText(double value, QChar separator) { return protocol::FormatFixed(value, 15, 4, separator); }

QString RelayText(bool high) { return high ? QStringLiteral("HIGH") : QStringLiteral("LOW"); }

QString DateText(int day, int month, int year) { return QStringLiteral("%1-%2-%3").arg(day).arg(month).arg(year); }

QString TimeText(int hour, int minute, int second) {
  return QStringLiteral("%1:%2:%3").arg(hour).arg(minute).arg(second);
}

QString QuantityText(Quantity quantity, const protocol::MeasurementSample& s, QChar separator) {
  const QuantityRow& row = RowOf(quantity);
  switch (row.text) {
    case TextRule::Value: return ValueText(row.value(s), separator);
    case TextRule::Relay: return RelayText(row.value(s) != 0);
    // The date and time rows have a null value function, so these two cases read the sample's
    // fields directly.
    case TextRule::Date: return DateText(s.day, s.month, s.year);
    case TextRule::Time: return TimeText(s.hour, s.minute, s.second);
  }
  return {};
}

}  // namespace vestrix::measure
