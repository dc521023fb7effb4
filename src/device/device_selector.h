#pragma once

#include "hid/hid_device.h"

#include <string>

namespace vestrix::device {

// Which instrument a program wants when several are plugged in: any, or
// the one a name gives: its device node, USB serial number or port path.
class DeviceSelector {
 public:
  DeviceSelector() = default;  // any
  explicit DeviceSelector(std::string name) : name_(std::move(name)) {}

  bool any() const { return name_.empty(); }
  const std::string& name() const { return name_; }

  bool matches(const hid::HidDevice& device) const;
  // The same, for an instrument known by its names alone (one another
  // program serves).
  bool names(const std::string& node, const std::string& serial, const std::string& port) const;

  // The instrument was taken. A node names it only that once: nodes are
  // numbered anew at every plug, so from now on its serial number (else
  // its port) names it, and a replug that moves it to another node is
  // followed while another instrument given its old node is not taken.
  void taken(const hid::HidDevice& device);

  // UTF-8, as names are given and printed.
  static std::string SerialText(const hid::HidDevice& device);

 private:
  std::string name_;
  std::string pinnedSerial_;
  std::string pinnedPort_;
};

}  // namespace vestrix::device
