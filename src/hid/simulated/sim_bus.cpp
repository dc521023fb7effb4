/*
 * Simulates a HID bus for the Platform interface using in-memory SimDevice objects. SimBus keeps
 * the plugged devices in a list under its own mutex. scan reports each device's identity, path and
 * port. open, openRead and hold first look a device up through find, then wrap the shared
 * SimDevice in a handle, read channel or hold, each of which keeps the device alive through its
 * shared_ptr. These wrappers share state only through the device's own mutex: its plugged flag,
 * input queue, read-channel count and holder name. Plugging and unplugging call notifyChange after
 * the bus lock is released.
 */
#include "hid/simulated/sim_bus.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace vestrix::hid::sim {

// Once the device is unplugged, every query returns nothing, as a real handle does after its
// device has gone.
class SimDeviceHandle : public DeviceHandle {
 public:
  SimDeviceHandle(std::shared_ptr<SimDevice> device, OpenMode mode) : device_(std::move(device)), mode_(mode) {}

  std::optional<Attributes> attributes() override {
    const SimDeviceSpec& spec = device_->spec();
    // A spec marked not identifiable fails here, so the attributes-unreadable path can be
    // exercised.
    if (!spec.identifiable || !device_->plugged()) return std::nullopt;
    return Attributes{spec.vendorId, spec.productId, spec.versionNumber};
  }

  std::optional<std::u16string> productString() override {
    if (!device_->plugged()) return std::nullopt;
    return device_->spec().productString;
  }

  std::optional<std::u16string> serialNumber() override {
    if (!device_->plugged()) return std::nullopt;
    return device_->spec().serialNumber;
  }

  std::optional<Caps> caps() override {
    if (!device_->plugged()) return std::nullopt;
    Caps caps;
    // Usage page and usage are the same for every simulated device, and the feature report length
    // stays 0.
    caps.usagePage = 0xFF00;
    caps.usage = 1;
    caps.inputReportByteLength = device_->spec().inputReportLength;
    caps.outputReportByteLength = device_->spec().outputReportLength;
    return caps;
  }

  bool write(const std::uint8_t* data, std::size_t length) override {
    // A zero-length write or an identify-only handle fails before reaching the device, as the
    // Windows handle does.
    if (mode_ != OpenMode::ReadWrite || length == 0) return false;
    return device_->write(data, length);
  }

 private:
  std::shared_ptr<SimDevice> device_;
  OpenMode mode_;
};

// Construction and destruction adjust the device's read-channel count under its mutex, so
// openReadChannels shows any channel left open.
class SimReadChannel : public ReadChannel {
 public:
  explicit SimReadChannel(std::shared_ptr<SimDevice> device) : device_(std::move(device)) {
    std::lock_guard lock(device_->mutex_);
    ++device_->readChannels_;
  }

  ~SimReadChannel() override {
    std::lock_guard lock(device_->mutex_);
    --device_->readChannels_;
  }

  ReadResult read(std::uint8_t* buffer, std::size_t length, int timeoutMs) override {
    std::unique_lock lock(device_->mutex_);
    // The read wakes for cancellation, unplugging or queued input, and the checks below order
    // these three.
    auto ready = [&] { return cancelled_ || !device_->plugged_ || !device_->input_.empty(); };
    // A look without waiting arms no timer (costly where timers trap to a hypervisor).
    const bool woken =
        timeoutMs <= 0 ? ready() : device_->inputReady_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    // Cancellation wins over everything else: a cancelled read of an unplugged device still
    // returns Cancelled.
    if (cancelled_) return {ReadResult::Cancelled};
    // Once the device is unplugged a read fails with EIO, even when input is still queued, so a
    // report never arrives after unplugging.
    if (!device_->plugged_) return {ReadResult::Failed, 0, EIO};
    // Reached only when a wait timed out or a zero-timeout look found nothing queued.
    if (!woken) return {ReadResult::TimedOut};
    Report report = std::move(device_->input_.front());
    device_->input_.pop_front();
    // A report longer than the buffer is cut short: a 64-byte report read into a 32-byte buffer
    // returns Data with 32 and loses the rest.
    const std::size_t n = std::min(length, report.size());
    if (n > 0) std::memcpy(buffer, report.data(), n);
    return {ReadResult::Data, n};
  }

  // The flag is set under the mutex and never cleared, so the waiting read and every later one see
  // it; the notify is sent after the lock is released.
  void cancel() override {
    {
      std::lock_guard lock(device_->mutex_);
      cancelled_ = true;
    }
    device_->inputReady_.notify_all();
  }

