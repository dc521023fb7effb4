// Commands of a program that finds the instrument served by another (here
// a server in this process, over the system's local connection): the same results
// and exit codes as on the device, and never the devices themselves.
#include "cli/console_fixture.h"
#include "cli/device_session.h"
#include "cli/exit_code.h"
#include "clock/local_clock.h"
#include "hid/simulated/sim_bus.h"
#include "measure/force_unit.h"
#include "protocol/message_codes.h"
#include "protocol/parameter_table.h"
#include "share/instrument_server.h"
#include "share/pass_to_instrument.h"

#include "support/silent_client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace vestrix::cli {
namespace {

class SharedInstrument : public ConsoleFixture {
 protected:
  void SetUp() override {
    served = std::make_shared<sim::VestrixInstrument>();
    hid::sim::SimDeviceSpec spec = sim::VestrixInstrumentSpec(served);
    spec.serialNumber = u"VX-SERVED";
    spec.portPath = "3-2";
    heldDevice = heldBus.plug(spec);
    held = std::make_unique<DeviceSession>(heldBus);
    ASSERT_EQ(held->discover(), InstrumentSession::Link::Connected);
    ASSERT_TRUE(held->awaitReader());
    serverAddress = testing::LocalTestAddress(dir.path().toStdString());
    std::string error;
    std::unique_ptr<share::LocalListener> listener =
        share::ListenLocal(serverAddress, share::InstrumentServer::kClientQueueLimit, &error);
    ASSERT_TRUE(listener) << error;
    DeviceSession& h = *held;
    server = std::make_unique<share::InstrumentServer>(
        std::move(listener),
        share::InstrumentServer::Holder{[this, &h](const std::uint8_t* m, std::size_t n) {
                                          if (endOnRequest) {
                                            QTimer::singleShot(0, [this] { server.reset(); });
                                            return;
                                          }
                                          share::PassToInstrument(h.link(), m, n);
                                        },
                                        [&h] { return h.identity(); }, [&h] { return h.connected(); },
                                        [&h] { return measure::UnitSymbol(h.unit()); },
                                        [] { return std::int64_t{1797000000000}; }});
    held->onInstrumentMessage = [this](const std::uint8_t* d, std::size_t n) {
      if (server) server->instrumentMessage(d, n);
    };
    held->onConnection = [this](bool) {
      if (server) server->connectionChanged();
    };
    held->startPolling();
    // This program's own bus has no instrument: whatever works, worked through the server.
    specs.clear();
  }
  void TearDown() override {
    server.reset();
    held.reset();
  }
  float stored(const char* name) {
    const std::uint8_t code = protocol::FindParameterByName(name)->readCode;
    return served->withModel([&](sim::InstrumentModel& m) { return m.storedFloat(code); });
  }

  hid::sim::SimBus heldBus;
  std::shared_ptr<sim::VestrixInstrument> served;
  std::shared_ptr<hid::sim::SimDevice> heldDevice;
  std::unique_ptr<DeviceSession> held;
  std::unique_ptr<share::InstrumentServer> server;
  bool endOnRequest = false;  // the server ends at the next request, unanswered
};

TEST_F(SharedInstrument, SetAndGetReachTheServedInstrument) {
  const ConsoleRun set = run({"set", "TensCoef", "2.5"});
  EXPECT_EQ(set.code, kDone) << set.err;
  EXPECT_EQ(set.out, "sent TensCoef 2.5\nreads back 2.5\n");
  EXPECT_EQ(stored("TensCoef"), 2.5f);
  const ConsoleRun get = run({"get", "TensCoef"});
  EXPECT_EQ(get.code, kDone) << get.err;
  EXPECT_EQ(get.out, "2.5\n");
  EXPECT_EQ(run({"tare"}).code, kDone);
  EXPECT_EQ(platformsMade, 0);
}

TEST_F(SharedInstrument, GetAllReadsAsOnTheDeviceItself) {
  const ConsoleRun shared = run({"get", "all"});
  ASSERT_EQ(shared.code, kDone) << shared.err;
  // The same instrument, this program's own.
  ConsoleRunner direct;
  const ConsoleRun own = direct.run({"get", "all"});
  ASSERT_EQ(own.code, kDone) << own.err;
  EXPECT_EQ(shared.out, own.out);
  // The backup names the served instrument.
  const ConsoleRun backup = run({"get", "all", "--json"});
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(backup.out)).object().value("serial").toString(),
            QStringLiteral("VX-SERVED"));
}

TEST_F(SharedInstrument, WatchGetsEveryMeasurementNumberedWithTheServedDevice) {
  const ConsoleRun watch = run({"watch", "--count", "40", "--format", "json"});
  ASSERT_EQ(watch.code, kDone) << watch.err;
  const std::vector<std::string> lines = Lines(watch.out);
  ASSERT_EQ(lines.size(), 40u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(lines[i])).object();
    EXPECT_EQ(o.value("seq").toInteger(), static_cast<qint64>(i));
    EXPECT_EQ(o.value("device").toString().toStdString(), heldDevice->spec().path);
    EXPECT_FALSE(o.contains("message"));  // the watch line, not the server's
  }
  const ConsoleRun record = run({"record", "-", "--count", "20", "--columns", "no"});
  EXPECT_EQ(record.code, kDone) << record.err;
  const std::vector<std::string> records = Lines(file("stdout"));
  ASSERT_EQ(records.size(), 21u);  // the header, then the records numbered from 0
  for (std::size_t i = 1; i < records.size(); ++i) EXPECT_EQ(records[i], std::to_string(i - 1) + ";");
  EXPECT_EQ(platformsMade, 0);
}

