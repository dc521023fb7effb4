// Instruments known by serial number and port: listed with them, picked by
// them, followed by them across a replug, and a backup of one restored onto
// another without its bus address.

#include "cli/exit_code.h"
#include "console_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <set>

namespace vestrix::cli {
namespace {

class DeviceIdentity : public ConsoleFixture {
 protected:
  DeviceIdentity() {
    specs.front().path = "sim:hidraw1";
    specs.front().serialNumber = u"VX-0001";
    specs.front().portPath = "1-1";
    a = makeScripted();
    second = addInstrument("sim:hidraw2");
    specs.back().serialNumber = u"VX-0002";
    specs.back().portPath = "1-2";
    b = std::make_shared<ScriptedInstrument>(second);
    b->tensOffset = 1e6f;  // far from anything the first measures
    specs.back().behaviour = b;
  }

  std::shared_ptr<ScriptedInstrument> a;
  std::shared_ptr<ScriptedInstrument> b;
  std::shared_ptr<sim::VestrixInstrument> second;
};

TEST_F(DeviceIdentity, ListJsonIsAVersionedDocumentOfEveryDevice) {
  hid::sim::SimDeviceSpec mouse;
  mouse.path = "sim:hidraw0";
  mouse.productString = u"Optical Mouse";
  mouse.vendorId = 0x046D;
  mouse.productId = 0xC07E;
  mouse.readWrite = false;
  specs.insert(specs.begin(), mouse);
  const ConsoleRun r = run({"list", "--json"});
  EXPECT_EQ(r.code, kDone) << r.err;
  QJsonParseError error{};
  const QJsonObject document = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out;
  EXPECT_EQ(document.keys(), (QStringList{"devices", "schema"}));
  EXPECT_EQ(document["schema"].toInt(), 1);
  const QJsonArray devices = document["devices"].toArray();
  ASSERT_EQ(devices.size(), 3);
  // The schema: every key there, each of its type (a text or null where the
  // system may not say).
  const std::set<QString> keys = {"node", "vendorId", "productId", "product",   "serial",
                                  "port", "access",   "holder",    "instrument"};
  for (const QJsonValue& item : devices) {
    const QJsonObject d = item.toObject();
    const QStringList named = d.keys();
    EXPECT_EQ(std::set<QString>(named.begin(), named.end()), keys);
    EXPECT_TRUE(d["node"].isString());
    EXPECT_TRUE(d["vendorId"].isDouble());
    EXPECT_TRUE(d["productId"].isDouble());
    EXPECT_TRUE(d["product"].isString());
    for (const char* optional : {"serial", "port", "holder"}) {
      EXPECT_TRUE(d[optional].isString() || d[optional].isNull()) << optional;
    }
    EXPECT_TRUE(d["access"].toString() == "read/write" || d["access"].toString() == "no access" ||
                d["access"].toString() == "in use");
    EXPECT_TRUE(d["instrument"].isBool());
  }
  const QJsonObject m = devices.at(0).toObject();
  EXPECT_EQ(m["vendorId"].toInt(), 0x046D);
  EXPECT_EQ(m["productId"].toInt(), 0xC07E);
  EXPECT_EQ(m["access"].toString(), "no access");
  EXPECT_TRUE(m["serial"].isNull());
  EXPECT_TRUE(m["port"].isNull());
  EXPECT_FALSE(m["instrument"].toBool());
  const QJsonObject first = devices.at(1).toObject();
  EXPECT_EQ(first["node"].toString(), "sim:hidraw1");
  EXPECT_EQ(first["serial"].toString(), "VX-0001");
  EXPECT_EQ(first["port"].toString(), "1-1");
  EXPECT_EQ(first["access"].toString(), "read/write");
  EXPECT_TRUE(first["instrument"].toBool());
}

// --device takes a node, a serial number or a port path alike.
TEST_F(DeviceIdentity, DevicePicksBySerialNumberOrPort) {
  for (const std::string name : {"VX-0002", "1-2", "sim:hidraw2"}) {
    const ConsoleRun r = run({"--device", name, "list"});
    EXPECT_EQ(r.code, kDone) << name << r.err;
    EXPECT_EQ(Lines(r.out).at(1).rfind("* sim:hidraw2", 0), 0u) << name << "\n" << r.out;
    EXPECT_EQ(Lines(r.out).at(0).rfind("  sim:hidraw1", 0), 0u) << name << "\n" << r.out;
  }
  const ConsoleRun r = run({"--device", "VX-0009", "get", "TensCoef"});
  EXPECT_EQ(r.code, kNoInstrument);
  EXPECT_EQ(r.err, "vestrix-cli: no VESTRIX instrument at VX-0009 (see 'vestrix-cli list')\n");
}

// Both instruments unplugged while the first is watched, then plugged in
// the other order: the second comes back on the first's node, the first on
// a new one (in its own port). Whatever named it, the watch follows the
// first and never reads the second.
TEST_F(DeviceIdentity, DeviceFollowsItsInstrumentAcrossAReplugInTheOtherOrder) {
  for (const std::string name : {"VX-0001", "sim:hidraw1", "1-1"}) {
    SCOPED_TRACE(name);
    bool replugged = false;
    a = makeScripted();
    a->beforeMeasurement = [&](int k) {
      if (k != 5 || replugged) return;
      replugged = true;
      // Not inside the instrument's answer: once the program is back in its loop.
      QTimer::singleShot(0, [&] {
        hid::sim::SimDeviceSpec first = plugged.at(0)->spec();
        hid::sim::SimDeviceSpec other = plugged.at(1)->spec();
        bus->unplug(plugged.at(0));
        bus->unplug(plugged.at(1));
        other.path = "sim:hidraw1";
        bus->plug(other);
        first.path = "sim:hidraw3";
        bus->plug(first);
      });
    };
    const ConsoleRun r = run({"--device", name, "watch", "--count", "12", "--format", "json"});
    EXPECT_EQ(r.code, kDone) << r.err;
    EXPECT_TRUE(replugged);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 12u) << r.out;
    double last = -1;
    for (const std::string& line : lines) {
      const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
      const double tens = o["tens"].toDouble();
      EXPECT_LT(tens, 1e5) << line;  // never the second's
      EXPECT_GT(tens, last) << line;
      last = tens;
    }
    EXPECT_NE(lines.front().find("\"device\":\"sim:hidraw1\""), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find("\"device\":\"sim:hidraw3\""), std::string::npos) << lines.back();
  }
}

// A backup records its instrument's serial number; restored onto another
// instrument it leaves the bus address alone (said), unless --only names it.
TEST_F(DeviceIdentity, ABackupOfAnotherInstrumentKeepsTheBusAddress) {
  ConsoleRun r = run({"--device", "VX-0001", "get", "all", "--json"});
  ASSERT_EQ(r.code, kDone) << r.err;
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object()["serial"].toString(), "VX-0001");
  input = r.out;
  ASSERT_EQ(run({"--device", "VX-0001", "set", "TensCoef", "3"}).code, kDone);
  ASSERT_EQ(run({"--device", "VX-0002", "set", "TensCoef", "3"}).code, kDone);
  ASSERT_EQ(run({"--device", "VX-0002", "set", "ModbusAdr", "7"}).code, kDone);

