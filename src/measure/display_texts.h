#pragma once

#include "measure/quantity_table.h"
#include "protocol/measurement_sample.h"

#include <QChar>
#include <QString>

#include <array>
#include <cstddef>

namespace vestrix::measure {

// What the Display page's fields show for a sample: the text of each
// quantity of the table, by its quantity.
struct DisplayTexts {
  std::array<QString, kQuantities> texts;
  const QString& operator[](Quantity quantity) const { return texts[static_cast<std::size_t>(quantity)]; }
};

// The field text before the first measurement.
inline const QString kNoValue = QStringLiteral("-------------");

// Date as day-month-year and time as hour:minute:second, without leading
// zeros; values with four decimals; relays HIGH or LOW.
DisplayTexts FormatSample(const protocol::MeasurementSample& sample, QChar decimalSeparator);

}  // namespace vestrix::measure
