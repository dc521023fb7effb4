// The server of the instrument over the system's local connections (sockets,
// named pipes): three clients, one of which never reads; what clients send
// reaches the holder; one server listens at an address.
#include "share/instrument_server.h"

#include "protocol/measurement_sample.h"
#include "protocol/message_codes.h"
#include "share/local_channel.h"
#include "share/share_protocol.h"

#include "support/qt_pump.h"
#include "support/served_reader.h"
#include "support/silent_client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vestrix::share {
namespace {

using testing::PumpUntil;

using Reader = testing::ServedReader;

class InstrumentServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    address = testing::LocalTestAddress(dir.path().toStdString());
    start(InstrumentServer::kClientQueueLimit);
  }
  void start(std::size_t queueLimit) {
    server.reset();
    std::string error;
    std::unique_ptr<LocalListener> listener = ListenLocal(address, queueLimit, &error);
    ASSERT_TRUE(listener) << error;
    server = std::make_unique<InstrumentServer>(
        std::move(listener),
        InstrumentServer::Holder{[this](const std::uint8_t* m, std::size_t n) { sent.emplace_back(m, m + n); },
                                 [] {
                                   return InstrumentIdentity{"sim:hid0", "VX-0001", "1-1", "VESTRIX", "1.00"};
                                 },
                                 [this] { return connected; }, [] { return QStringLiteral("N"); },
                                 [this] { return unixMs += 15; }});
  }
  // One measurement of the instrument, its strain-gauge value k.
  void measure(int k) {
    protocol::MeasurementSample s;
    s.tensValue = static_cast<float>(k);
    const auto message = protocol::EncodeMeasurement(s);
    server->instrumentMessage(message.data(), message.size());
  }
  static std::vector<std::uint64_t> Seqs(const Reader& reader) { return reader.seqs(); }

  QTemporaryDir dir;
  std::string address;
  std::unique_ptr<InstrumentServer> server;
  std::vector<std::vector<std::uint8_t>> sent;
  bool connected = true;
  std::int64_t unixMs = 1797000000000;
};

TEST_F(InstrumentServerTest, AClientThatNeverReadsIsLetGoAndTheOthersGetEveryLine) {
  start(16 * 1024);
  Reader first(address), second(address);
  // The third asks for measurements and never reads again.
  testing::SilentClient silent(address);
  ASSERT_TRUE(silent.connected());
  for (Reader* r : {&first, &second}) r->stream->send(WatchRequest(true));
  ASSERT_TRUE(PumpUntil([&] { return server->watchers() == 3; }));

  const int total = 3000;
  const std::size_t hello = 1;
  for (int k = 0; k < total; ++k) {
    measure(k);
    // The readers keep up within a few lines (however slow the machine): only
    // the silent one falls behind, and the server never waits for it.
    if (k % 10 == 9) {
      const std::size_t behind = static_cast<std::size_t>(std::max(0, k + 1 - 20)) + hello;
      ASSERT_TRUE(PumpUntil([&] { return first.lines.size() >= behind && second.lines.size() >= behind; }, 30000))
          << "at " << k << ": " << first.lines.size() << (first.closed ? " (closed) " : " ") << second.lines.size()
          << (second.closed ? " (closed)" : "") << ", let go " << server->letGo();
    }
  }
  ASSERT_TRUE(
      PumpUntil([&] { return first.lines.size() == total + hello && second.lines.size() == total + hello; }, 30000))
      << first.lines.size() << " " << second.lines.size();
  ASSERT_EQ(Seqs(first).size(), static_cast<std::size_t>(total));
  ASSERT_EQ(Seqs(second).size(), static_cast<std::size_t>(total));
  EXPECT_EQ(server->letGo(), 1u);
  EXPECT_TRUE(PumpUntil([&] { return server->clients() == 2; }));
  for (const Reader* r : {&first, &second}) {
    const std::vector<std::uint64_t> seqs = Seqs(*r);
    const std::vector<QJsonObject> lines = r->of("measurement");
    // Numbered from the first measurement it watched, without a gap, each whole.
    for (std::size_t i = 0; i < seqs.size(); ++i) {
      ASSERT_EQ(seqs[i], seqs.front() + i);
      ASSERT_EQ(lines[i].value(QLatin1String("tens")).toInt(), static_cast<int>(i));
      ASSERT_EQ(lines[i].value(QLatin1String("unit")).toString(), QLatin1String("N"));
      ASSERT_EQ(lines[i].value(QLatin1String("device")).toString(), QLatin1String("sim:hid0"));
    }
    EXPECT_FALSE(r->closed);
  }
  // What the silent one holds ends in whole lines, then the end.
  const std::string got = silent.drain();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), '\n');
  EXPECT_LT(got.size(), 200u * 1024);
}

