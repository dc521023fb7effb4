#include "chart/chart_series.h"

#include "measure/quantity_table.h"

namespace vestrix::chart {

namespace {

// The series are the first quantities of the table, in its order.
const measure::QuantityRow& Of(SeriesKind kind) { return measure::RowOf(static_cast<measure::Quantity>(kind)); }

}  // namespace

QColor SeriesColour(SeriesKind kind) { return QColor(QRgb(Of(kind).chartColour)); }
const char* SeriesControl(SeriesKind kind) { return Of(kind).chartControl; }
const char* SeriesCaption(SeriesKind kind) { return Of(kind).chartCaption; }
const char* SeriesAxisUnit(SeriesKind kind) {
  // Pulses of the counter input, volts of the 0-10 V input; the relays' states have none.
  if (kind == SeriesKind::Counter) return "imp";
  if (kind == SeriesKind::Analog) return "V";
  return "";
}
double SeriesValue(SeriesKind kind, const protocol::MeasurementSample& sample) { return Of(kind).value(sample); }

}  // namespace vestrix::chart