// A client that read late (stopped, a busy machine) finds many lines in one
// read: --count N still hands over N, and the times written are the
// serving program's, not the moment this one read them.
TEST_F(SharedInstrument, CountIsExactAndTimesAreTheServersWhenLinesComeInABurst) {
  held->onInstrumentMessage = [this](const std::uint8_t* d, std::size_t n) {
    if (!server) return;
    // Each measurement as thirty, written at once: they reach the client together.
    for (int copies = d[0] == protocol::kReadMeasurement ? 30 : 1; copies > 0; --copies)
      server->instrumentMessage(d, n);
  };
  for (const char* format : {"json", "csv", "influx"}) {
    const ConsoleRun watch = run({"watch", "--count", "5", "--format", format});
    ASSERT_EQ(watch.code, kDone) << watch.err;
    const std::vector<std::string> lines = Lines(watch.out);
    ASSERT_EQ(lines.size(), std::string(format) == "csv" ? 6u : 5u) << format << "\n" << watch.out;
    if (std::string(format) == "json") {
      for (const std::string& line : lines) {
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object().value("unix_ms").toInteger(),
                  1797000000000);
      }
    }
    if (std::string(format) == "influx") {
      EXPECT_NE(lines[0].find(" 1797000000000000000"), std::string::npos) << lines[0];
    }
  }
  const ConsoleRun record = run({"record", "-", "--count", "7", "--columns", "date,time,no"});
  EXPECT_EQ(record.code, kDone) << record.err;
  const std::vector<std::string> records = Lines(file("stdout"));
  ASSERT_EQ(records.size(), 8u);
  // The server's 1797000000000 ms, as this PC's local clock reads it.
  const record::ClockReading at = clock::LocalClockAt(1797000000000);
  const std::string date = std::to_string(at.day) + "-" + std::to_string(at.month) + "-" + std::to_string(at.year);
  for (std::size_t i = 1; i < records.size(); ++i) EXPECT_EQ(records[i].rfind(date + ";", 0), 0u) << records[i];
}

// A --signal asked for is not the served instrument's: said, not ignored.
TEST_F(SharedInstrument, ASignalAskedForThatTheServerDoesNotUseIsSaid) {
  const ConsoleRun get = run({"--demo", "--signal", "tests", "get", "TensRange"});
  EXPECT_EQ(get.code, kDone) << get.err;
  EXPECT_NE(get.err.find("--signal is not used: another program serves the simulated instrument"), std::string::npos)
      << get.err;
}

// A program that takes the connection and never says what it serves is
// not used, and that is said: the devices are used instead.
TEST_F(SharedInstrument, AServerThatSaysNothingIsSaidAndNotUsed) {
  server.reset();
  std::string error;
  std::unique_ptr<share::LocalListener> mute = share::ListenLocal(serverAddress, 1024, &error);
  ASSERT_TRUE(mute) << error;
  std::vector<std::unique_ptr<share::LocalStream>> kept;
  mute->onConnection = [&](std::unique_ptr<share::LocalStream> s) { kept.push_back(std::move(s)); };
  const ConsoleRun get = run({"get", "TensRange"});
  EXPECT_EQ(get.code, kNoInstrument);
  EXPECT_NE(get.err.find("did not say what it serves within a second: using the devices"), std::string::npos)
      << get.err;
}

TEST_F(SharedInstrument, AnInstrumentGoneFromTheServerEndsAsOnTheDevice) {
  heldBus.unplug(heldDevice);
  ASSERT_TRUE(held->waitFor([&] { return !held->connected(); }, 5000));
  const ConsoleRun get = run({"get", "TensCoef"});
  EXPECT_EQ(get.code, kNoInstrument);
  EXPECT_EQ(get.err, "vestrix-cli: no VESTRIX instrument (see 'vestrix-cli list')\n");
  EXPECT_EQ(platformsMade, 0);
}

TEST_F(SharedInstrument, AServerThatEndsMidRunEndsTheRunWith3) {
  QTimer::singleShot(300, [this] { server.reset(); });
  const ConsoleRun watch = run({"watch", "--format", "json"});
  EXPECT_EQ(watch.code, kNoInstrument);
  // One line that says so, not also that the instrument may come back.
  EXPECT_EQ(watch.err, "vestrix-cli: the program serving the instrument has ended or let this one go\n");
  // What came before the end is whole and numbered without a gap.
  const std::vector<std::string> lines = Lines(watch.out);
  ASSERT_FALSE(lines.empty());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(lines[i])).object().value("seq").toInteger(),
              static_cast<qint64>(i));
  }
}

TEST_F(SharedInstrument, AServerThatEndsBeforeItsAnswerEndsTheCommandWith3) {
  endOnRequest = true;
  const ConsoleRun get = run({"get", "TensCoef"});
  EXPECT_EQ(get.code, kNoInstrument);
  EXPECT_EQ(get.err, "vestrix-cli: the program serving the instrument has ended or let this one go\n");
}

TEST_F(SharedInstrument, AnotherInstrumentNamedIsLookedForOnTheDevices) {
  const ConsoleRun other = run({"get", "TensCoef", "--device", "VX-OTHER"});
  EXPECT_EQ(other.code, kNoInstrument);
  EXPECT_EQ(platformsMade, 1);
  const ConsoleRun same = run({"get", "TensCoef", "--device", "VX-SERVED"});
  EXPECT_EQ(same.code, kDone) << same.err;
  EXPECT_EQ(platformsMade, 1);
}

TEST_F(SharedInstrument, ListShowsTheDevicesThemselves) {
  const ConsoleRun list = run({"list"});
  EXPECT_EQ(list.code, kNoInstrument);
  EXPECT_EQ(platformsMade, 1);
}

}  // namespace
}  // namespace vestrix::cli
