/*
 * Fills an InstrumentIdentity from an HID device, turning its UTF-16 product name and numeric
 * version into UTF-8 text. A null device gives the all-empty identity that stands for none.
 */
#include "share/instrument_identity.h"

#include "device/device_selector.h"
#include "hid/hid_device.h"
#include "protocol/firmware_version.h"

#include <QString>

namespace vestrix::share {

InstrumentIdentity IdentityOf(hid::HidDevice* device) {
  if (device == nullptr) return {};
  InstrumentIdentity identity;
  identity.node = device->pnpInfo().devicePath;
  identity.serial = device::DeviceSelector::SerialText(*device);
  identity.port = device->portPath();
  identity.product = QString::fromStdU16String(device->ProductName()).toStdString();
  identity.firmware = protocol::FirmwareText(device->VersionNumber()).toStdString();
  return identity;
}

}  // namespace vestrix::share
