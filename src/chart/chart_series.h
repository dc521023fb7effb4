#pragma once

#include "measure/quantity_table.h"
#include "protocol/measurement_sample.h"
#include "record/record_reader.h"

#include <QColor>

#include <array>
#include <cstddef>

namespace vestrix::chart {

// What a chart's series can be: the five values of a measurement message
// live, the value columns of a record file under review.
enum class SeriesKind { Tens, Counter, Analog, Min, Max, Out1, Out2 };
constexpr int kSeriesKinds = 7;
static_assert(static_cast<int>(SeriesKind::Out2) == static_cast<int>(measure::Quantity::Out2),
              "the series are the first quantities of the table, in its order");

// The series plotted: live, the values of the measurement message that have
// a series, in the table's order; under review, the file's value columns,
// in file order. The plot draws as many of either.
constexpr std::size_t kPlotSeries = record::kValueColumns;
constexpr std::array<SeriesKind, kPlotSeries> kLiveSeries = [] {
  std::array<SeriesKind, kPlotSeries> series{};
  std::size_t n = 0;
  for (const measure::QuantityRow& row : measure::kQuantityRows) {
    if (row.text == measure::TextRule::Value && row.chartControl != nullptr && n < kPlotSeries) {
      series[n++] = static_cast<SeriesKind>(row.quantity);
    }
  }
  return series;
}();
constexpr std::array<SeriesKind, kPlotSeries> kFileSeries = [] {
  std::array<SeriesKind, kPlotSeries> series{};
  for (std::size_t k = 0; k < kPlotSeries; ++k) {
    series[k] = static_cast<SeriesKind>(*record::ColumnQuantity(record::kValueColumn[k]));
  }
  return series;
}();
using SeriesList = std::array<SeriesKind, kPlotSeries>;
using SeriesPresence = std::array<bool, kPlotSeries>;
constexpr SeriesPresence AllPresent() {
  SeriesPresence all{};
  all.fill(true);
  return all;
}

// Fixed colours, told apart at a glance and on paper.
QColor SeriesColour(SeriesKind kind);
// The legend entry's object name, by which the translation table gives its
// text.
const char* SeriesControl(SeriesKind kind);
// Its English text.
const char* SeriesCaption(SeriesKind kind);
// The unit its own value axis is titled with ("" for none).
const char* SeriesAxisUnit(SeriesKind kind);
// Its value in a measurement message.
double SeriesValue(SeriesKind kind, const protocol::MeasurementSample& sample);
// Whether it is a force (the strain-gauge input and its minimum and
// maximum), scaled on the left axis; the others take the right one when
// shown beside a force.
constexpr bool IsForce(SeriesKind kind) {
  return kind == SeriesKind::Tens || kind == SeriesKind::Min || kind == SeriesKind::Max;
}

}  // namespace vestrix::chart
