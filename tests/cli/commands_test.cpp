// Every command on the simulated bus, in this process: what it prints,
// what it sends, and how it ends.
#include "cli/command_context.h"
#include "cli/exit_code.h"
#include "console_fixture.h"
#include "protocol/codecs.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace vestrix::cli {
namespace {

using std::chrono::steady_clock;

// Reads the value the simulated instrument stores under the parameter's read code, past the CLI
// entirely. This lets a test check what actually reached the instrument, not what the command
// printed.
float Stored(ConsoleRunner& r, const char* name) {
  const std::uint8_t code = protocol::FindParameterByName(name)->readCode;
  return r.instrument->withModel([code](sim::InstrumentModel& m) { return m.storedFloat(code); });
}
// Returns the raw stored bytes, for parameters that are not floats. For example, ModbusAdr at 17
// comes back as {17} and TensUnit at N as {2}.
std::vector<std::uint8_t> StoredBytes(ConsoleRunner& r, const char* name) {
  const std::uint8_t code = protocol::FindParameterByName(name)->readCode;
  return r.instrument->withModel([code](sim::InstrumentModel& m) { return m.storedValue(code); });
}

// Answers reads, forgets writes.
class ForgetfulInstrument : public hid::sim::SimDeviceBehaviour {
 public:
  explicit ForgetfulInstrument(std::shared_ptr<sim::VestrixInstrument> inner) : inner_(std::move(inner)) {}
  // Byte 1 of a report is the command code. A report carrying any parameter's write code is
  // dropped, so a set is never stored, while reads still reach the inner instrument and answer
  // with the old value. The size check keeps index 1 in range.
  void onOutputReport(const hid::sim::Report& report, hid::sim::SimDevice& device) override {
    for (const protocol::Parameter& p : protocol::Parameters()) {
      if (report.size() > 1 && report[1] == p.writeCode()) return;
    }
    inner_->onOutputReport(report, device);
  }

 private:
  std::shared_ptr<sim::VestrixInstrument> inner_;
};

class Commands : public ConsoleFixture {};

TEST_F(Commands, ListMarksTheInstrumentWithItsNodeAndAccess) {
  // The mouse goes in at the front, so specs.back() is still the instrument. Only the instrument's
  // line is marked with "*", and only it shows its serial and port.
  specs.front().path = "sim:hidraw1";
  hid::sim::SimDeviceSpec mouse;
  mouse.path = "sim:hidraw0";
  mouse.productString = u"Optical Mouse";
  mouse.vendorId = 0x046D;
  mouse.productId = 0xC07E;
  specs.insert(specs.begin(), mouse);
  specs.back().serialNumber = u"VX-0042";
  specs.back().portPath = "3-1.2";
  const ConsoleRun r = run({"list"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"  sim:hidraw0  046D:C07E  read/write  Optical Mouse",
                                                    "* sim:hidraw1  1209:0001  read/write  VESTRIX  serial VX-0042  "
                                                    "port 3-1.2"}));
}

TEST_F(Commands, ListSaysWhenThereIsNoInstrumentOrNoAccess) {
  // A device without read/write access is still listed, marked "no access", and the run exits 4.
  // With no devices at all it exits 3 and prints two lines.
  specs.front().readWrite = false;
  ConsoleRun r = run({"list"});
  EXPECT_EQ(r.code, 4);
  EXPECT_NE(r.out.find("no access  VESTRIX"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find(AccessAdvice()), std::string::npos) << r.err;  // the udev rule, on Linux
  specs.clear();
  r = run({"list"});
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.err, "vestrix-cli: no HID devices\nvestrix-cli: no VESTRIX instrument\n");
}