 private:
  std::shared_ptr<SimDevice> device_;
  bool cancelled_ = false;  // guarded by the device's mutex
};

// Destroying the hold clears the holder name, so the next hold on the device succeeds.
class SimDeviceHold : public DeviceHold {
 public:
  explicit SimDeviceHold(std::shared_ptr<SimDevice> device) : device_(std::move(device)) {}
  ~SimDeviceHold() override {
    std::lock_guard lock(device_->mutex_);
    device_->holder_.clear();
  }

 private:
  std::shared_ptr<SimDevice> device_;
};

// An empty path becomes "sim:hidN". The counter is moved past the identity used, so an identity
// made up later never repeats a given one: with nextIdentity_ at 3, plugging with identity 10
// leaves it at 11.
std::shared_ptr<SimDevice> SimBus::plug(SimDeviceSpec spec, std::optional<std::uint32_t> identity) {
  std::shared_ptr<SimDevice> device;
  {
    std::lock_guard lock(mutex_);
    if (spec.path.empty()) spec.path = "sim:hid" + std::to_string(nextPath_++);
    device = std::make_shared<SimDevice>(std::move(spec), identity.value_or(nextIdentity_));
    nextIdentity_ = std::max(nextIdentity_, device->identity()) + 1;
    devices_.push_back(device);
  }
  // Called outside the bus lock, so a handler that scans straight away can take the lock.
  notifyChange();
  return device;
}

// Puts an existing device back with its identity and path unchanged, so a scan sees the same
// device as before.
void SimBus::plugShared(std::shared_ptr<SimDevice> device) {
  {
    std::lock_guard lock(mutex_);
    devices_.push_back(std::move(device));
  }
  notifyChange();
}

// The device leaves the list first, so find no longer returns it. It is then marked unplugged, so
// its handles and read channels fail from then on.
void SimBus::unplug(const std::shared_ptr<SimDevice>& device) {
  {
    std::lock_guard lock(mutex_);
    std::erase(devices_, device);
  }
  device->setUnplugged();
  notifyChange();
}

// Lets a test fire a change notification without any device changing.
void SimBus::notifyUnrelatedChange() { notifyChange(); }

std::vector<std::shared_ptr<SimDevice>> SimBus::devices() const {
  std::lock_guard lock(mutex_);
  return devices_;
}

void SimBus::setChangeHandler(std::function<void()> handler) { changes_.set(std::move(handler)); }

std::vector<PnpInfo> SimBus::scan() {
  std::lock_guard lock(mutex_);
  std::vector<PnpInfo> found;
  for (const auto& device : devices_)
    found.push_back({device->identity(), device->spec().path, device->spec().portPath});
  return found;
}

// Identity and path must both match, so a PnpInfo kept from before a device was plugged in again
// under a new identity no longer finds it.
std::shared_ptr<SimDevice> SimBus::find(const PnpInfo& info) const {
  std::lock_guard lock(mutex_);
  for (const auto& device : devices_) {
    if (device->identity() == info.devInst && device->spec().path == info.devicePath) return device;
  }
  return nullptr;
}

std::unique_ptr<DeviceHandle> SimBus::open(const PnpInfo& info, OpenMode mode) {
  std::shared_ptr<SimDevice> device = find(info);
  if (!device || !device->spec().opens) return nullptr;
  if (mode == OpenMode::ReadWrite && !device->spec().readWrite) return nullptr;
  return std::make_unique<SimDeviceHandle>(std::move(device), mode);
}

// An unknown device gets the base class's hold. A device already held reports in use with the
// holder's name and no hold.
HoldResult SimBus::hold(const PnpInfo& info) {
  std::shared_ptr<SimDevice> device = find(info);
  if (!device) return Platform::hold(info);
  std::lock_guard lock(device->mutex_);
  if (!device->holder_.empty()) return {nullptr, true, device->holder_};
  device->holder_ = holderName_;
  return {std::make_unique<SimDeviceHold>(device), false, {}};
}

// ENODEV means the device is not on the bus; EACCES means the device cannot be opened at all or
// opens only for identification.
std::unique_ptr<ReadChannel> SimBus::openRead(const PnpInfo& info, int* error) {
  std::shared_ptr<SimDevice> device = find(info);
  if (!device) {
    *error = ENODEV;
    return nullptr;
  }
  if (!device->spec().opens || !device->spec().readWrite) {
    *error = EACCES;
    return nullptr;
  }
  return std::make_unique<SimReadChannel>(std::move(device));
}

}  // namespace vestrix::hid::sim
