#pragma once

#include "device/instrument_link.h"

#include <cstddef>
#include <cstdint>

namespace vestrix::share {

// A served program's message, sent as the holder's own would be: a command
// (its code has the write flag) as a write, anything else as a request of
// its code. Nothing while the instrument is not connected.
void PassToInstrument(device::InstrumentLink& link, const std::uint8_t* message, std::size_t size);

}  // namespace vestrix::share