  r = run({"--device", "VX-0002", "set", "--from", "-"});
  EXPECT_EQ(r.code, kDone) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                              "ModbusAdr: 7 kept (the backup has 1)",
                              "ModbusAdr: the backup is of another instrument (serial VX-0001, this one VX-0002): "
                              "name it with --only to restore it",
                              "TensCoef: 3 -> 1, reads back 1", "1 value changed, each read back"}));
  const auto stored = [this](const std::shared_ptr<sim::VestrixInstrument>& on, const char* name) {
    const std::uint8_t code = protocol::FindParameterByName(name)->readCode;
    return on->withModel([code](sim::InstrumentModel& m) { return m.storedValue(code); });
  };
  EXPECT_EQ(stored(second, "ModbusAdr"), std::vector<std::uint8_t>{7});

  r = run({"--device", "VX-0002", "set", "--from", "-", "--only", "ModbusAdr"});
  EXPECT_EQ(r.code, kDone) << r.err;
  EXPECT_EQ(Lines(r.out).front(), "ModbusAdr: 7 -> 1, reads back 1");
  EXPECT_EQ(stored(second, "ModbusAdr"), std::vector<std::uint8_t>{1});

  // Its own instrument takes the whole backup, the address with it.
  ASSERT_EQ(run({"--device", "VX-0001", "set", "ModbusAdr", "9"}).code, kDone);
  r = run({"--device", "VX-0001", "set", "--from", "-"});
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"ModbusAdr: 9 -> 1, reads back 1", "TensCoef: 3 -> 1, reads back 1",
                                                    "2 values changed, each read back"}));
}

// The restore's report as a document: each parameter that differs, what
// was done with it and what it reads back.
TEST_F(DeviceIdentity, RestoreReportAsJson) {
  ConsoleRun r = run({"--device", "VX-0001", "get", "all", "--json"});
  ASSERT_EQ(r.code, kDone) << r.err;
  input = r.out;
  ASSERT_EQ(run({"--device", "VX-0002", "set", "TensCoef", "3"}).code, kDone);
  ASSERT_EQ(run({"--device", "VX-0002", "set", "ModbusAdr", "7"}).code, kDone);
  for (const bool dryRun : {true, false}) {
    std::vector<std::string> arguments = {"--device", "VX-0002", "set", "--from", "-", "--json"};
    if (dryRun) arguments.push_back("--dry-run");
    r = run(arguments);
    EXPECT_EQ(r.code, kDone) << r.err;
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(report["schema"].toInt(), 1);
    EXPECT_EQ(report["device"].toString(), "sim:hidraw2");
    EXPECT_EQ(report["serial"].toString(), "VX-0002");
    EXPECT_EQ(report["backupSerial"].toString(), "VX-0001");
    EXPECT_EQ(report["dryRun"].toBool(), dryRun);
    EXPECT_EQ(report["written"].toInt(), dryRun ? 0 : 1);
    EXPECT_EQ(report["kept"].toInt(), 1);
    EXPECT_TRUE(report["allReadBack"].toBool());
    const QJsonArray parameters = report["parameters"].toArray();
    ASSERT_EQ(parameters.size(), 2) << r.out;
    const QJsonObject address = parameters.at(0).toObject();
    EXPECT_EQ(address["name"].toString(), "ModbusAdr");
    EXPECT_EQ(address["action"].toString(), "left-out");
    EXPECT_EQ(address["held"].toObject()["value"].toInt(), 7);
    EXPECT_EQ(address["backup"].toObject()["value"].toInt(), 1);
    const QJsonObject coefficient = parameters.at(1).toObject();
    EXPECT_EQ(coefficient["name"].toString(), "TensCoef");
    EXPECT_EQ(coefficient["action"].toString(), dryRun ? "would-write" : "written");
    EXPECT_EQ(coefficient.contains("readBack"), !dryRun);
    if (!dryRun) {
      EXPECT_EQ(coefficient["readBack"].toObject()["value"].toDouble(), 1.0);
      EXPECT_TRUE(coefficient["readBackSame"].toBool());
    }
  }
}

}  // namespace
}  // namespace vestrix::cli
