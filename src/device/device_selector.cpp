#include "device/device_selector.h"

#include <QString>

namespace vestrix::device {

std::string DeviceSelector::SerialText(const hid::HidDevice& device) {
  return QString::fromStdU16String(device.SerialNumber()).toStdString();
}

bool DeviceSelector::matches(const hid::HidDevice& device) const {
  if (!pinnedSerial_.empty()) return SerialText(device) == pinnedSerial_;
  if (!pinnedPort_.empty()) return device.PortPath() == pinnedPort_;
  if (name_.empty()) return true;
  if (device.pnpInfo().devicePath == name_ || device.PortPath() == name_) return true;
  return !device.SerialNumber().empty() && SerialText(device) == name_;
}

void DeviceSelector::taken(const hid::HidDevice& device) {
  if (name_.empty() || device.pnpInfo().devicePath != name_) return;
  if (!pinnedSerial_.empty() || !pinnedPort_.empty()) return;
  pinnedSerial_ = SerialText(device);
  if (pinnedSerial_.empty()) pinnedPort_ = device.PortPath();
}

}  // namespace vestrix::device
