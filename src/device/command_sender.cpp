/*
 * Builds one zero-filled output report of the device's declared output length, report id first and
 * the message after it, and writes it whole; with no device, or a length beyond the local buffer,
 * nothing is written.
 */
#include "device/command_sender.h"

#include "hid/hid_device.h"
#include "protocol/message_codes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vestrix::device {

void SendCommand(hid::HidDevice* activeDevice, const std::uint8_t* source, std::uint32_t n) {
  if (activeDevice == nullptr) return;
  std::array<std::uint8_t, kMaxOutputReport> report{};
  const std::size_t length = activeDevice->caps().outputReportByteLength;
  if (length > report.size()) return;  // refused rather than overrun
  report[0] = protocol::kOutputReportId;
  // Byte 0 holds the id, so at most length − 1 message bytes fit: with a length of 65, a 70-byte
  // message is cut to 64 and a 3-byte one leaves 61 zero bytes.
  const std::size_t copied = std::min<std::size_t>(n, length > 0 ? length - 1 : 0);
  if (copied > 0) std::memcpy(report.data() + 1, source, copied);
  activeDevice->WriteReport(report.data(), length);
}

}  // namespace vestrix::device
