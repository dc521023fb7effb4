/*
 * Turns a binary-coded decimal version word into dotted "major.minor" text.
 */
#include "protocol/firmware_version.h"

namespace vestrix::protocol {

QString FirmwareText(std::uint16_t bcd) {
  // Printing in hex shows the decimal digits, so 0x0105 gives "1.05", with the minor padded to two
  // digits.
  return QStringLiteral("%1.%2").arg(bcd >> 8, 0, 16).arg(bcd & 0xff, 2, 16, QLatin1Char('0'));
}

}  // namespace vestrix::protocol
