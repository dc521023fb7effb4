/*
 * Decides whether a device is the instrument asked for. A pinned serial decides alone; failing
 * that, a pinned port does. Otherwise an empty name matches anything, and a name matches the node,
 * a non-empty port or a non-empty serial. taken pins only once, and only after a match by node.
 */
#include "device/device_selector.h"

#include <QString>

namespace vestrix::device {

std::string DeviceSelector::SerialText(const hid::HidDevice& device) {
  return QString::fromStdU16String(device.SerialNumber()).toStdString();
}

bool DeviceSelector::matches(const hid::HidDevice& device) const {
  return names(device.pnpInfo().devicePath, SerialText(device), device.portPath());
}

bool DeviceSelector::names(const std::string& node, const std::string& serial, const std::string& port) const {
  if (!pinnedSerial_.empty()) return serial == pinnedSerial_;
  if (!pinnedPort_.empty()) return port == pinnedPort_;
  if (name_.empty()) return true;
  if (node == name_ || (!port.empty() && port == name_)) return true;
  return !serial.empty() && serial == name_;
}

void DeviceSelector::taken(const hid::HidDevice& device) {
  if (name_.empty() || device.pnpInfo().devicePath != name_) return;
  if (!pinnedSerial_.empty() || !pinnedPort_.empty()) return;
  pinnedSerial_ = SerialText(device);
  // A device without a serial number is pinned by its port instead.
  if (pinnedSerial_.empty()) pinnedPort_ = device.portPath();
}

}  // namespace vestrix::device
