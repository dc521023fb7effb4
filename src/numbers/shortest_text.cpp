/*
 * Formats a float with std::to_chars, whose default form is the shortest text that reads back
 * exactly; values that are not finite give empty text.
 */
#include "numbers/shortest_text.h"

#include <charconv>
#include <cmath>

namespace vestrix::numbers {

std::string ShortestText(float value) {
  if (!std::isfinite(value)) return {};
  char buffer[32];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace vestrix::numbers
