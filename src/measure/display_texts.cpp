/*
 * Fills one text per quantity-table row, each at its quantity's index, through the table's
 * QuantityText.
 */
#include "measure/display_texts.h"

namespace vestrix::measure {

DisplayTexts FormatSample(const protocol::MeasurementSample& s, QChar separator) {
  DisplayTexts t;
  for (const QuantityRow& row : Quantities()) {
    t.texts[static_cast<std::size_t>(row.quantity)] = QuantityText(row.quantity, s, separator);
  }
  return t;
}

}  // namespace vestrix::measure
