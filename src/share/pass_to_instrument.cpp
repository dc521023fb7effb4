/*
 * Forwards a served program's raw message to the instrument link, as either a request of its code
 * or a write.
 */
#include "share/pass_to_instrument.h"

#include "protocol/command.h"
#include "protocol/message_codes.h"

#include <algorithm>

namespace vestrix::share {

void PassToInstrument(device::InstrumentLink& link, const std::uint8_t* message, std::size_t size) {
  if (size == 0) return;
  if ((message[0] & protocol::kWriteFlag) == 0) {
    link.request(message[0]);
    return;
  }
  protocol::Command command;
  // A message longer than the command's buffer is cut to the buffer's size rather than overrunning
  // it.
  command.length = static_cast<std::uint32_t>(std::min(size, command.bytes.size()));
  std::copy_n(message, command.length, command.bytes.begin());
  link.write(command);
}

}  // namespace vestrix::share
