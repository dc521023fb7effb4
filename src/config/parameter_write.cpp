/*
 * Builds the bytes of a parameter write: a write code in the first byte, then a float32 or uint32
 * word, or a single list byte. EncodeEditWrite picks the float or the rated-capacity encoder by
 * kind; each returns the command with the text to show, or no command when the text does not
 * parse.
 */
#include "config/parameter_write.h"

#include "numbers/number_input.h"
#include "numbers/shortest_text.h"
#include "protocol/codecs.h"
#include "protocol/format_fixed.h"

namespace vestrix::config {

namespace {

protocol::Command WordWrite(std::uint8_t writeCode) {
  protocol::Command command;
  command.bytes[0] = writeCode;
  command.length = protocol::kWordWriteLength;
  return command;
}

}  // namespace

EditWrite EncodeFloatWrite(const QString& text, QChar separator, std::uint8_t writeCode, float upper, float lower) {
  const std::optional<double> number = numbers::ParseNumber(text, separator);
  // Unparsed text gives an EditWrite with no command and empty text.
  if (!number) return {};
  const float v = numbers::ClampToFloat32(*number, upper, lower);
  protocol::Command command = WordWrite(writeCode);
  protocol::PutFloat32(command.bytes.data() + 1, v);
  // clamped is judged on the parsed double before rounding to float, so typing exactly a bound is
  // not clamped.
  return {command, protocol::FormatFixed(v, 15, 4, separator), *number > upper || *number < lower};
}

QString RangeText(const protocol::Parameter& parameter, QChar separator) {
  // The rated capacity's bounds are fixed here, not taken from the table.
  if (parameter.kind == protocol::ValueKind::UInt32) return QStringLiteral("1…999999");
  const auto text = [separator](float bound) {
    return QString::fromStdString(numbers::ShortestText(bound)).replace(QLatin1Char('.'), separator);
  };
  return QStringLiteral("%1…%2").arg(text(parameter.lower), text(parameter.upper));
}

EditWrite EncodeRatedCapacityWrite(const QString& text, std::uint8_t writeCode) {
  const std::optional<std::uint32_t> u = numbers::ParseRatedCapacity(text);
  if (!u) return {};
  protocol::Command command = WordWrite(writeCode);
  protocol::PutUInt32(command.bytes.data() + 1, *u);
  return {command, QString::number(*u)};
}

EditWrite EncodeEditWrite(const protocol::Parameter& parameter, const QString& text, QChar separator) {
  if (parameter.kind == protocol::ValueKind::UInt32) return EncodeRatedCapacityWrite(text, parameter.writeCode());
  return EncodeFloatWrite(text, separator, parameter.writeCode(), parameter.upper, parameter.lower);
}

std::optional<protocol::Command> EncodeListWrite(std::uint8_t writeCode, int position, int offset) {
  // No selection (a reply outside the list): nothing the user chose to send.
  if (position < 0) return std::nullopt;
  protocol::Command command;
  command.bytes[0] = writeCode;
  // Only the low byte of the sum is sent: position 2 with offset 1 sends 3.
  command.bytes[1] = static_cast<std::uint8_t>(position + offset);
  command.length = protocol::kIndexWriteLength;
  return command;
}

std::optional<protocol::Command> EncodeListWrite(const protocol::Parameter& parameter, int position) {
  return EncodeListWrite(parameter.writeCode(), position, parameter.indexOffset());
}

}  // namespace vestrix::config
