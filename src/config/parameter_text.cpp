/*
 * Turns parameter values into words and typed text into write commands. ParseValueWrite matches a
 * list entry by folded text or by its number; for a number it calls EncodeEditWrite and then
 * checks the typed text against the range itself, because that encoder clamps. SentValue and
 * ValueWords describe what a command actually carries, and SameValue compares two values by the
 * field their kind uses, so a write can be checked against what reads back.
 */
#include "config/parameter_text.h"

#include "config/parameter_write.h"
#include "numbers/number_input.h"
#include "numbers/shortest_text.h"
#include "protocol/codecs.h"

#include <QString>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace vestrix::config {

namespace {

using protocol::ValueKind;

// Letter case and blanks do not tell entries apart: "counter input" is
// "Counter  input", "1 [min]" is "1[ min]".
std::string Folded(const std::string& text) {
  // Every whitespace character is dropped, not only spaces, and every other character is lowered,
  // so "1 [Min]" folds to "1[min]".
  std::string folded;
  for (const char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c)))
      folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

std::optional<long long> WholeNumber(const std::string& text) {
  const QString trimmed = QString::fromStdString(text).trimmed();
  bool ok = false;
  const long long n = trimmed.toLongLong(&ok, 10);
  return ok ? std::optional<long long>(n) : std::nullopt;
}

// A list's values run from its offset to the entry count minus one plus the offset: with offset 1
// and three entries, 1 to 3.
int LeastListValue(const protocol::Parameter& p) { return p.indexOffset(); }
int MostListValue(const protocol::Parameter& p) { return p.choices.count() - 1 + p.indexOffset(); }

}  // namespace

int ListValue(const protocol::ParameterValue& value) { return value.byte; }

std::optional<std::string> EntryText(const protocol::Parameter& parameter, int value) {
  const int position = value - parameter.indexOffset();
  if (position < 0 || position >= parameter.choices.count()) return std::nullopt;
  return parameter.choices.text(position);
}

std::string ValueWords(const protocol::ParameterValue& value) {
  const protocol::Parameter& p = *value.parameter;
  if (p.isList()) {
    // A byte outside the list is still what the instrument holds.
    if (std::optional<std::string> text = EntryText(p, ListValue(value))) return *text;
    // Built in place: GCC 12 at -O3 takes "literal" + string for an overlapping copy.
    std::string unlisted = std::to_string(ListValue(value));
    return unlisted.insert(0, 1, '(').append(1, ')');
  }
  if (p.kind == ValueKind::UInt32) return std::to_string(value.integer);
  const std::string text = numbers::ShortestText(value.number);
  // ShortestText gives nothing for a value it cannot write; NaN is the one float unequal to
  // itself, and otherwise the sign picks the infinity.
  return text.empty() ? (value.number != value.number ? "nan" : value.number > 0 ? "inf" : "-inf") : text;
}

bool SameValue(const protocol::ParameterValue& a, const protocol::ParameterValue& b) {
  // Only the field the parameter's kind uses is compared; with ==, a NaN never matches, not even
  // another NaN.
  switch (a.parameter->kind) {
    case ValueKind::Float32: return a.number == b.number;
    case ValueKind::UInt32: return a.integer == b.integer;
    default: return a.byte == b.byte;
  }
}

protocol::ParameterValue SentValue(const protocol::Parameter& parameter, const protocol::Command& command) {
  // All three fields are decoded from the payload after the write code; only the one its kind uses
  // means anything, and SameValue and ValueWords read just that one.
  const protocol::MessageView message(command.bytes.data(), command.length);
  protocol::ParameterValue value;
  value.parameter = &parameter;
  value.number = message.float32(1);
  value.integer = static_cast<std::int32_t>(message.uint32(1));
  value.byte = message.byte(1);
  return value;
}

