/*
 * Adapts the device link to InstrumentSession. The controller's enumerate and device-change
 * callbacks are bound to this object, instrument reports are dispatched to the link, and each of
 * these events calls check() so that a waitFor in progress looks again at what it waits for.
 * passes_ counts device-change passes: discover() waits for the first one, and only later passes
 * report the instrument coming or going.
 */
#include "cli/device_session.h"

#include <utility>

namespace vestrix::cli {

DeviceSession::DeviceSession(hid::Platform& platform, std::string wanted)
    : platform_(platform),
      link_(platform, gui_, static_cast<device::DiscoveryHost&>(*this), static_cast<protocol::MessageSink&>(*this)) {
  link_.setWanted(device::DeviceSelector(std::move(wanted)));
  link_.installHandlers(hid::HidDeviceController::EnumerateHandler::Bind<&DeviceSession::enumerate>(this),
                        hid::HidDeviceController::NotifyHandler::Bind<&DeviceSession::deviceChange>(this));
}

DeviceSession::~DeviceSession() = default;

InstrumentSession::Link DeviceSession::discover() {
  // Without HID services no pass ever comes: nothing is there.
  if (platform_.available()) waitFor([this] { return passes_ > 0; }, 10000);
  if (connected()) return Link::Connected;
  for (const device::DeviceLine& line : lines()) {
    // A candidate seen but not connected: the instrument is there but could not be opened.
    if (isCandidate(line)) return Link::NoAccess;
  }
  return Link::NoInstrument;
}

bool DeviceSession::awaitReader(int timeoutMs) {
  const auto open = [this] { return instrument() != nullptr && instrument()->readChannelOpen(); };
  // The reader thread tells nobody: looked at every few milliseconds.
  QTimer look;
  // The timer lives only for this call; it stops when the wait returns.
  look.setInterval(2);
  QObject::connect(&look, &QTimer::timeout, [this] { check(); });
  look.start();
  return waitFor(open, timeoutMs);
}

std::string DeviceSession::node() const {
  hid::HidDevice* device = instrument();
  return device != nullptr ? device->pnpInfo().devicePath : std::string();
}

void DeviceSession::deviceChange(hid::HidDeviceController& controller) {
  const bool before = connected();
  link_.deviceChange(controller);
  ++passes_;
  // The first pass is the discovery itself; only later passes, and only a change of state, are
  // reported.
  if (passes_ > 1 && before != connected()) connectionChanged(connected());
  check();
}

hid::ReportHandler DeviceSession::instrumentReportHandler() {
  return hid::ReportHandler::Bind<&DeviceSession::handleReport>(this);
}

void DeviceSession::handleReport(hid::HidDevice&, std::uint8_t, const std::uint8_t* data, std::uint16_t size) {
  link_.dispatch(data, size);
  // Handed on after the link has handled it, so a serving program gets each message in the order
  // the instrument sent it.
  if (onInstrumentMessage) onInstrumentMessage(data, size);
  check();
}

}  // namespace vestrix::cli
