#pragma once

#include <QString>

#include <cstdint>

namespace vestrix::protocol {

// An instrument's version as its USB descriptor gives it (binary-coded
// decimal, 0x0110: "1.10").
QString FirmwareText(std::uint16_t bcdVersion);

}  // namespace vestrix::protocol
