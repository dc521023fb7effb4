#pragma once

#include <string>

namespace vestrix::hid {
class HidDevice;
}

namespace vestrix::share {

// What names the instrument a program uses, as text: for its reports and
// for the programs it serves.
struct InstrumentIdentity {
  std::string node;      // the device node (a Windows device path)
  std::string serial;    // "" when it reports none
  std::string port;      // the USB port path, "" when not known
  std::string product;   // the product string
  std::string firmware;  // the USB device's version, as "1.02"

  bool operator==(const InstrumentIdentity&) const = default;
};

// The device's; all empty for none.
InstrumentIdentity IdentityOf(hid::HidDevice* device);

}  // namespace vestrix::share
