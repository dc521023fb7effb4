#pragma once

#include "protocol/measurement_sample.h"

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>

namespace vestrix::measure {

// The values of a measurement message. The first seven are the chart's
// series, in this order.
enum class Quantity { Tens, Counter, Analog, Min, Max, Out1, Out2, Date, Time };
constexpr int kQuantities = 9;

// How a value is written as text, on the Display page, in the acquisition
// table and on a terminal: four decimals; HIGH or LOW; day-month-year and
// hour:minute:second without leading zeros.
enum class TextRule { Value, Relay, Date, Time };

// How the unit of a value is known: not at all, or from the instrument's
// TensUnit parameter.
enum class UnitSource { None, TensUnit };

// One measured quantity, everything the program calls it and does with it.
struct QuantityRow {
  Quantity quantity;
  // Its value in a sample (a relay's byte as sent: 0 is LOW, anything else
  // HIGH); none for the date and time.
  double (*value)(const protocol::MeasurementSample&);
  TextRule text;
  // Its record file column's header and settings key (SaveXxx); none when
  // the record file has no column for it.
  const char* recordHeader;
  const char* settingsKey;
  // Its name in vestrix-cli's output (JSON key, line-protocol field); the
  // instrument's date and time go together, as "device_time".
  const char* cliName;
  // Its chart series: the legend entry's object name (the translation table
  // gives its text by it), its English text and its colour (0xRRGGBB).
  const char* chartControl;
  const char* chartCaption;
  std::uint32_t chartColour;
  UnitSource unit;
};

namespace detail {
using S = protocol::MeasurementSample;
}  // namespace detail

// The table, in the order of Quantity.
// clang-format off
inline constexpr std::array<QuantityRow, kQuantities> kQuantityRows = {{
    // quantity           value                                          text              record       settings    cli     chart control   caption        colour    unit
    {Quantity::Tens,    [](const detail::S& s) -> double { return s.tensValue; },    TextRule::Value, "Tensometr", "SaveTens", "tens", "ChartTens",    "Tensometric", 0x008000, UnitSource::TensUnit},
    {Quantity::Counter, [](const detail::S& s) -> double { return s.counterValue; }, TextRule::Value, "Enkoder",   "SaveCnt",  "enc",  "ChartCounter", "Counter",     0x0050c8, UnitSource::None},
    {Quantity::Analog,  [](const detail::S& s) -> double { return s.analogValue; },  TextRule::Value, "0-10V",     "SaveAdc",  "adc",  "ChartAnalog",  "Analog",      0xdc7800, UnitSource::None},
    {Quantity::Min,     [](const detail::S& s) -> double { return s.minValue; },     TextRule::Value, nullptr,     nullptr,    "min",  "ChartMin",     "MIN",         0x8200aa, UnitSource::None},
    {Quantity::Max,     [](const detail::S& s) -> double { return s.maxValue; },     TextRule::Value, nullptr,     nullptr,    "max",  "ChartMax",     "MAX",         0xc80000, UnitSource::None},
    {Quantity::Out1,    [](const detail::S& s) -> double { return s.relay1; },       TextRule::Relay, "OUT1",      "SaveOut1", "out1", "ChartOut1",    "Relay 1",     0x009696, UnitSource::None},
    {Quantity::Out2,    [](const detail::S& s) -> double { return s.relay2; },       TextRule::Relay, "OUT2",      "SaveOut2", "out2", "ChartOut2",    "Relay 2",     0x8c5f28, UnitSource::None},
    {Quantity::Date,    nullptr,                                             TextRule::Date,  nullptr,     nullptr,    nullptr, nullptr,     nullptr,       0,        UnitSource::None},
    {Quantity::Time,    nullptr,                                             TextRule::Time,  nullptr,     nullptr,    nullptr, nullptr,     nullptr,       0,        UnitSource::None},
}};
// clang-format on

const std::array<QuantityRow, kQuantities>& Quantities();
const QuantityRow& RowOf(Quantity quantity);

// How many quantities of a text rule the record file has a column for.
constexpr int RecordedCount(TextRule rule) {
  int n = 0;
  for (const QuantityRow& row : kQuantityRows) n += row.recordHeader != nullptr && row.text == rule ? 1 : 0;
  return n;
}

// A value as the Display page writes it: 15 significant digits, four
// decimals, in the given separator.
QString ValueText(double value, QChar decimalSeparator);
// A relay as the Display page writes it.
QString RelayText(bool high);
QString DateText(int day, int month, int year);
QString TimeText(int hour, int minute, int second);

// A quantity of a sample by its text rule.
QString QuantityText(Quantity quantity, const protocol::MeasurementSample& sample, QChar decimalSeparator);

}  // namespace vestrix::measure
