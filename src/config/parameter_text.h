#pragma once

#include "protocol/command.h"
#include "protocol/parameter_reply.h"
#include "protocol/parameter_table.h"

#include <optional>
#include <string>
#include <variant>

namespace vestrix::config {

// A parameter's value in words: a number exactly as held (shortest text,
// with a point), the rated capacity as an integer, a list's entry text.
std::string ValueWords(const protocol::ParameterValue& value);
// A list's value as the instrument holds it: the position in the list, or
// the address for ModbusAdr.
int ListValue(const protocol::ParameterValue& value);
// A list entry's text for a value, or nothing outside the list.
std::optional<std::string> EntryText(const protocol::Parameter& parameter, int value);
// Whether two values of one parameter are the same as the instrument holds them.
bool SameValue(const protocol::ParameterValue& a, const protocol::ParameterValue& b);

// What a typed value makes for a write.
struct ValueWrite {
  protocol::Command command;
  std::string sent;  // the value as sent, in words
};

// A number with a point, its nearest float32 within the parameter's
// range; the rated capacity a whole number from 1 to 999999; a list its
// entry's text (letter case and blanks aside) or its value. An error in
// words, with the range, when the text is none of these: a value beyond
// the range is refused, not changed into another (a script's mistake is
// said, not guessed at).
std::variant<ValueWrite, std::string> ParseValueWrite(const protocol::Parameter& parameter, const std::string& text);

// The value a write sends, as a reply would carry it back.
protocol::ParameterValue SentValue(const protocol::Parameter& parameter, const protocol::Command& command);

// The shortest text without an exponent that reads back as the float.
std::string FixedText(float value);
// What a parameter takes: its kind, and its range or its entries ("N to M"
// for numbered ones), each entry as typed.
std::string ValueText(const protocol::Parameter& parameter);

}  // namespace vestrix::config
