/*
 * Keeps the list of HID devices and picks the instrument from it. During EnumerateDevices the
 * controller calls enumerate for each device, which claims it and appends a line. DeviceChange
 * releases every claim, clears the active device, the refusal and the list, enumerates again, and
 * hands each line that isCandidate accepts to use. use either attaches the host's report handler
 * and reports connected, or records a Refusal and tells the host. retryHeldInstrument tries the
 * exclusive hold again for an InUse refusal.
 */
#include "device/device_discovery.h"

namespace vestrix::device {

DeviceDiscovery::DeviceDiscovery(hid::HidDeviceController& controller, DiscoveryHost& host)
    : controller_(controller), host_(host) {}

QString DeviceDiscovery::LineText(hid::HidDevice& device) {
  const QString product = QString::fromStdU16String(device.ProductName());
  if (!product.isEmpty()) return product;
  return QString::asprintf("Device VID=%04X PID=%04X", device.VendorID(), device.ProductID());
}

bool DeviceDiscovery::enumerate(hid::HidDevice& device, int index) {
  DeviceLine line{LineText(device), nullptr};
  hid::HidDevice* claimed = nullptr;
  // If the claim fails, claimed stays null: the line is still listed, but it has no device.
  controller_.ClaimDeviceByIndex(claimed, index);
  line.device = claimed;
  lines_.push_back(line);
  host_.deviceListChanged(lines_);
  host_.setStatusText(0, host_.lookupMessage(QStringLiteral("IDS_4")));
  host_.setStatusText(1, host_.lookupMessage(QStringLiteral("IDS_2")));
  // Every enumerated device leaves the connection off; only DeviceChange's later pass can turn it
  // on.
  host_.setConnected(false);
  return true;
}

bool DeviceDiscovery::isCandidate(const DeviceLine& line) const {
  if (line.text != kInstrumentProduct) return false;
  // Under the any selector, a line with no device still passes and is turned away at the null
  // check in DeviceChange; a named selector needs the device itself.
  return wanted_.any() || (line.device != nullptr && wanted_.matches(*line.device));
}

void DeviceDiscovery::DeviceChange() {
  for (const DeviceLine& line : lines_) {
    // Each claim is released before the list is cleared, so no line's claim is left behind once
    // its line is gone.
    if (line.device != nullptr) controller_.ReleaseDevice(line.device);
  }
  activeDevice_ = nullptr;
  refusal_.reset();
  host_.setConnected(false);
  host_.setStatusText(1, host_.lookupMessage(QStringLiteral("IDS_2")));
  lines_.clear();
  host_.deviceListChanged(lines_);

  controller_.EnumerateDevices();

  for (const DeviceLine& line : lines_) {
    if (!isCandidate(line)) continue;
    // With several candidates, each later one replaces the earlier one, whose handler is cleared;
    // the last candidate in list order ends as the active device.
    if (activeDevice_ != nullptr) activeDevice_->setReportHandler({});
    activeDevice_ = line.device;
    if (activeDevice_ == nullptr) {
      // A line without its object (the claim failed): nothing to talk to.
      host_.setStatusText(1, host_.lookupMessage(QStringLiteral("IDS_2")));
      host_.setConnected(false);
      continue;
    }
    use(*activeDevice_);
  }
}

void DeviceDiscovery::use(hid::HidDevice& device) {
  refusal_.reset();
  std::string holder;
  // NoAccess short-circuits before holdExclusive, so holder is only filled when a hold was
  // actually attempted.
  if (device.OpenedForReadWrite() && device.holdExclusive(&holder)) {
    device.setReportHandler(host_.instrumentReportHandler());
    // Pins the selector to this device's serial or port, so that the next DeviceChange follows it.
    wanted_.taken(device);
    host_.setStatusText(1, host_.lookupMessage(QStringLiteral("IDS_1")));
    host_.setConnected(true);
    return;
  }
  device.setReportHandler({});
  host_.setStatusText(1, host_.lookupMessage(QStringLiteral("IDS_2")));
  host_.setConnected(false);
  // The device was open for reading and writing, so the hold failed and the kind is InUse; a
  // device that was not open gives NoAccess.
  refusal_ = Refusal{device.OpenedForReadWrite() ? Refusal::Kind::InUse : Refusal::Kind::NoAccess,
                     device.pnpInfo().devicePath, holder};
  host_.instrumentRefused(*refusal_);
}

bool DeviceDiscovery::retryHeldInstrument() {
  // Only an InUse refusal of the active device is retried; NoAccess waits for the next device
  // change.
  if (activeDevice_ == nullptr || !refusal_ || refusal_->kind != Refusal::Kind::InUse) return false;
  // Said again only when something changed: the same refusal stays quiet.
  const Refusal before = *refusal_;
  std::string holder;
  if (!activeDevice_->holdExclusive(&holder)) {
    refusal_->holder = holder;
    // For example, the same holder reported twice is announced only once, while a new process id
    // is announced again.
    if (holder != before.holder) host_.instrumentRefused(*refusal_);
    return false;
  }
  // After a hold succeeds, use runs again: it clears the refusal, attaches the handler and reports
  // connected.
  use(*activeDevice_);
  return true;
}

}  // namespace vestrix::device