TEST_F(InstrumentServerTest, SaysWhoItServesAndPassesOnWhatClientsSend) {
  Reader client(address);
  ASSERT_TRUE(PumpUntil([&] { return !client.lines.empty(); }));
  const QJsonObject hello = client.of("hello").at(0);
  EXPECT_EQ(hello.value(QLatin1String("serial")).toString(), QLatin1String("VX-0001"));
  EXPECT_TRUE(hello.value(QLatin1String("connected")).toBool());

  const std::uint8_t write[] = {0x81, 0, 0, 0x20, 0x40};
  const std::uint8_t poll[] = {protocol::kReadMeasurement};
  client.stream->send(SendRequest(write, sizeof write));
  client.stream->send(SendRequest(poll, sizeof poll));  // the holder's poll's: not passed on
  client.stream->send("not json\n");
  ASSERT_TRUE(PumpUntil([&] { return !client.of("error").empty(); }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::vector<std::uint8_t>(write, write + sizeof write));

  // Replies reach every client; measurements only the ones watching.
  measure(1);
  const std::uint8_t reply[] = {0x01, 0, 0, 0x20, 0x40};
  server->instrumentMessage(reply, sizeof reply);
  ASSERT_TRUE(PumpUntil([&] { return !client.of("message").empty(); }));
  EXPECT_TRUE(client.of("measurement").empty());
  EXPECT_EQ(client.of("message").at(0).value(QLatin1String("message")).toString(), QLatin1String("0100002040"));

  // Nothing reaches an instrument that is not there.
  connected = false;
  server->connectionChanged();
  client.stream->send(SendRequest(write, sizeof write));
  ASSERT_TRUE(PumpUntil([&] { return !client.of("connection").empty(); }));
  client.stream->send("{}\n");
  ASSERT_TRUE(PumpUntil([&] { return client.of("error").size() == 2; }));
  EXPECT_EQ(sent.size(), 1u);
}

// Beyond the programs it serves at once, the next is told why and let go;
// one that closes is no news, one that stops reading is.
TEST_F(InstrumentServerTest, ClientsBeyondTheCapAreToldAndLetGo) {
  std::vector<std::string> notes;
  server->onNote = [&](const std::string& line) { notes.push_back(line); };
  std::vector<std::unique_ptr<Reader>> served;
  for (std::size_t i = 0; i < InstrumentServer::kMaxClients; ++i) {
    served.push_back(std::make_unique<Reader>(address));
    ASSERT_TRUE(PumpUntil([&] { return server->clients() == i + 1; }));
  }
  Reader refused(address);
  ASSERT_TRUE(PumpUntil([&] { return refused.closed; }));
  ASSERT_EQ(refused.lines.size(), 1u);
  EXPECT_NE(refused.lines[0].find("serves 64 programs already"), std::string::npos) << refused.lines[0];
  EXPECT_EQ(server->clients(), InstrumentServer::kMaxClients);
  served.front().reset();  // closes: a place again, and no note of it
  ASSERT_TRUE(PumpUntil([&] { return server->clients() == InstrumentServer::kMaxClients - 1; }));
  measure(1);
  Reader next(address);
  ASSERT_TRUE(PumpUntil([&] { return !next.lines.empty(); }));
  EXPECT_FALSE(next.closed);
  EXPECT_TRUE(notes.empty()) << notes.front();
}

TEST_F(InstrumentServerTest, ALineBeyondTheLimitEndsTheConnection) {
  Reader client(address);
  ASSERT_TRUE(PumpUntil([&] { return server->clients() == 1; }));
  client.stream->send(std::string(kMaxLine + 10, 'x'));
  EXPECT_TRUE(PumpUntil([&] { return client.closed && server->clients() == 0; }));
}

TEST_F(InstrumentServerTest, OneServerListensAtAnAddress) {
  std::string error;
  EXPECT_FALSE(ListenLocal(address, 1024, &error));
  EXPECT_NE(error.find("already"), std::string::npos) << error;
  // Free again once its server has gone.
  server.reset();
  EXPECT_TRUE(ListenLocal(address, 1024, &error)) << error;
}

}  // namespace
}  // namespace vestrix::share
