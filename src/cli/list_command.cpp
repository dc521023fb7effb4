/*
 * Lists every HID device line the device session sees, either as one text line each or as one JSON
 * document, and then judges the listing through the exit code: whether an instrument was among the
 * devices, and whether it can be opened for read/write. Each line becomes a ListedDevice whose
 * defaults stand for what the system did not report. That one record feeds both DeviceJson and
 * DeviceText, so both forms carry the same facts. The verdicts are thrown only after the whole
 * list is out, so a failing exit still prints the devices.
 */
#include "cli/commands.h"
#include "cli/exit_code.h"
#include "device/device_selector.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace vestrix::cli {

namespace {

// The version of the list document: a change of a key's meaning is a new one.
constexpr int kListSchema = 1;

// One device as listed; node "-" and ids of -1 stay when a line carries no device.
struct ListedDevice {
  std::string node = "-";
  int vendorId = -1;  // -1: the device was not identified
  int productId = -1;
  std::string serial;  // empty: none reported
  std::string port;    // empty: the system does not say
  std::string access;  // "read/write", "no access", "in use"
  std::string holder;  // with "in use", where the system says
  std::string product;
  bool instrument = false;
};

QJsonValue TextOrNull(const std::string& text) {
  return text.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(text));
}

// Unknown ids and empty texts become JSON null rather than -1 or "", so a reader can tell "not
// reported" from a value; node, product and access are always strings.
QJsonObject DeviceJson(const ListedDevice& d) {
  return QJsonObject{{"node", QString::fromStdString(d.node)},
                     {"vendorId", d.vendorId < 0 ? QJsonValue() : QJsonValue(d.vendorId)},
                     {"productId", d.productId < 0 ? QJsonValue() : QJsonValue(d.productId)},
                     {"product", QString::fromStdString(d.product)},
                     {"serial", TextOrNull(d.serial)},
                     {"port", TextOrNull(d.port)},
                     {"access", QString::fromStdString(d.access)},
                     {"holder", TextOrNull(d.holder)},
                     {"instrument", d.instrument}};
}

std::string DeviceText(const ListedDevice& d) {
  // Only vendorId decides whether the ids are shown: vendor 0x04D8 with product 0x000A prints as
  // "04D8:000A", otherwise the column is "-".
  char ids[16] = "-";
  if (d.vendorId >= 0) std::snprintf(ids, sizeof ids, "%04X:%04X", d.vendorId, d.productId);
  std::string state = d.access;
  if (d.access == "in use") state += " by " + (d.holder.empty() ? std::string("another program") : d.holder);
  std::string text = std::string(d.instrument ? "* " : "  ") + d.node + "  " + ids + "  " + state + "  " + d.product;
  if (!d.serial.empty()) text += "  serial " + d.serial;
  if (!d.port.empty()) text += "  port " + d.port;
  return text;
}

}  // namespace

int ListCommand(CommandContext& context) {
  DeviceSession& session = context.lookAtDevices();
  const bool json = context.args().has("--json");
  bool instrument = false;
  bool access = false;
  const std::optional<device::Refusal>& refusal = session.refusal();
  // Only a refusal of kind InUse makes the instrument "in use"; any other refusal leaves access to
  // the read/write test.
  const bool inUse = refusal && refusal->kind == device::Refusal::Kind::InUse;
  QJsonArray listed;
  for (const device::DeviceLine& line : session.lines()) {
    ListedDevice d;
    d.instrument = session.isCandidate(line);
    d.product = line.text.toStdString();
    const bool readWrite = line.device != nullptr && line.device->OpenedForReadWrite();
    d.access = readWrite ? "read/write" : "no access";
    if (line.device != nullptr) {
      d.node = line.device->pnpInfo().devicePath;
      d.vendorId = line.device->VendorID();
      d.productId = line.device->ProductID();
      d.serial = device::DeviceSelector::SerialText(*line.device);
      d.port = line.device->portPath();
    }
    // The holder is shown only on the line of the device the session took as its instrument, not
    // on every candidate.
    if (d.instrument && inUse && line.device == session.instrument()) {
      d.access = "in use";
      d.holder = refusal->holder;
    }
    if (json) {
      listed.append(DeviceJson(d));
    } else {
      context.print(DeviceText(d));
    }
    instrument = instrument || d.instrument;
    access = access || (d.instrument && readWrite);
  }
  if (json) {
    context.write(QJsonDocument(QJsonObject{{"schema", kListSchema}, {"devices", listed}}).toJson());
  } else if (session.lines().empty()) {
    context.note("no HID devices");
  }
  // The checks go from the worst case: no instrument at all, then one held by another program,
  // then no read/write access on any candidate.
  if (!instrument) {
    const std::string at = context.wantedDevice().empty() ? "" : " at " + context.wantedDevice();
    throw CommandEnd{kNoInstrument, "no VESTRIX instrument" + at};
  }
  if (inUse) throw CommandEnd{kNoAccess, InUseText(*refusal)};
  if (!access) throw CommandEnd{kNoAccess, "no read/write access to the instrument: " + AccessAdvice()};
  return kDone;
}

}  // namespace vestrix::cli