std::variant<ValueWrite, std::string> ParseValueWrite(const protocol::Parameter& p, const std::string& text) {
  if (p.isList()) {
    for (int position = 0; position < p.choices.count(); ++position) {
      // An entry whose text folds to nothing never matches, so a blank typed text falls through to
      // the number test and is refused there.
      if (Folded(p.choices.text(position)) == Folded(text) && !Folded(text).empty()) {
        const protocol::Command command = *config::EncodeListWrite(p, position);
        return ValueWrite{command, p.choices.text(position)};
      }
    }
    const std::optional<long long> value = WholeNumber(text);
    // A number is taken only within the list's values, so the position computed below always lies
    // in the list, and EncodeListWrite, given a position not below zero, always yields a command.
    if (!value || *value < LeastListValue(p) || *value > MostListValue(p)) {
      return "'" + text + "' is not an entry of " + p.name + " (an entry's text, or its value from " +
             std::to_string(LeastListValue(p)) + " to " + std::to_string(MostListValue(p)) + ")";
    }
    const int position = static_cast<int>(*value) - p.indexOffset();
    return ValueWrite{*config::EncodeListWrite(p, position), p.choices.text(position)};
  }
  const config::EditWrite write = config::EncodeEditWrite(p, QString::fromStdString(text), QLatin1Char('.'));
  const std::string range =
      p.kind == ValueKind::UInt32
          ? std::to_string(static_cast<long long>(p.lower)) + " to " + std::to_string(static_cast<long long>(p.upper))
          : FixedText(static_cast<float>(p.lower)) + " to " + FixedText(static_cast<float>(p.upper));
  if (!write.command) {
    return "'" + text + "' is not a valid value of " + p.name +
           (p.kind == ValueKind::UInt32 ? " (a whole number from " + range + ")" : " (a number written with a point)");
  }
  // The page clamps what is beyond the range; a command refuses it.
  bool within = true;
  // Checked against the text as typed, because the write already holds the clamped bound.
  if (p.kind == ValueKind::UInt32) {
    const std::optional<long long> typed = WholeNumber(text);
    within = typed && *typed >= static_cast<long long>(p.lower) && *typed <= static_cast<long long>(p.upper);
  } else {
    const std::optional<double> typed = numbers::ParseNumber(QString::fromStdString(text), QLatin1Char('.'));
    // Casting a double beyond float's range to float is undefined, so the magnitude is tested
    // first; comparing as floats lets a text that rounds to a bound pass.
    within = typed && std::fabs(*typed) <= std::numeric_limits<float>::max() &&
             static_cast<float>(*typed) >= static_cast<float>(p.lower) &&
             static_cast<float>(*typed) <= static_cast<float>(p.upper);
  }
  if (!within) return "'" + text + "' is beyond the range of " + p.name + ", " + range;
  // The words come from the encoded command, so they show the float actually sent rather than the
  // text typed.
  return ValueWrite{*write.command, ValueWords(SentValue(p, *write.command))};
}

// The shortest text without an exponent that reads back as the float.
std::string FixedText(float value) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest fixed digits that read back as the same
  // float.
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string ValueText(const protocol::Parameter& p) {
  switch (p.kind) {
    case protocol::ValueKind::Float32: return "a number, " + FixedText(p.lower) + " to " + FixedText(p.upper);
    case protocol::ValueKind::UInt32:
      return "a whole number, " + std::to_string(static_cast<long long>(p.lower)) + " to " +
             std::to_string(static_cast<long long>(p.upper));
    case protocol::ValueKind::Index:
    case protocol::ValueKind::ModbusAddress: break;
  }
  std::string text = "one of: ";
  for (std::size_t i = 0; i < p.choices.fixed.size(); ++i)
    text += (i > 0 ? " | " : "") + std::string(p.choices.fixed[i]);
  // A numbered run is shown only when it has at least one value: fixed "off" with numbers 1 to 10
  // gives "one of: off | 1 to 10".
  if (p.choices.numberedTo >= p.choices.numberedFrom) {
    text += std::string(p.choices.fixed.empty() ? "" : " | ") + std::to_string(p.choices.numberedFrom) + " to " +
            std::to_string(p.choices.numberedTo);
  }
  return text;
}

}  // namespace vestrix::config
