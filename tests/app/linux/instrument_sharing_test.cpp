// The window sharing its instrument with other programs, once the box is
// ticked: clients watch while the window polls on, one that never reads is
// let go, a command in another program reaches the instrument; off by
// default, and a place already served is said, not taken.
#include "app/program_settings_page.h"
#include "cli/console_fixture.h"
#include "cli/exit_code.h"
#include "i18n/translation_table.h"
#include "protocol/parameter_table.h"

#include "support/served_reader.h"
#include "support/silent_client.h"
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace vestrix::testing {
namespace {

class InstrumentSharing : public WindowFixture {
 protected:
  void startSharing(std::size_t queueLimit = share::InstrumentServer::kClientQueueLimit) {
    plugInstrument();
    start();
    ASSERT_TRUE(PumpUntil([&] { return connected(); }));
    window->ShareAddress = [this] { return address; };
    window->sharing().setQueueLimit(queueLimit);
    box()->click();
    ASSERT_TRUE(window->sharing().shared());
  }
  QCheckBox* box() const { return window->TabSheet5->shareInstrumentBox(); }

  QTemporaryDir dir;
  std::string address = dir.filePath("vestrix.sock").toStdString();
};

TEST_F(InstrumentSharing, IsOffUntilTicked) {
  plugInstrument();
  start();
  window->ShareAddress = [this] { return address; };
  EXPECT_FALSE(box()->isChecked());
  EXPECT_FALSE(window->sharing().shared());
  struct stat st {};
  EXPECT_NE(::lstat(address.c_str(), &st), 0);
}

TEST_F(InstrumentSharing, ClientsWatchWhileTheWindowPollsAndOneThatNeverReadsIsLetGo) {
  startSharing(64 * 1024);  // let go within seconds, not a minute
  ServedReader first(address), second(address);
  SilentClient silent(address);
  ASSERT_TRUE(silent.connected());
  for (ServedReader* r : {&first, &second}) r->stream->send(share::WatchRequest(true));
  share::InstrumentServer& server = *window->sharing().server();
  ASSERT_TRUE(PumpUntil([&] { return server.watchers() == 3; }));
  // Until the silent one is let go, and then a little more: the readers
  // have every measurement, numbered without a gap, whole.
  ASSERT_TRUE(PumpUntil([&] { return server.letGo() == 1; }, 60000));
  const std::size_t atLetGo = first.seqs().size();
  ASSERT_TRUE(PumpUntil([&] { return first.seqs().size() > atLetGo + 50 && second.seqs().size() > atLetGo + 50; }));
  for (const ServedReader* r : {&first, &second}) {
    EXPECT_TRUE(r->gapless());
    EXPECT_FALSE(r->closed);
    for (const QJsonObject& o : r->of("measurement")) ASSERT_TRUE(o.contains(QLatin1String("tens")));
  }
  // The window polled on all the while.
  EXPECT_TRUE(window->DataTimer->isActive());
  EXPECT_EQ(window->DataTimer->interval(), 15);
}

TEST_F(InstrumentSharing, AnotherProgramsCommandReachesTheInstrument) {
  startSharing();
  cli::ConsoleRunner client;
  client.specs.clear();
  client.serverAddress = address;
  const cli::ConsoleRun set = client.run({"set", "TensCoef", "3"});
  EXPECT_EQ(set.code, cli::kDone) << set.err;
  const std::uint8_t code = protocol::FindParameterByName("TensCoef")->readCode;
  EXPECT_EQ(instruments[0]->withModel([&](sim::InstrumentModel& m) { return m.storedFloat(code); }), 3.0f);
  const cli::ConsoleRun watch = client.run({"watch", "--count", "30", "--format", "json"});
  EXPECT_EQ(watch.code, cli::kDone) << watch.err;
  EXPECT_EQ(cli::Lines(watch.out).size(), 30u);
  EXPECT_EQ(client.platformsMade, 0);

  // Unticked, the socket goes: the next program goes to the devices.
  box()->click();
  EXPECT_FALSE(window->sharing().shared());
  struct stat st {};
  EXPECT_NE(::lstat(address.c_str(), &st), 0);
}

TEST_F(InstrumentSharing, APlaceAlreadyServedIsSaidInTheWindowsLanguage) {
  std::string error;
  std::unique_ptr<share::LocalListener> other = share::ListenLocal(address, 1024, &error);
  ASSERT_TRUE(other) << error;
  plugInstrument();
  start();
  window->ShareAddress = [this] { return address; };
  box()->click();
  EXPECT_FALSE(window->sharing().shared());
  // Said in the status bar, in the window's language, and tried again while ticked.
  EXPECT_TRUE(box()->isChecked());
  EXPECT_EQ(panel(0), message("TXT_SHARE_TAKEN"));
  EXPECT_EQ(box()->toolTip(), message("TXT_SHARE_TAKEN"));
  window->LangCombo1Change(i18n::kPolish - 1);
  EXPECT_EQ(box()->toolTip(), "Inny program już udostępnia przyrząd: kolejna próba co 5 s");
  // The other program ends: this one shares, and says so.
  window->shareRetryTimer()->setInterval(20);
  other.reset();
  ASSERT_TRUE(PumpUntil([&] { return window->sharing().shared(); }));
  EXPECT_EQ(panel(0), "Przyrząd jest udostępniony innym programom");
  EXPECT_FALSE(window->shareRetryTimer()->isActive());
}

}  // namespace
}  // namespace vestrix::testing
