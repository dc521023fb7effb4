#pragma once

#include "cli/instrument_session.h"
#include "device/instrument_link.h"
#include "hid/hid_device_controller.h"
#include "hid/platform.h"
#include "loop/qt_gui_thread.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vestrix::cli {

// The instrument held by this program, through the window's device link:
// found and picked as the window does it (its product string; a device
// node, serial number or port when given), polled while connected once
// asked to.
class DeviceSession : public InstrumentSession, private device::DiscoveryHost {
 public:
  // wanted: the device node, serial number or port path of the one
  // instrument to use; empty: any.
  DeviceSession(hid::Platform& platform, std::string wanted = {});
  ~DeviceSession() override;

  DeviceSession(const DeviceSession&) = delete;
  DeviceSession& operator=(const DeviceSession&) = delete;

  Link discover() override;
  // Reports are read on a thread of their own that opens the device by
  // itself, and an answer sent before that reaches nobody.
  bool awaitReader(int timeoutMs = kReplyTimeoutMs) override;
  bool connected() const override { return link_.connected(); }
  std::string node() const override;
  share::InstrumentIdentity identity() const override { return share::IdentityOf(instrument()); }
  const std::optional<device::Refusal>& refusal() const override { return link_.discovery().refusal(); }
  void write(const protocol::Command& command) override { link_.write(command); }
  measure::ForceUnit unit() const override { return link_.unit(); }
  void startPolling() override { link_.startPolling(); }
  void stopPolling() override { link_.stopPolling(); }

  // The instrument picked (connected or not), or none.
  hid::HidDevice* instrument() const { return link_.instrument(); }
  const std::vector<device::DeviceLine>& lines() const { return link_.discovery().lines(); }
  bool isCandidate(const device::DeviceLine& line) const { return link_.discovery().isCandidate(line); }
  // For a program serving the instrument: the link its clients' messages go
  // through, and each message of the instrument (the bytes after the
  // report id) as it comes.
  device::InstrumentLink& link() { return link_; }
  std::function<void(const std::uint8_t* data, std::size_t size)> onInstrumentMessage;

 protected:
  void request(std::uint8_t code) override { link_.request(code); }
  void poll() override { link_.poll(); }
  const protocol::MeasurementSample& sample() const override { return link_.sample(); }

 private:
  void handleReport(hid::HidDevice& device, std::uint8_t reportId, const std::uint8_t* data, std::uint16_t size);
  bool enumerate(hid::HidDevice& device, int index) { return link_.enumerate(device, index); }
  void deviceChange(hid::HidDeviceController&);

  // Discovery, without a window to show it in.
  QString lookupMessage(const QString& identifier) const override { return identifier; }
  void setStatusText(int, const QString&, const QStringList&) override {}
  void setConnected(bool) override {}
  hid::ReportHandler instrumentReportHandler() override;
  void deviceListChanged(const std::vector<device::DeviceLine>&) override {}
  void instrumentRefused(const device::Refusal&) override {}

  hid::Platform& platform_;
  loop::QtGuiThread gui_;
  int passes_ = 0;
  // Last: it goes first, and its readers with it, before what they reach.
  device::InstrumentLink link_;
};

}  // namespace vestrix::cli