// What needs the instrument ends with 3 without one, and 4 without access.
TEST_F(Commands, EveryCommandEndsWithoutTheInstrumentOrAccessAlike) {
  const std::vector<std::vector<std::string>> commands = {
      {"get", "all"}, {"set", "TensCoef", "2"}, {"watch", "--once"},      {"record", path("r.csv"), "--count", "1"},
      {"tare"},       {"reset-minmax"},         {"tests", "--count", "1"}};
  // The instrument's spec is kept so that each round can put it back after clearing the list.
  const hid::sim::SimDeviceSpec instrumentSpec = specs.front();
  for (const auto& command : commands) {
    specs = {};
    ConsoleRun r = run(command);
    EXPECT_EQ(r.code, 3) << command.front() << ": " << r.err;
    EXPECT_NE(r.err.find("no VESTRIX instrument"), std::string::npos) << r.err;
    specs = {instrumentSpec};
    specs.front().readWrite = false;
    r = run(command);
    EXPECT_EQ(r.code, 4) << command.front() << ": " << r.err;
    EXPECT_NE(r.err.find("no read/write access to sim:"), std::string::npos) << r.err;
    // The refusal is a single line on standard error.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Record must not create its file when it cannot reach the instrument.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("r.csv"))));
}

// An instrument that never answers: exit 5 after the second the program
// gives it, not a wait without end.
TEST_F(Commands, AReplyThatNeverComesEndsWith5) {
  // After makeSilent the instrument takes reports but never answers, so each command ends only
  // through the program's one-second wait.
  makeSilent();
  const std::vector<std::vector<std::string>> commands = {{"get", "TensCoef"},
                                                          {"set", "TensCoef", "2"},
                                                          {"set", "--from", path("none.json")},
                                                          {"watch", "--once"},
                                                          {"record", path("r.csv")},
                                                          {"tare"},
                                                          {"calibrate"},
                                                          {"tests"}};
  for (const auto& command : commands) {
    if (command.size() == 3 && command[1] == "--from") continue;  // an unreadable file is refused first
    const auto start = steady_clock::now();
    const ConsoleRun r = run(command);
    const auto took = steady_clock::now() - start;
    EXPECT_EQ(r.code, 5) << command.front() << ": " << r.err;
    EXPECT_NE(r.err.find("within one second"), std::string::npos) << r.err;
    // About a second; the bound only tells "ended" from "hangs".
    EXPECT_LT(took, std::chrono::seconds(8)) << command.front();
  }
}

TEST_F(Commands, GetReadsByNameWithoutRegardToCase) {
  // The name matches regardless of case. The plain output is the value alone (TensCoef's default
  // 1), while --json gives the canonical name, the entry's text and its value.
  ConsoleRun r = run({"get", "tenscoef"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
  r = run({"get", "TENSUNIT", "--json"});
  EXPECT_EQ(r.out, "{\"name\":\"TensUnit\",\"text\":\"N\",\"value\":2}\n");
  r = run({"get", "all"});
  EXPECT_EQ(r.code, 0);
  const std::vector<std::string> lines = Lines(r.out);
  // get all prints one line per parameter, with the name padded so values start at column 16.
  // "ModbusAdr" (9 characters) is followed by 7 spaces, "ModbusBr" (8) by 8.
  ASSERT_EQ(lines.size(), protocol::Parameters().size());
  EXPECT_EQ(lines.front(), "ModbusAdr       1");
  EXPECT_EQ(lines.back(), "ModbusBr        9600");
}

// A value beyond the range is refused, with the range, and nothing is
// sent; one within it is sent and read back.
TEST_F(Commands, SetRefusesWhatIsBeyondTheRangeAndReadsBack) {
  // TensRange takes 1 to 999999. A 0 is refused with kUsage (2), before anything is written.
  ConsoleRun r = run({"set", "TensRange", "0"});
  EXPECT_EQ(r.code, kUsage);
  EXPECT_EQ(r.err, "vestrix-cli: '0' is beyond the range of TensRange, 1 to 999999; nothing was sent\n");
  EXPECT_EQ(writesSent(), 0);
  r = run({"set", "TensRange", "999999"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "sent TensRange 999999\nreads back 999999\n");
  // TensRange is stored as 4 bytes and read back here as an unsigned 32-bit number.
  EXPECT_EQ(protocol::MessageView(StoredBytes(*this, "TensRange").data(), 4).uint32(0), 999999u);
  r = run({"set", "TensCoef", "-2.5"});
  EXPECT_EQ(r.out, "sent TensCoef -2.5\nreads back -2.5\n");
  EXPECT_EQ(Stored(*this, "TensCoef"), -2.5f);
  // "kg" matches the list entry "Kg" regardless of case, and both lines print the entry's own
  // spelling.
  r = run({"set", "TensUnit", "kg"});
  EXPECT_EQ(r.out, "sent TensUnit Kg\nreads back Kg\n");
  r = run({"set", "ModbusAdr", "17"});
  EXPECT_EQ(r.out, "sent ModbusAdr 17\nreads back 17\n");
  EXPECT_EQ(StoredBytes(*this, "ModbusAdr"), std::vector<std::uint8_t>{17});
}

TEST_F(Commands, AnInvalidValueOrNameSendsNothing) {
  const std::vector<std::vector<std::string>> commands = {
      {"set", "TensCoef", "abc"}, {"set", "TensCoef", "1,5"},
      {"set", "TensRange", "-5"}, {"set", "TensUnit", "stone"},
      {"set", "Warp", "1"},       {"get", "Warp"},
      {"set", "TensCoef"},        {"set", "--dry-run", "TensCoef", "1"}};
  for (const auto& command : commands) {
    const ConsoleRun r = run(command);
    EXPECT_EQ(r.code, 2) << command[1];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  // No HID platform was created for any of them, so each value is checked before the instrument is
  // looked for.
  EXPECT_EQ(platformsMade, 0);  // not even looked for
  // A refusal for an unknown name lists the parameters that do exist.
  EXPECT_NE(run({"get", "Warp"}).err.find("the parameters: ModbusAdr, SdRecording"), std::string::npos);
}

TEST_F(Commands, AValueReadBackOtherThanSentEndsWith1) {
  // The write is sent and dropped, so the read-back gives the old 1. That mismatch ends the run
  // with 1 and a line naming both values.
  specs.front().behaviour = std::make_shared<ForgetfulInstrument>(instrument);
  const ConsoleRun r = run({"set", "TensCoef", "3"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "sent TensCoef 3\nreads back 1\n");
  EXPECT_EQ(r.err, "vestrix-cli: TensCoef reads back 1, not 3\n");
}

// The instrument as a restore cut short meets it: after so many writes it
// answers nothing more (as if the program were killed there).
class SilentAfterWrites : public hid::sim::SimDeviceBehaviour {
 public:
  SilentAfterWrites(std::shared_ptr<sim::VestrixInstrument> inner, int writes)
      : inner_(std::move(inner)), left_(writes) {}
  void onOutputReport(const hid::sim::Report& report, hid::sim::SimDevice& device) override {
    // A write code has the high bit set (read 0x01 and write 0x81 in describe's output). left_ is
    // only decremented for writes, thanks to && short-circuiting, and it is compared before the
    // decrement. With writes = 1, the first write passes (1 becomes 0) and the second finds 0 and
    // latches silent_. From then on every report is dropped, including that second write.
    if (report.size() > 1 && (report[1] & 0x80) != 0 && left_-- <= 0) silent_ = true;
    if (!silent_) inner_->onOutputReport(report, device);
  }

 private:
  std::shared_ptr<sim::VestrixInstrument> inner_;
  int left_;
  bool silent_ = false;
};

// A restore cut short says each value only once it is read back, and the
// next restore says what the one before left undone.
TEST_F(Commands, AnInterruptedRestoreIsSaidByTheNext) {
  // The backup holds the defaults. The three sets after it make a restore write three values.
  ConsoleRun r = run({"get", "all", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::ofstream(path("instrument.json")) << r.out;
  for (const auto& [name, value] : {std::pair{"TensCoef", "3"}, {"TensOffset", "2"}, {"AdcCoef", "4"}}) {
    ASSERT_EQ(run({"set", name, value}).code, 0);
  }
  // One write is let through, so the first differing value is written and read back. The second
  // goes unanswered, and the run ends with kNoReply.
  specs.front().behaviour = std::make_shared<SilentAfterWrites>(instrument, 1);
  r = run({"set", "--from", path("instrument.json")});
  EXPECT_EQ(r.code, kNoReply) << r.err;
  // The first value written and read back; the second written, never read back.
  const std::vector<std::string> said = Lines(r.out);
  ASSERT_EQ(said.size(), 1u) << r.out;
  // Only AdcCoef was set to 4, so the one line printed is its restore from 4 to 1. The text starts
  // right after the name's colon.
  EXPECT_EQ(said[0].find(": 4 -> 1, reads back 1"), said[0].find(':')) << said[0];
  // Back to the plain instrument. The next restore reports, on standard error, what the
  // interrupted one had not read back, so this is remembered from one run to the next. It then
  // finishes with kDone.
  specs.front().behaviour = instrument;
  r = run({"set", "--from", path("instrument.json")});
  EXPECT_EQ(r.code, kDone) << r.err;
  EXPECT_NE(r.err.find("was interrupted: 2 of 3 values were never read back ("), std::string::npos) << r.err;
  // Over: nothing more to say next time.
  r = run({"set", "--from", path("instrument.json")});
  // A complete restore clears that record, so a third run says nothing on standard error.
  EXPECT_EQ(r.err, "");
}

TEST_F(Commands, ABackupRestoresOnlyWhatDiffers) {
  ConsoleRun r = run({"get", "all", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The backup carries a format tag and the path of the device it came from.
  const QJsonObject backup = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_EQ(backup["format"].toString(), "vestrix-configuration");
  EXPECT_EQ(backup["device"].toString().left(4), "sim:");
  std::ofstream(path("instrument.json")) << r.out;
  ASSERT_EQ(run({"set", "TensCoef", "3"}).code, 0);
  ASSERT_EQ(run({"set", "TensUnit", "Pound"}).code, 0);

  // --dry-run prints each value that would change, in the backup's list order, but writes nothing.
  // The instrument still holds 3.
  r = run({"set", "--from", path("instrument.json"), "--dry-run"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "TensCoef: 3 -> 1 (not sent: a dry run)\nTensUnit: Pound -> N (not sent: a dry run)\n"
            "2 values would change\n");
  EXPECT_EQ(writesSent(), 0);
  EXPECT_EQ(Stored(*this, "TensCoef"), 3.0f);

  r = run({"set", "--from", path("instrument.json")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "TensCoef: 3 -> 1, reads back 1\nTensUnit: Pound -> N, reads back N\n2 values changed, each read back\n");
  EXPECT_EQ(writesSent(), 2);
  EXPECT_EQ(Stored(*this, "TensCoef"), 1.0f);
  // N is stored as list value 2.
  EXPECT_EQ(StoredBytes(*this, "TensUnit"), std::vector<std::uint8_t>{2});

  // writesSent counts per run: it was 2 just above and is 0 here, since nothing differs.
  r = run({"set", "--from", path("instrument.json")});
  EXPECT_EQ(r.out, "the instrument holds the backup's values: nothing to change\n");
  EXPECT_EQ(writesSent(), 0);
}

// A backup from standard input (another instrument's, piped), restored in
// part: --only the parameters named, or --except them; what differs and
// is left out is said.
TEST_F(Commands, ABackupFromStandardInputRestoredInPart) {
  ConsoleRun r = run({"get", "all", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  // input becomes the standard input, which set reads when --from is "-".
  input = r.out;
  ASSERT_EQ(run({"set", "TensCoef", "3"}).code, 0);
  ASSERT_EQ(run({"set", "ModbusAdr", "7"}).code, 0);

  // --except matches regardless of case ("modbusadr"). A differing value that is left out is
  // reported as kept, with the backup's value beside it.
  r = run({"set", "--from", "-", "--except", "modbusadr"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "ModbusAdr: 7 kept (the backup has 1)\nTensCoef: 3 -> 1, reads back 1\n1 value changed, each read back\n");
  EXPECT_EQ(Stored(*this, "TensCoef"), 1.0f);

  ASSERT_EQ(run({"set", "TensCoef", "3"}).code, 0);
  // --only restores just the named parameters. The other differing values are reported as kept.
  r = run({"set", "--from", "-", "--only", "ModbusAdr", "--dry-run"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "ModbusAdr: 7 -> 1 (not sent: a dry run)\nTensCoef: 3 kept (the backup has 1)\n1 value would change\n");

  // The counter is reset so the refusals below can be shown to come before any platform is made.
  platformsMade = 0;
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"set", "--from", "-", "--only", "TensCoef", "--except", "ModbusAdr"},
        std::vector<std::string>{"set", "--from", "-", "--only", "Colour"},
        std::vector<std::string>{"set", "TensCoef", "2", "--only", "TensCoef"}}) {
    EXPECT_EQ(run(wrong).code, 2) << wrong[3];
  }
  // A JSON error in piped input names "the standard input" in place of a file path.
  input = "{]";
  r = run({"set", "--from", "-"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("the standard input: "), std::string::npos) << r.err;
  // 2 MiB of spaces is refused as too large, not parsed as empty JSON.
  input = std::string(2 * 1024 * 1024, ' ');
  r = run({"set", "--from", "-"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("too large"), std::string::npos) << r.err;
  EXPECT_EQ(platformsMade, 0);
}

// What each parameter takes, without an instrument: as text a line each,
// as JSON a document a script can read the entries' values from.
TEST_F(Commands, DescribeTellsWhatEachParameterTakes) {
  ConsoleRun r = run({"describe"});
  EXPECT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), protocol::Parameters().size());
  // Text output gives the range, the default, and both codes. Write 0x81 is read 0x01 with the
  // high bit set.
  EXPECT_EQ(lines.front(), "ModbusAdr       one of: 1 to 247; default 1; read 0x01, write 0x81");
  // What a value is measured in: a unit, or the one another parameter sets.
  EXPECT_EQ(Lines(run({"describe", "TensConst"}).out).at(0),
            "TensConst       a number, 0.0001 to 9.9999; in mV/V; default 2; read 0x1F, write 0x9F");
  EXPECT_EQ(Lines(run({"describe", "Pk2On"}).out).at(0),
            "Pk2On           a number, -10000 to 1000; in the unit of the input Pk2Source chooses; default 7; read "
            "0x37, write 0xB7");
  // In JSON, "unit" is a string for a fixed unit, an object naming the parameter that sets it, or
  // null for none (TensCoef).
  for (const auto& [name, unit] : {std::pair<const char*, QJsonValue>{"TensConst", "mV/V"},
                                   {"TensRange", QJsonObject{{"of", "TensUnit"}}},
                                   {"TensCoef", QJsonValue()}}) {
    const QJsonObject d = QJsonDocument::fromJson(QByteArray::fromStdString(run({"describe", name, "--json"}).out))
                              .object()["parameters"]
                              .toArray()
                              .at(0)
                              .toObject();
    EXPECT_EQ(d["unit"], unit) << name;
  }
  r = run({"describe", "tensunit", "--json"});
  EXPECT_EQ(r.code, 0) << r.err;
  const QJsonObject document = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_EQ(document["schema"].toInt(), 1);
  const QJsonObject unit = document["parameters"].toArray().at(0).toObject();
  EXPECT_EQ(unit["name"].toString(), "TensUnit");
  EXPECT_EQ(unit["kind"].toString(), "list");
  const QJsonArray entries = unit["entries"].toArray();
  // TensUnit has 5 entries. Entry 2 is N with value 2, which is also the default.
  ASSERT_EQ(entries.size(), 5);
  EXPECT_EQ(entries.at(2).toObject()["text"].toString(), "N");
  EXPECT_EQ(entries.at(2).toObject()["value"].toInt(), 2);
  EXPECT_EQ(unit["default"].toInt(), 2);
  // What describe says a value is written by, set takes.
  ASSERT_EQ(run({"set", "TensUnit", "3"}).code, 0);
  EXPECT_EQ(run({"get", "TensUnit"}).out, "KN\n");
  r = run({"describe", "TensRange", "--json"});
  // QJsonDocument can be indexed directly, so ["parameters"][0] reaches the first entry without
  // going through object().
  const QJsonObject range = QJsonDocument::fromJson(QByteArray::fromStdString(r.out))["parameters"][0].toObject();
  EXPECT_EQ(range["kind"].toString(), "whole number");
  EXPECT_EQ(range["upper"].toDouble(), 999999);
  platformsMade = 0;
  // An unknown name is refused, describe with no name lists everything, and neither made a
  // platform.
  EXPECT_EQ(run({"describe", "Colour"}).code, 2);
  EXPECT_EQ(run({"describe"}).code, 0);
  EXPECT_EQ(platformsMade, 0);
}

TEST_F(Commands, ABrokenBackupSendsNothing) {
  ConsoleRun r = run({"get", "all", "--json"});
  const std::string good = r.out;
  std::string newer = good;
  // The replaced lengths are those of the found text: "\"version\": 1" is 12 characters and
  // "\"value\": 1000" is 13. Version 7 stands for a file written by a newer program.
  newer.replace(newer.find("\"version\": 1"), 12, "\"version\": 7");
  std::string outOfRange = good;
  // The first value of 1000 in the backup is TensRange's, as the expected message shows. 1000000
  // is above its upper bound of 999999.
  outOfRange.replace(outOfRange.find("\"value\": 1000"), 13, "\"value\": 1000000");
  const std::vector<std::pair<std::string, std::string>> files = {
      {good.substr(0, good.size() / 2), "not a complete JSON"},
      {"{]", "not a complete JSON"},
      {newer, "newer program"},
      {outOfRange, "TensRange"}};
  platformsMade = 0;
  for (const auto& [text, says] : files) {
    std::ofstream(path("broken.json"), std::ios::trunc) << text;
    r = run({"set", "--from", path("broken.json")});
    EXPECT_EQ(r.code, 2) << says;
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    // Every broken file is refused whole: the error says nothing was sent.
    EXPECT_NE(r.err.find("nothing was sent"), std::string::npos) << r.err;
  }
  // A directory given as the backup is refused with 2.
  r = run({"set", "--from", dir.path().toStdString()});
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_EQ(platformsMade, 0);
}

TEST_F(Commands, ActionsAreAcknowledged) {
  // Each action is sent as its own code in byte 1 of a report.
  const std::vector<std::pair<std::string, std::uint8_t>> actions = {{"tare", protocol::kTaring},
                                                                     {"calibrate", protocol::kInputCalibration},
                                                                     {"reset-minmax", protocol::kResetMinMax}};
  for (const auto& [name, code] : actions) {
    const ConsoleRun r = run({name});
    EXPECT_EQ(r.code, 0) << name << ": " << r.err;
    bool sent = false;
    // plugged.front() is the instrument's simulated device, which records every output report. The
    // action passes if any report carries its code.
    for (const hid::sim::Report& report : plugged.front()->outputReports()) sent = sent || report[1] == code;
    EXPECT_TRUE(sent) << name;
  }
}

TEST_F(Commands, WatchPrintsEachFormatOneLineAMeasurement) {
  // makeScripted gives fixed measurements with a fixed date and time. The device path set here
  // shows up in the influx device tag.
  makeScripted();
  specs.front().path = "sim:hidraw4";
  ConsoleRun r = run({"watch", "--once"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "10-12-2026 9:15:0  tens 12.5000 N  enc 0.0000  adc 10.0000  min 12.5000  max 12.5000  out1 LOW  out2 HIGH\n");
  makeScripted();  // from the first measurement again
  r = run({"watch", "--count", "3", "--format", "csv"});
  // The default CSV column is Enkoder, rising by 3 a measurement. Watch ends its lines with LF,
  // while record uses CRLF.
  EXPECT_EQ(r.out,
            "Date;Time;No.;Enkoder;\n10-12-2026;8:30:5:7;0;0.00;\n10-12-2026;8:30:5:7;1;3.00;\n"
            "10-12-2026;8:30:5:7;2;6.00;\n");
  r = run({"watch", "--count", "2", "--format", "json"});
  for (const std::string& line : Lines(r.out)) {
    EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(line)).isObject()) << line;
  }
  EXPECT_EQ(Lines(r.out).size(), 2u);
  makeScripted();
  // Influx line protocol: device and unit as tags, readings as float fields, out1 and out2 as
  // integer fields with an "i" suffix. The trailing space leads into the timestamp.
  r = run({"watch", "--count", "2", "--format", "influx"});
  const std::vector<std::string> points = Lines(r.out);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(
      points[0].rfind("vestrix,device=sim:hidraw4,unit=N tens=12.5,enc=0,adc=10,min=12.5,max=12.5,out1=0i,out2=1i ", 0),
      0u)
      << points[0];
  // An unknown format and a count of 0 are refused.
  EXPECT_EQ(run({"watch", "--format", "xml"}).code, 2);
  EXPECT_EQ(run({"watch", "--count", "0"}).code, 2);
}

TEST_F(Commands, RecordWritesTheWindowsFileAndAppends) {
  makeScripted();
  ConsoleRun r = run({"record", path("r.csv"), "--count", "3", "--columns", "date,time,no,tens"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;  // no progress line when standard error is no terminal
  const std::string first =
      "Date;Time;No.;Tensometr;\r\n10-12-2026;8:30:5:7;0;12.50;\r\n10-12-2026;8:30:5:7;1;12.75;\r\n"
      "10-12-2026;8:30:5:7;2;13.00;\r\n";
  EXPECT_EQ(file("r.csv"), first);
  // The user's decimal separator is now a comma. Recording again to the same file appends a new
  // header for the new columns, and the values use that comma.
  separator = QLatin1Char(',');
  r = run({"record", path("r.csv"), "--count", "2", "--columns", "tens,no"});
  EXPECT_EQ(file("r.csv"), first + "No.;Tensometr;\r\n0;13,25;\r\n1;13,50;\r\n");
}

// --decimal overrides the user's separator for the lines meant for people
// and spreadsheets; JSON keeps its point.
TEST_F(Commands, TheDecimalSeparatorAsAsked) {
  makeScripted();
  ConsoleRun r = run({"watch", "--count", "2", "--format", "csv", "--decimal", "comma"});
  EXPECT_EQ(r.code, 0) << r.err;
  // --decimal comma wins over the user's point.
  EXPECT_EQ(r.out, "Date;Time;No.;Enkoder;\n10-12-2026;8:30:5:7;0;0,00;\n10-12-2026;8:30:5:7;1;3,00;\n");
  separator = QLatin1Char(',');
  makeScripted();
  // --decimal works before the command as well, and "point" overrides the comma set above.
  r = run({"--decimal", "point", "watch", "--once"});
  EXPECT_NE(r.out.find("tens 12.5000 N"), std::string::npos) << r.out;
  // "dot" is not accepted as a separator name.
  EXPECT_EQ(run({"watch", "--decimal", "dot"}).code, 2);
}

// Thinned for a database: every Nth measurement, or at most so many a
// second (each measurement read here 20 ms after the one before).
TEST_F(Commands, WatchThinsItsOutput) {
  makeScripted();
  ConsoleRun r = run({"watch", "--count", "3", "--every", "4", "--format", "csv"});
  EXPECT_EQ(r.code, 0) << r.err;
  // Enkoder rises by 3 a measurement, so 0, 12 and 24 are measurements 0, 4 and 8: every fourth
  // one, counting from the first.
  EXPECT_EQ(r.out,
            "Date;Time;No.;Enkoder;\n10-12-2026;8:30:5:7;0;0.00;\n10-12-2026;8:30:5:7;1;12.00;\n"
            "10-12-2026;8:30:5:7;2;24.00;\n");
  makeScripted();
  std::int64_t now = 0;
  // The clock moves on 20 ms at each call. Rate 20 leaves at least 50 ms between lines, and 0, 9
  // and 18 are every third measurement.
  monotonic = [&now] { return now += 20; };
  r = run({"watch", "--count", "3", "--rate", "20", "--format", "csv"});  // a line at least 50 ms apart
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "Date;Time;No.;Enkoder;\n10-12-2026;8:30:5:7;0;0.00;\n10-12-2026;8:30:5:7;1;9.00;\n"
            "10-12-2026;8:30:5:7;2;18.00;\n");
  // Zero, a negative number and a non-number are each refused for all three options.
  for (const char* bad : {"0", "-1", "fast"}) {
    EXPECT_EQ(run({"watch", "--rate", bad}).code, 2) << bad;
    EXPECT_EQ(run({"watch", "--every", bad}).code, 2) << bad;
    EXPECT_EQ(run({"watch", "--timeout", bad}).code, 2) << bad;
  }
}

// An instrument that falls silent ends a watch with a timeout: exit 5 and
// a line, what came before it printed.
TEST_F(Commands, WatchTimesOutWhenTheMeasurementsStop) {
  // The scripted instrument stops after three measurements, and the 0.3 s timeout ends the watch.
  makeScripted()->silentAfter = 3;
  const ConsoleRun r = run({"watch", "--timeout", "0.3", "--format", "csv"});
  EXPECT_EQ(r.code, 5) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 4u) << r.out;  // the header and three measurements
  EXPECT_NE(r.err.find("no measurement from the instrument for 0.3 s"), std::string::npos) << r.err;
}

TEST_F(Commands, RecordToStandardOutputEveryNthMeasurement) {
  makeScripted();
  // "-" writes to standard output, which the fixture keeps as "stdout", with CRLF line ends.
  // Enkoder 6 and 15 are the third and sixth measurements (3 × 2 and 3 × 5).
  const ConsoleRun r = run({"record", "-", "--count", "2", "--every", "3", "--columns", "no,enc"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(file("stdout"), "No.;Enkoder;\r\n0;6.00;\r\n1;15.00;\r\n");
}

TEST_F(Commands, RecordRefusesWhatItCannotDo) {
  // Refused in order: an unknown column, a repeated column, an empty list, --every 0, a negative
  // duration, and a non-number duration.
  const std::vector<std::vector<std::string>> commands = {{"record", path("r.csv"), "--columns", "date,colour"},
                                                          {"record", path("r.csv"), "--columns", "date,date"},
                                                          {"record", path("r.csv"), "--columns", ""},
                                                          {"record", path("r.csv"), "--every", "0"},
                                                          {"record", path("r.csv"), "--duration", "-1"},
                                                          {"record", path("r.csv"), "--duration", "soon"}};
  for (const auto& command : commands) EXPECT_EQ(run(command).code, 2) << command[2] << " " << command[3];
  EXPECT_EQ(platformsMade, 0);
  // A directory as the output is refused with a "cannot write" line.
  const ConsoleRun r = run({"record", dir.path().toStdString(), "--count", "1"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("cannot write " + dir.path().toStdString()), std::string::npos) << r.err;
}

TEST_F(Commands, RecordForAGivenTime) {
  const ConsoleRun r = run({"record", path("r.csv"), "--duration", "0.3"});
  EXPECT_EQ(r.code, 0) << r.err;
  // A header and at least one measurement line within 0.3 s.
  EXPECT_GE(Lines(file("r.csv")).size(), 2u);
}

TEST_F(Commands, DevicePicksOneOfSeveralInstruments) {
  specs.front().path = "sim:hidraw1";
  const std::shared_ptr<sim::VestrixInstrument> second = addInstrument("sim:hidraw2");
  // --device may come before the command. Only the second instrument takes the 4, and the first
  // keeps its default 1.
  ConsoleRun r = run({"--device", "sim:hidraw2", "set", "TensCoef", "4"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(second->withModel([](sim::InstrumentModel& m) { return m.storedFloat(34); }), 4.0f);
  EXPECT_EQ(Stored(*this, "TensCoef"), 1.0f);
  // --device also chooses which of the listed instruments gets the "*".
  r = run({"list", "--device", "sim:hidraw1"});
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"* sim:hidraw1  1209:0001  read/write  VESTRIX",
                                                    "  sim:hidraw2  1209:0001  read/write  VESTRIX"}));
  // A path matching no instrument exits 3 and points to list.
  r = run({"get", "TensCoef", "--device", "sim:hidraw9"});
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.err, "vestrix-cli: no VESTRIX instrument at sim:hidraw9 (see 'vestrix-cli list')\n");
}

class TestsCommand : public Commands {
 protected:
  // The pull tests without noise, their time going on by 50 ms a
  // measurement whatever the machine's pace: each peak is measured.
  void fastTests() {
    model([](sim::InstrumentModel& m) {
      m.setSignal(sim::Signal::Tests);
      m.setNoise(0);
      // Each call moves the signal's time on by 0.05 s, so the peaks come out as 612, 655 and 590
      // however fast the machine is.
      m.setSignalTime([n = 0]() mutable { return 0.05 * n++; });
      return 0;
    });
  }
};

TEST_F(TestsCommand, JudgesEachPeakAndTheBatch) {
  fastTests();
  const ConsoleRun r = run({"tests", "--count", "3", "--lower", "600", "--upper", "700"});
  EXPECT_EQ(r.code, 1) << r.err;  // the third peak, 590, is below the limits
  const std::vector<std::string> lines = Lines(r.out);
  // The lines are the header, three tests, the batch header and the batch line.
  ASSERT_EQ(lines.size(), 6u) << r.out;
  // The simulated instrument measures in newtons.
  EXPECT_EQ(
      lines[0].rfind(
          "No.;Date;Time;Start (ISO 8601);Duration [s];Peak [N];Peak at [s];Least load [N];Mean [N];Std. dev. [N];"
          "Samples;Skipped;End;Break drop [%];Verdict;Missed polls;",
          0),
      0u)
      << lines[0];
  const std::vector<std::pair<std::string, std::string>> tests = {{"612.", "PASS"}, {"655.", "PASS"}, {"590.", "FAIL"}};
  for (std::size_t i = 0; i < tests.size(); ++i) {
    // Each peak is found as the start of its field, followed by its decimals.
    EXPECT_NE(lines[i + 1].find(";" + tests[i].first), std::string::npos) << lines[i + 1];
    // The verdict, then the missed polls: none, 50 ms apart on a 15 ms poll
    // would be three each, so the count follows the arrivals, not the signal.
    EXPECT_NE(lines[i + 1].find(";" + tests[i].second + ";"), std::string::npos) << lines[i + 1];
  }
  EXPECT_EQ(
      lines[4],
      "Tests;Passed;Failed;Interrupted;Mean peak [N];Std. dev. of peaks [N];Lowest peak [N];Highest peak [N];Cp;Cpk;");
  // The batch line reads 3 tests, 2 passed, 1 failed, 0 interrupted.
  EXPECT_EQ(lines[5].rfind("3;2;1;0;", 0), 0u) << lines[5];
}

// A method's unit: the instrument's newtons read, judged and written in
// kilonewtons, the method's levels and limits in them too; the same with
// the window's rules typed in kN.
TEST_F(TestsCommand, InTheMethodsUnit) {
  fastTests();
  // In kN the limits are 0.6 to 0.65. The peaks 612, 655 and 590 N become 0.612 (PASS), 0.655
  // (FAIL) and 0.590 (FAIL).
  std::ofstream(path("kn.json"))
      << R"({"format":"vestrix-methods","version":1,"methods":[{"name":"kN","direction":"tension",)"
      << R"("start":0.01,"end":0.005,"lower":0.6,"upper":0.65,"unit":"kN"}]})";
  const ConsoleRun r = run({"tests", "--count", "3", "--method-file", path("kn.json")});
  EXPECT_EQ(r.code, 1) << r.err;  // 0.655 kN is above 0.65
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 6u) << r.out;
  EXPECT_NE(lines[0].find(";Peak [kN];"), std::string::npos) << lines[0];
  const std::vector<std::pair<std::string, std::string>> tests = {
      {";0.6120;", "PASS"}, {";0.6550;", "FAIL"}, {";0.5900;", "FAIL"}};
  for (std::size_t i = 0; i < tests.size(); ++i) {
    EXPECT_NE(lines[i + 1].find(tests[i].first), std::string::npos) << lines[i + 1];
    EXPECT_NE(lines[i + 1].find(";" + tests[i].second + ";"), std::string::npos) << lines[i + 1];
  }
  // The window's rules typed in kN (its unit list at kN): read in kN too.
  std::ofstream(path("config.ini")) << "[Options]\r\nCaptureStart=0.01\r\nCaptureEnd=0.005\r\nCaptureLower=0.6\r\n"
                                       "CaptureUpper=0.65\r\nCaptureUnit=2\r\n";
  const ConsoleRun window = run({"tests", "--count", "3"});
  const std::vector<std::string> again = Lines(window.out);
  ASSERT_EQ(again.size(), 6u) << window.out;
  // The same header means the settings file's unit gave kN as the method did.
  EXPECT_EQ(again[0], lines[0]);
  for (std::size_t i = 1; i <= 3; ++i) {
    std::vector<std::string> fields;
    std::istringstream in(again[i]);
    for (std::string f; std::getline(in, f, ';');) fields.push_back(f);
    // Field 5 is the peak and field 14 the verdict, counted from "No." in the header. The verdict
    // is checked against the limits, not against fixed values.
    ASSERT_GE(fields.size(), 15u) << again[i];
    const double peak = std::stod(fields[5]);
    EXPECT_LT(peak, 1.0) << again[i];
    EXPECT_EQ(fields[14], peak >= 0.6 && peak <= 0.65 ? "PASS" : "FAIL") << again[i];
  }
}

// A test under way when the run ends is shown as interrupted, not judged:
// a run that judged nothing is no pass (8, said on standard error).
TEST_F(TestsCommand, AnInterruptedTestIsNotJudged) {
  model([](sim::InstrumentModel& m) {
    m.setSignal(sim::Signal::Tests);
    m.setNoise(0);
    // At rest once, then stuck in the middle of the first ramp (about 211).
    m.setSignalTime([n = 0]() mutable { return n++ == 0 ? 0.0 : 3.0; });
    return 0;
  });
  // With the signal stuck at about 211, the test starts but never ends before the 0.3 s run does.
  const ConsoleRun r = run({"tests", "--duration", "0.3", "--upper", "100"});
  EXPECT_EQ(r.code, 8) << r.err;
  EXPECT_EQ(r.err, "vestrix-cli: no test was judged: every test was interrupted\n");
  const std::vector<std::string> lines = Lines(r.out);
  // The lines are the header, one interrupted test, the batch header, and a batch line of 1 test
  // and 1 interrupted, with empty statistics.
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_NE(lines[1].find(";interrupted;;;"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[3], "1;0;0;1;;;;;;;");
}

TEST_F(TestsCommand, TakesTheRulesOfTheWindowsSettingsFile) {
  fastTests();
  // CaptureLower, CaptureUpper and CaptureStart stand in for --lower, --upper and --start, so 612
  // passes.
  std::ofstream(path("config.ini")) << "[Options]\r\nCaptureLower=600\r\nCaptureUpper=700\r\nCaptureStart=20\r\n";
  ConsoleRun r = run({"tests", "--count", "1"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(Lines(r.out).at(1).find("PASS"), std::string::npos) << r.out;
  // An option overrides its key.
  r = run({"tests", "--count", "1", "--upper", "610"});
  // --upper 610 wins over the file's 700, so 612 fails and the run exits 1.
  EXPECT_EQ(r.code, 1) << r.err;
}

// A push rig's tests: the window's direction from its settings file, or
// the option, with the levels and limits below zero.
TEST_F(TestsCommand, CompressionFromTheSettingsFileOrTheOption) {
  fastTests();
  std::ofstream(path("config.ini")) << "[Options]\r\nCaptureDirection=1\r\nCaptureStart=-10\r\nCaptureEnd=-5\r\n";
  // The demo pulls: no push among its tests, and nothing judged.
  ConsoleRun r = run({"tests", "--duration", "1"});
  EXPECT_EQ(r.code, 8) << r.err;
  EXPECT_EQ(r.err, "vestrix-cli: no test was judged: no test was captured\n");
  EXPECT_EQ(Lines(r.out).size(), 3u) << r.out;  // the header and the batch's two lines
  // --direction tension with positive levels overrides the file, and one test is captured and
  // passes.
  r = run({"tests", "--count", "1", "--direction", "tension", "--start", "10", "--end", "5"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 4u) << r.out;
}

// Times a script can rely on: ISO 8601 with the zone's offset, or UTC with
// --utc, in the tests' lines, the backups and the JSON lines alike.
TEST_F(TestsCommand, TimesInIsoWithTheOffsetOrInUtc) {
  fastTests();
  // The fixture's clock is set to a fixed instant, 2026-12-10T10:53:20 UTC, as the backup's
  // expected time shows.
  unixMs = 1796900000000;
  ConsoleRun r = run({"tests", "--count", "1", "--utc"});
  ASSERT_EQ(r.code, 0) << r.err;
  // With --utc the start time ends in Z.
  EXPECT_NE(Lines(r.out).at(1).find("Z;"), std::string::npos) << r.out;
  r = run({"get", "all", "--json", "--utc"});
  const QJsonObject backup = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_TRUE(backup["time"].toString().startsWith("2026-12-10T10:53:20")) << backup["time"].toString().toStdString();
  EXPECT_TRUE(backup["time"].toString().endsWith("Z"));
  r = run({"watch", "--count", "2", "--format", "json"});
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(lines[i])).object();
    // seq counts the JSON lines from 0.
    EXPECT_EQ(o["seq"].toInteger(), static_cast<qint64>(i));
    EXPECT_EQ(o["device"].toString().left(4), "sim:");
    // The instant it names is the one of unix_ms, whatever the zone.
    EXPECT_EQ(QDateTime::fromString(o["time"].toString(), Qt::ISODateWithMs).toMSecsSinceEpoch(),
              o["unix_ms"].toInteger());
  }
}

TEST_F(TestsCommand, RefusesInvalidRules) {
  // Each invalid option is refused with 2.
  EXPECT_EQ(run({"tests", "--break", "150"}).code, 2);
  EXPECT_EQ(run({"tests", "--lower", "700", "--upper", "600"}).code, 2);
  EXPECT_EQ(run({"tests", "--before", "-1"}).code, 2);
  EXPECT_EQ(run({"tests", "--longest", "1e16"}).code, 2);
  EXPECT_EQ(run({"tests", "--after", "3601"}).code, 2);
  // For tension, --end above --start is refused.
  EXPECT_EQ(run({"tests", "--start", "10", "--end", "20"}).code, 2);
  // Compression's levels the other way up; a direction that is neither.
  EXPECT_EQ(run({"tests", "--direction", "compression", "--start", "10", "--end", "5"}).code, 2);
  const ConsoleRun sideways = run({"tests", "--direction", "sideways"});
  EXPECT_EQ(sideways.code, 2);
  EXPECT_NE(sideways.err.find("--direction is 'tension' or 'compression'"), std::string::npos) << sideways.err;
  // A bad value in the settings file is reported under the option it stands for. Every refusal
  // here came before a platform was made.
  std::ofstream(path("config.ini")) << "[Options]\r\nCaptureStart=abc\r\n";
  const ConsoleRun r = run({"tests"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("invalid rule for --start"), std::string::npos) << r.err;
  EXPECT_EQ(platformsMade, 0);
}

TEST_F(Commands, DemoUsesTheSimulatedInstrument) {
  // --demo answers from a built-in simulated instrument (TensRange 1000) without making a
  // platform.
  const ConsoleRun r = run({"--demo", "get", "TensRange"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "1000\n");
  EXPECT_EQ(platformsMade, 0);
  // Both are refused: --signal sine after --demo with list, and --signal without --demo.
  EXPECT_EQ(run({"--demo", "--signal", "sine", "list"}).code, 2);
  EXPECT_EQ(run({"--signal", "tests", "list"}).code, 2);
}

}  // namespace
}  // namespace vestrix::cli
