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
double SeriesValue(SeriesKind kind, const protocol::MeasurementSample& sample) { return Of(kind).value(sample); }

}  // namespace vestrix::chart
