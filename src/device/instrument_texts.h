#pragma once

#include "device/device_discovery.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vestrix::hid {
class HidDevice;
}

namespace vestrix::device {

// A status message's text in the active language, by its identifier.
using MessageLookup = std::function<QString(const QString& identifier)>;

// A line for the status bar, with the parts of it that may be shortened.
struct StatusLine {
  QString text;
  QStringList paths;
};

// Why the instrument that was found could not be opened: another program
// holds it, or what the user does to gain access on this system
// (executableFolder: where the program runs from).
StatusLine RefusalLine(const Refusal& refusal, const MessageLookup& message, const QString& executableFolder);

// The connected instrument's serial number and port, a line each; "" for none.
QString IdentityText(const hid::HidDevice* instrument, const MessageLookup& message);

}  // namespace vestrix::device
