// The Device configuration page on the real window, offscreen, against the
// simulated instrument: what it sends is checked on the bytes the
// instrument receives.
#include "config/ui/config_page.h"

#include "audit/audit_log.h"
#include "config/configuration_backup.h"
#include "config/parameter_text.h"
#include "config/ui/backup_transfer.h"
#include "measure/ui/display_page.h"
#include "protocol/codecs.h"
#include "protocol/message_codes.h"
#include "protocol/parameter_reply.h"
#include "simulated_instrument/instrument_model.h"
#include "ui/number_edit.h"

#include "support/qt_pump.h"
#include "support/window_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <variant>

namespace vestrix::config {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a five-byte message: the code, then the float in bytes 1 to 4 in the byte order
// PutFloat32 uses.
Bytes Float(std::uint8_t code, float v) {
  Bytes b(5, 0);
  b[0] = code;
  protocol::PutFloat32(b.data() + 1, v);
  return b;
}

// The same layout as Float, with an unsigned 32-bit integer in bytes 1 to 4.
Bytes Word(std::uint8_t code, std::uint32_t v) {
  Bytes b(5, 0);
  b[0] = code;
  protocol::PutUInt32(b.data() + 1, v);
  return b;
}

class ConfigPageTest : public testing::WindowFixture {
 protected:
  // Connected to a simulated instrument; polling off so that only the
  // page's commands reach it.
  void startConnected(QChar separator = QLatin1Char('.')) {
    instrument = plugInstrument();
    start();
    ASSERT_TRUE(connected());
    // The separator is set before settling, so the page's texts use it from the start.
    window->setDecimalSeparator(separator);
    window->DataTimer->stop();
    settle();
    // Cleared after the startup exchange has settled, so sent() sees only what the test itself
    // makes the page send.
    instrument->clearOutputReports();
  }
  // What the simulated instrument holds, every parameter in the table's order.
  std::vector<protocol::ParameterValue> instrumentValues() {
    std::vector<protocol::ParameterValue> values;
    for (const protocol::Parameter& p : protocol::Parameters()) {
      // Asks the model directly, so reading the instrument's values adds no output reports to the
      // simulated device.
      const auto reply = instruments.back()->withModel([&](sim::InstrumentModel& model) {
        const std::uint8_t request[5] = {p.readCode, 0, 0, 0, 0};
        return model.handle(request, sizeof request);
      });
      const auto value =
          reply ? protocol::DecodeReply(protocol::MessageView(reply->data(), reply->size())) : std::nullopt;
      // A parameter without an answer is a failure. A default value still takes its place, so the
      // vector stays aligned with the table's order.
      if (!value) ADD_FAILURE() << "no value of " << p.name;
      values.push_back(value.value_or(protocol::ParameterValue{&p}));
    }
    return values;
  }
  // A message as the instrument's 63-byte report carries it (zeros after it).
  void deliver(Bytes message) {
    // Pads the message to the report's full length, the way the instrument sends it.
    message.resize(63);
    // Hands the report straight to the window under report id 1, as if the active device had sent
    // it.
    window->HandleDeviceReport(*window->ActiveDevice(), 1, message.data(), 63);
  }

  // Finds the row by the control name PlaceOf gives its parameter. If none matches, it records a
  // failure and returns the first row so the test can go on.
  const ParameterRow& row(const char* control) const {
    for (const ParameterRow& r : window->TabSheet4->rows()) {
      if (std::strcmp(PlaceOf(*r.parameter).control, control) == 0) return r;
    }
    ADD_FAILURE() << "no row " << control;
    return window->TabSheet4->rows().front();
  }

  // The messages the instrument received (report id dropped), each cut to
  // the given length.
  std::vector<Bytes> sent(std::size_t length = 5) const {
    std::vector<Bytes> messages;
    for (const auto& report : instrument->outputReports()) {
      // Byte 0 of each report is the report id and is skipped. Each report must hold at least
      // length bytes after it.
      messages.emplace_back(report.begin() + 1, report.begin() + 1 + static_cast<long>(length));
    }
    return messages;
  }

  bool invalid(const char* control) const { return row(control).edit->invalid(); }
  QColor base(const char* control) const { return row(control).edit->palette().color(QPalette::Base); }

  std::shared_ptr<hid::sim::SimDevice> instrument;
};

// One typed text for a float box under one decimal separator. shown is the box's text after the
// write, which a sent value rewrites to four decimals.
struct FloatCase {
  const char* name;
  QChar separator;
  const char* control;
  const char* typed;
  std::optional<float> sent;  // nothing sent: invalid input
  const char* shown;          // the text afterwards
};

// Makes GoogleTest print the case by its name rather than its bytes.
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.name; }
// The number 1e-401, written out in digits: below the smallest double, with no exponent to show
// it.
const std::string kTinyDigits = "0." + std::string(400, '0') + "1";
// The number 1e399, as 10^400 times 10^-1: beyond the largest double, though its exponent is
// negative.
const std::string kHugeDigits = "1" + std::string(400, '0') + "e-1";

std::string CaseName(const ::testing::TestParamInfo<FloatCase>& info) { return info.param.name; }

class FloatWrite : public ConfigPageTest, public ::testing::WithParamInterface<FloatCase> {};

// Types the text, clicks the row's write button, and checks what was sent, whether the box turned
// red, and what the box shows afterwards.
TEST_P(FloatWrite, ValidatesClampsRewritesAndSends) {
  const FloatCase& c = GetParam();
  startConnected(c.separator);
  const ParameterRow& r = row(c.control);
  r.edit->setText(QString::fromUtf8(c.typed));
  r.writeButton->click();
  if (c.sent) {
    // Exactly one message is sent, carrying the write code and the clamped float.
    EXPECT_EQ(sent(), std::vector<Bytes>{Float(r.parameter->writeCode(), *c.sent)});
    EXPECT_FALSE(r.edit->invalid());
  } else {
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(r.edit->invalid());
    // A refused text leaves the box red, with its text unchanged.
    EXPECT_EQ(r.edit->palette().color(QPalette::Base), ui::NumberEdit::kInvalidColour);
  }
  EXPECT_EQ(r.edit->text(), QString::fromUtf8(c.shown));
}

// The two decimal separators the window can be set to.
const QChar kPoint = QLatin1Char('.');
const QChar kComma = QLatin1Char(',');

// Values beyond a bound are sent as that bound, not refused. BoxPk1On clamps 2000 to 1000 and
// -20000 to -10000, and BoxTensConst clamps 0 and 10 to 0.0001 and 9.9999. Even 1e39 and -1e400
// clamp. BoxAdcCoef sends the nearest float to 1.23456 but shows 1.2346. Under a comma, "12.5" and
// "1.000" are refused rather than read as other numbers. Blanks inside the text, a second
// separator, letters, inf, nan and hex are refused too.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatWrite,
    ::testing::Values(FloatCase{"offset_12_5", kPoint, "BoxTensOffset", "12.5", 12.5f, "12.5000"},
                      FloatCase{"offset_12_5_comma", kComma, "BoxTensOffset", "12,5", 12.5f, "12,5000"},
                      FloatCase{"point_in_comma_locale", kComma, "BoxTensOffset", "12.5", std::nullopt, "12.5"},
                      FloatCase{"pk1_on_above", kPoint, "BoxPk1On", "2000", 1000.0f, "1000.0000"},
                      FloatCase{"pk1_on_below", kPoint, "BoxPk1On", "-20000", -10000.0f, "-10000.0000"},
                      FloatCase{"const_zero", kPoint, "BoxTensConst", "0", 0.0001f, "0.0001"},
                      FloatCase{"const_ten", kPoint, "BoxTensConst", "10", 9.9999f, "9.9999"},
                      FloatCase{"const_ten_comma", kComma, "BoxTensConst", "10", 9.9999f, "9,9999"},
                      FloatCase{"sends_nearest_not_text", kPoint, "BoxAdcCoef", "1.23456", 1.23456f, "1.2346"},
                      FloatCase{"blanks_around", kPoint, "BoxEncOffset", "  -7.25 ", -7.25f, "-7.2500"},
                      FloatCase{"exponent", kPoint, "BoxTrigerStart", "1e3", 1000.0f, "1000.0000"},
                      FloatCase{"beyond_float32", kPoint, "BoxTrigerStart", "1e39", 10000.0f, "10000.0000"},
                      FloatCase{"beyond_double", kPoint, "BoxTrigerStop", "-1e400", -10000.0f, "-10000.0000"},
                      // Beyond the double range by their digits, not their exponent.
                      FloatCase{"below_double_without_exponent", kPoint, "BoxTrigerStart", kTinyDigits.c_str(), 0.0f,
                                "0.0000"},
                      FloatCase{"beyond_double_negative_exponent", kPoint, "BoxTrigerStart", kHugeDigits.c_str(),
                                10000.0f, "10000.0000"},
                      FloatCase{"empty", kPoint, "BoxTensCoef", "", std::nullopt, ""},
                      FloatCase{"blanks_only", kPoint, "BoxTensCoef", "   ", std::nullopt, "   "},
                      FloatCase{"letters", kPoint, "BoxTensCoef", "12abc", std::nullopt, "12abc"},
                      FloatCase{"two_separators", kPoint, "BoxTensCoef", "1.2.3", std::nullopt, "1.2.3"},
                      FloatCase{"inside_blank", kPoint, "BoxTensCoef", "1 2", std::nullopt, "1 2"},
                      FloatCase{"inf", kPoint, "BoxTensCoef", "inf", std::nullopt, "inf"},
                      FloatCase{"nan", kPoint, "BoxTensCoef", "nan", std::nullopt, "nan"},
                      FloatCase{"hex", kPoint, "BoxTensCoef", "0x10", std::nullopt, "0x10"},
                      FloatCase{"thousands", kComma, "BoxPk2On", "1.000", std::nullopt, "1.000"},
                      FloatCase{"other_digits", kPoint, "BoxPk2Off", "\xd9\xa3", std::nullopt, "\xd9\xa3"}),
    CaseName);

// typed is the box's text, message is the status message's id, and said is its English text after
// the caption, with the range filled in.
struct SaidCase {
  const char* typed;
  const char* message;  // what the status bar says
  const char* said;     // its English text, the caption and range filled in
};

// Each write says what it did: sent, sent as its bound, or refused with the
// range; a red box tells the same in its tooltip.
TEST_F(ConfigPageTest, EveryWriteSaysWhatItDid) {
  startConnected();
  const ParameterRow& r = row("BoxPk1On");
  const QString caption = r.caption->text();
  // BoxPk1On's bounds are -10000 and 1000. Here 500 lies inside them, 2000 is clamped, and "12abc"
  // is refused.
  const SaidCase cases[] = {
      {"500", "IDS_CONFIG_SENT", ": 500.0000 sent"},
      {"2000", "IDS_CONFIG_CLAMPED", ": 2000 outside -10000\u20261000, 1000.0000 sent"},
      {"12abc", "IDS_CONFIG_NOT_NUMBER", ": \"12abc\" is no number (-10000\u20261000)"},
  };
  for (const SaidCase& c : cases) {
    r.edit->setText(c.typed);
    r.writeButton->click();
    // Panel 0 of the status bar holds the row's caption followed by the case's words.
    EXPECT_EQ(panel(0), caption + QString::fromUtf8(c.said)) << c.typed;
    // Every message template begins with the caption's slot.
    EXPECT_TRUE(message(c.message).startsWith("%1: ")) << c.message;
    const bool refused = std::strcmp(c.message, "IDS_CONFIG_NOT_NUMBER") == 0;
    EXPECT_EQ(r.edit->invalid(), refused);
    // Only a refused write marks the box and puts the status text in its tooltip. The sent values
    // leave the tooltip empty.
    EXPECT_EQ(r.edit->toolTip(), refused ? panel(0) : QString()) << c.typed;
  }
  EXPECT_EQ(sent().size(), 2u);  // the refused value sent nothing
}

// "Read all" asks for every parameter, one after the other, as each answers;
// the progress bar goes with it and the status bar says how many answered.
TEST_F(ConfigPageTest, ReadAllAsksEveryParameterInTurn) {
  startConnected();
  ConfigPage* page = window->TabSheet4;
  page->readAllButton()->click();
  // Right after the click the page is still reading, because it asks one parameter at a time.
  EXPECT_TRUE(page->readingAll());
  EXPECT_FALSE(page->readAllProgress()->isHidden());
  // The simulated instrument answers each: the next goes once it did.
  ASSERT_TRUE(testing::PumpUntil([&] { return !page->readingAll(); }, 20000));
  std::vector<std::uint8_t> asked;
  // The first byte of each message sent is the read code it asked with.
  for (const Bytes& m : sent(1)) asked.push_back(m[0]);
  std::vector<std::uint8_t> expected;
  for (const ParameterRow& r : page->rows()) expected.push_back(r.parameter->readCode);
  // Exactly one request per row, in the rows' order.
  EXPECT_EQ(asked, expected);
  // The count filled in is the number of rows, since every one answered.
  EXPECT_EQ(panel(0), message("IDS_CONFIG_READ_ALL").arg(static_cast<int>(page->rows().size())));
  EXPECT_TRUE(page->readAllProgress()->isHidden());
  EXPECT_FALSE(page->readAllButton()->isHidden());
}

// Without an instrument it says so at once and asks nothing.
TEST_F(ConfigPageTest, ReadAllWithoutAnInstrumentSaysSo) {
  // Nothing is plugged in, so no instrument is connected.
  start();
  window->TabSheet4->readAllButton()->click();
  EXPECT_FALSE(window->TabSheet4->readingAll());
  EXPECT_EQ(panel(0), message("IDS_CONFIG_OFFLINE"));
}

// "Save to file": every parameter read afresh, then the file written in the
// command-line program's backup format, with what the instrument holds;
// nothing written when it did not answer all or the path is no file.
struct SaveCase {
  // oneUnanswered makes the model ignore the TensUnit read, and pathIsFolder gives the save a
  // directory instead of a file. said is the status message id expected.
  const char* name;
  bool oneUnanswered;
  bool pathIsFolder;
  const char* said;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SaveToFile : public ConfigPageTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveToFile, WritesWhatTheInstrumentHoldsOrNothing) {
  const SaveCase& c = GetParam();
  startConnected();
  const protocol::Parameter& unit = *protocol::FindParameterByReadCode(protocol::kTensUnitRead);
  instruments.back()->withModel([&](sim::InstrumentModel& model) {
    // With one read unanswered, the read-all round ends with fewer answers than rows.
    if (c.oneUnanswered) model.setUnanswered(unit.readCode);
    // Written straight into the model, so the saved file can only show this value if it was read
    // from the instrument.
    const std::uint8_t write[5] = {unit.writeCode(), 3, 0, 0, 0};  // not the default
    model.handle(write, sizeof write);
  });
  QTemporaryDir dir;
  // A directory path, which cannot be written as a file.
  const QString path = c.pathIsFolder ? dir.path() : dir.filePath("settings.json");
  ConfigPage* page = window->TabSheet4;
  // Replaces the file dialog, so save() gets this path without asking anyone.
  page->backups().askSaveFile = [&] { return path; };
  // Saving starts a full read, and the file is written only when the read ends.
  page->backups().save();
  ASSERT_TRUE(testing::PumpUntil([&] { return !page->readingAll(); }, 30000));
  const int all = static_cast<int>(page->rows().size());
  if (std::strcmp(c.said, "IDS_CONFIG_SAVED") == 0) {
    // Filled with the number of parameters saved and the path.
    EXPECT_EQ(panel(0), message(c.said).arg(all).arg(path));
  } else if (std::strcmp(c.said, "IDS_CONFIG_NOT_SAVED") == 0) {
    // Filled with the path, the answers received (one fewer than the rows) and the total.
    EXPECT_EQ(panel(0), message(c.said).arg(path).arg(all - 1).arg(all));
  } else {
    // Filled with the path and the reason the path is no file.
    EXPECT_EQ(panel(0), message(c.said).arg(path, message("TXT_NOT_A_FILE")));
  }
  QFile file(path);
  if (std::strcmp(c.said, "IDS_CONFIG_SAVED") != 0) {
    // On either failure no file is left at the path.
    EXPECT_FALSE(QFileInfo(path).isFile());
    return;
  }
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray document = file.readAll();
  const auto backup = ReadBackup(document);
  ASSERT_TRUE(std::holds_alternative<std::vector<protocol::ParameterValue>>(backup)) << std::get<std::string>(backup);
  // Each value as the instrument answers it now.
  const std::vector<protocol::ParameterValue>& saved = std::get<std::vector<protocol::ParameterValue>>(backup);
  // Each saved value must equal what the model answers now.
  const std::vector<protocol::ParameterValue> held = instrumentValues();
  ASSERT_EQ(saved.size(), held.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    EXPECT_TRUE(SameValue(saved[i], held[i])) << saved[i].parameter->name;
  }
  // The serial recorded in the backup is the connected device's serial.
  EXPECT_EQ(BackupSerial(document), QString::fromStdU16String(window->ActiveDevice()->SerialNumber()).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveToFile,
                         ::testing::Values(SaveCase{"saved", false, false, "IDS_CONFIG_SAVED"},
                                           SaveCase{"one_unanswered", true, false, "IDS_CONFIG_NOT_SAVED"},
                                           SaveCase{"path_is_a_folder", false, true, "IDS_CONFIG_SAVE_FAILED"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cancelled in the dialog: nothing is asked of the instrument.
TEST_F(ConfigPageTest, SaveToFileCancelledAsksNothing) {
  startConnected();
  // An empty path stands for a cancelled dialog.
  window->TabSheet4->backups().askSaveFile = [] { return QString(); };
  window->TabSheet4->backups().save();
  EXPECT_FALSE(window->TabSheet4->readingAll());
  EXPECT_TRUE(sent().empty());
}

// The menu of the settings file offers both ways, in the window's language.
TEST_F(ConfigPageTest, TheSettingsFileMenuOffersSaveAndLoad) {
  start();
  QMenu* menu = window->TabSheet4->fileButton()->menu();
  ASSERT_NE(menu, nullptr);
  // Emits the signal that comes before a menu is shown, as showing it for real would, before
  // reading the actions.
  emit menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), message("TXT_CONFIG_SAVE"));
  EXPECT_EQ(menu->actions()[1]->text(), message("TXT_CONFIG_LOAD"));
}

// "Load from file": what would change is shown first (old → new), written
// only on a yes, one value at a time, each read back and said.
struct LoadCase {
  // changed alters AdcCoef and TensUnit in the file. otherInstrument also gives the file another
  // serial and another Modbus address. yes is the answer to the confirmation.
  const char* name;
  bool changed;          // the file differs from the instrument in two values
  bool otherInstrument;  // and in its Modbus address, of another instrument
  bool yes;
  const char* said;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadFromFile : public ConfigPageTest, public ::testing::WithParamInterface<LoadCase> {
 protected:
  // Returns the first value with that name, or the first value at all if none matches.
  static protocol::ParameterValue& Named(std::vector<protocol::ParameterValue>& values, const char* name) {
    for (protocol::ParameterValue& v : values) {
      if (std::strcmp(v.parameter->name, name) == 0) return v;
    }
    return values.front();
  }
};

TEST_P(LoadFromFile, ShowsTheChangesAndWritesThemOnlyOnAYes) {
  const LoadCase& c = GetParam();
  startConnected();
  ConfigPage* page = window->TabSheet4;
  std::vector<protocol::ParameterValue> before = instrumentValues();
  std::vector<protocol::ParameterValue> wanted = before;
  if (c.changed) {
    Named(wanted, "AdcCoef").number = 2.5F;
    // Steps the unit byte by one, wrapping after 2, so the file's unit always differs from the
    // instrument's. For example, 2 becomes 0.
    Named(wanted, "TensUnit").byte = static_cast<std::uint8_t>((Named(wanted, "TensUnit").byte + 1) % 3);
  }
  // With another serial, the address in the file belongs to another instrument.
  if (c.otherInstrument) Named(wanted, "ModbusAdr").byte = 42;
  const std::string serial = QString::fromStdU16String(window->ActiveDevice()->SerialNumber()).toStdString();
  QTemporaryDir dir;
  QFile file(dir.filePath("settings.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Only the program and the serial are filled in. The serial is this device's unless another
  // instrument is wanted.
  file.write(BackupDocument(wanted, {"test", "", "", c.otherInstrument ? "another" : serial}));
  file.close();
  QStringList asked;
  // These hooks replace the open dialog, the confirmation (which gets the change lines and answers
  // yes or no) and the results window.
  page->backups().askOpenFile = [&] { return file.fileName(); };
  page->backups().confirm = [&](const QString&, const QStringList& changes) {
    asked = changes;
    return c.yes;
  };
  QStringList results;
  page->backups().showResults = [&](const QString&, const QStringList& lines) { results = lines; };
  page->backups().load();
  // Loading stays busy until each change has been written and read back, so the wait allows 40
  // seconds.
  ASSERT_TRUE(testing::PumpUntil([&] { return !page->backups().busy(); }, 40000));

  const QString path = file.fileName();
  std::vector<protocol::ParameterValue> after = instrumentValues();
  const bool written = c.changed && c.yes;
  // On a yes the instrument holds the file's values, and otherwise its own.
  EXPECT_EQ(SameValue(Named(after, "AdcCoef"), Named(written ? wanted : before, "AdcCoef")), true);
  EXPECT_EQ(SameValue(Named(after, "TensUnit"), Named(written ? wanted : before, "TensUnit")), true);
  EXPECT_TRUE(SameValue(Named(after, "ModbusAdr"), Named(before, "ModbusAdr")));  // never another's address
  if (!c.changed) {
    // With nothing to change, the user is not asked at all.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(panel(0), message(c.said).arg(path));
    return;
  }
  // The address is never listed as a change. With another instrument's file, a third line says the
  // address is kept.
  ASSERT_EQ(asked.size(), c.otherInstrument ? 3 : 2);
  // In the table's order: the analog input's multiplier, then the unit.
  EXPECT_EQ(asked[0], page->row(*Named(wanted, "AdcCoef").parameter).caption->text() + QStringLiteral(": 1 → 2.5"));
  // The unit's words depend on the instrument's value before, so only the caption is checked.
  EXPECT_TRUE(asked[1].startsWith(page->row(*Named(wanted, "TensUnit").parameter).caption->text() + ": "))
      << asked[1].toStdString();
  if (c.otherInstrument) {
    EXPECT_EQ(asked[2], message("TXT_CONFIG_ADDRESS_KEPT"));
  }
  if (!c.yes) {
    EXPECT_EQ(panel(0), message(c.said).arg(path));
    EXPECT_TRUE(results.isEmpty());
    return;
  }
  // Filled with the path and two counts, both 2 here.
  EXPECT_EQ(panel(0), message(c.said).arg(path, "2", "2"));
  ASSERT_EQ(results.size(), 2);
  // Each result wraps the change line it wrote, in the same order.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(results[i], message("TXT_CONFIG_WRITTEN").arg(asked[i]));
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadFromFile,
                         ::testing::Values(LoadCase{"written", true, false, true, "IDS_CONFIG_LOADED"},
                                           LoadCase{"declined", true, false, false, "IDS_CONFIG_LOAD_CANCELLED"},
                                           LoadCase{"nothing_differs", false, false, true, "IDS_CONFIG_SAME"},
                                           LoadCase{"another_instruments", true, true, true, "IDS_CONFIG_LOADED"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that is no backup, or none at all: said, and nothing is sent.
TEST_F(ConfigPageTest, LoadFromAFileThatIsNoBackupSendsNothing) {
  startConnected();
  QTemporaryDir dir;
  QFile file(dir.filePath("settings.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Valid JSON, but not a backup.
  file.write("{\"format\": \"something else\"}");
  file.close();
  // A file that is no backup, then a path where no file exists.
  for (const QString& path : {file.fileName(), dir.filePath("missing.json")}) {
    window->TabSheet4->backups().askOpenFile = [&] { return path; };
    window->TabSheet4->backups().load();
    // A failed load ends at once, without starting any writes.
    EXPECT_FALSE(window->TabSheet4->backups().busy());
    // Only the start of the message is checked, since the reason follows it.
    EXPECT_TRUE(panel(0).startsWith(message("IDS_CONFIG_LOAD_FAILED").arg(path, QString()))) << panel(0).toStdString();
  }
  EXPECT_TRUE(sent().empty());
}

// typed is the capacity text. sent is the integer expected, or nothing for invalid input.
struct RangeCase {
  const char* typed;
  std::optional<std::uint32_t> sent;
  const char* shown;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class RatedCapacity : public ConfigPageTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RatedCapacity, HasItsOwnIntegerRule) {
  startConnected();
  const ParameterRow& r = row("BoxTensRange");
  r.edit->setText(QString::fromLatin1(GetParam().typed));
  // Writes the capacity through the window's handler rather than the row's button.
  window->SpeedButton5Click();
  if (GetParam().sent) {
    // One five-byte message: code 160 and the clamped integer.
    EXPECT_EQ(sent(), std::vector<Bytes>{Word(160, *GetParam().sent)});
  } else {
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(r.edit->invalid());
  }
  EXPECT_EQ(r.edit->text(), QString::fromLatin1(GetParam().shown));
}

// Zero, even written as "-0", clamps up to 1, and 1000000 clamps down to 999999. Fractions, and
// numbers of 2147483648 or more in either direction, are refused like text.
INSTANTIATE_TEST_SUITE_P(Cases, RatedCapacity,
                         // A negative capacity is invalid input: nothing the user chose would be sent.
                         ::testing::Values(RangeCase{"-5", std::nullopt, "-5"}, RangeCase{"0", 1, "1"},
                                           RangeCase{"-0", 1, "1"}, RangeCase{"1000000", 999999, "999999"},
                                           RangeCase{"1500", 1500, "1500"}, RangeCase{" 42 ", 42, "42"},
                                           RangeCase{"12abc", std::nullopt, "12abc"}, RangeCase{"", std::nullopt, ""},
                                           RangeCase{"1.5", std::nullopt, "1.5"},
                                           RangeCase{"2147483648", std::nullopt, "2147483648"},
                                           RangeCase{"-2147483648", std::nullopt, "-2147483648"}));

TEST_F(ConfigPageTest, ListWritesSendThePositionOrTheAddress) {
  startConnected();
  // The baud-rate list sends 4 for its entry "115200", while the address and filter lists send the
  // chosen number itself.
  row("BoxModbusBr").list->setCurrentText("115200");
  row("BoxModbusBr").writeButton->click();
  row("BoxModbusAdr").list->setCurrentText("247");
  row("BoxModbusAdr").writeButton->click();
  row("BoxTensFilter").list->setCurrentText("39");
  row("BoxTensFilter").writeButton->click();
  EXPECT_EQ(sent(2), (std::vector<Bytes>{{190, 4}, {129, 247}, {165, 39}}));
}

TEST_F(ConfigPageTest, RepliesFillOnlyTheirOwnControlAndPanelZero) {
  startConnected();
  auto reply = [&](Bytes message) { deliver(std::move(message)); };
  const QString display = window->TabSheet1->tensField()->text();
  // Each reply fills only the control whose read code it carries, and sets panel 0 to that
  // parameter's status text.
  reply({1, 5});
  EXPECT_EQ(row("BoxModbusAdr").list->currentText(), "5");
  EXPECT_EQ(panel(0), message("IDS_17"));
  reply({46, 14});
  EXPECT_EQ(row("BoxSampleTime").list->currentText(), "60 [min]");
  EXPECT_EQ(panel(0), message("IDS_23"));
  reply(Float(31, 1.0f));
  EXPECT_EQ(row("BoxTensConst").edit->text(), "1.0000");
  // A reply is shown as it comes, even beyond the 999999 that a write would be clamped to.
  reply(Word(32, 1000000));
  EXPECT_EQ(row("BoxTensRange").edit->text(), "1000000");
  EXPECT_EQ(panel(0), message("IDS_31"));
  // Nothing else on the page moved.
  EXPECT_EQ(row("BoxTensOffset").edit->text(), "");
  EXPECT_EQ(row("BoxModbusBr").list->currentIndex(), 0);
  EXPECT_EQ(window->TabSheet1->tensField()->text(), display);
  // A write code is not a reply.
  reply(Float(159, 3.0f));
  EXPECT_EQ(row("BoxTensConst").edit->text(), "1.0000");
}

// A reply outside the list leaves it without a selection; its write button
// then sends nothing rather than a value nobody chose.
TEST_F(ConfigPageTest, AListWithoutSelectionSendsNothing) {
  startConnected();
  auto reply = [&](Bytes message) { deliver(std::move(message)); };
  // Address 0 and the decimal-point value 9 match no entry of their lists.
  reply({1, 0});
  reply({35, 9});
  EXPECT_EQ(row("BoxModbusAdr").list->currentIndex(), -1);
  EXPECT_EQ(row("BoxTensPoint").list->currentIndex(), -1);
  // With no selection, neither write button sends anything.
  row("BoxModbusAdr").writeButton->click();
  row("BoxTensPoint").writeButton->click();
  EXPECT_TRUE(sent().empty());
}

TEST_F(ConfigPageTest, OnlyAMouseClickRestoresTheColour) {
  startConnected();
  const ParameterRow& r = row("BoxTensOffset");
  // Writing an empty box marks it invalid.
  r.writeButton->click();  // empty: invalid
  ASSERT_EQ(base("BoxTensOffset"), ui::NumberEdit::kInvalidColour);
  // A good write and a reply change the text, not the colour.
  r.edit->setText("3");
  r.writeButton->click();
  EXPECT_EQ(r.edit->text(), "3.0000");
  Bytes m = Float(33, 4.0f);
  deliver(m);
  EXPECT_EQ(r.edit->text(), "4.0000");
  EXPECT_EQ(base("BoxTensOffset"), ui::NumberEdit::kInvalidColour);
  // Keyboard focus does not restore it.
  window->show();
  r.edit->setFocus(Qt::TabFocusReason);
  QTest::keyClick(r.edit, Qt::Key_End);
  EXPECT_TRUE(invalid("BoxTensOffset"));
  // Nor does a click with another button (the context menu's).
  QTest::mouseClick(r.edit, Qt::RightButton);
  QTest::mouseClick(r.edit, Qt::MiddleButton);
  EXPECT_TRUE(invalid("BoxTensOffset"));
  // A click with the left button does.
  QTest::mouseClick(r.edit, Qt::LeftButton);
  EXPECT_FALSE(invalid("BoxTensOffset"));
  // Back to the normal colour, the one an untouched box such as BoxTensCoef has.
  EXPECT_EQ(base("BoxTensOffset"), row("BoxTensCoef").edit->palette().color(QPalette::Base));
  EXPECT_NE(base("BoxTensOffset"), ui::NumberEdit::kInvalidColour);
}

// A value wider than its box shows its start: the sign stays in sight,
// after a reply and after a write's rewrite alike.
TEST_F(ConfigPageTest, AWideValueShowsItsStart) {
  startConnected();
  // Shown so that the box has a real width and can be painted.
  window->show();
  const ParameterRow& r = row("BoxTensOffset");
  auto startsInSight = [&] {
    // The box scrolls to keep its cursor in sight: at 0 the first character
    // shows, at the box's left edge once painted.
    r.edit->grab();
    const QRect cursor = r.edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return r.edit->cursorPosition() == 0 && cursor.left() < r.edit->fontMetrics().averageCharWidth();
  };
  // This value is wider than the box once four decimals are added.
  Bytes m = Float(33, -123456792.0f);
  deliver(m);
  ASSERT_EQ(r.edit->text(), "-123456792.0000");
  // A precondition: without it the check below would prove nothing.
  ASSERT_GT(r.edit->fontMetrics().horizontalAdvance(r.edit->text()), r.edit->width());  // it is wider
  EXPECT_TRUE(startsInSight());
  // More than four decimals, rewritten to -999.9999 on writing.
  r.edit->setText("-999.99991234");
  r.writeButton->click();
  EXPECT_EQ(r.edit->text(), "-999.9999");
  EXPECT_TRUE(startsInSight());
  const ParameterRow& range = row("BoxTensRange");
  // Blanks and leading zeros are dropped, and the cursor is put back at 0.
  range.edit->setText("  00000000000000999999");
  range.writeButton->click();
  EXPECT_EQ(range.edit->text(), "999999");
  EXPECT_EQ(range.edit->cursorPosition(), 0);
}

TEST_F(ConfigPageTest, ReadAndActionButtonsSendTheirCode) {
  startConnected();
  // A read button sends its read code alone. Taring and calibration send their own codes, and
  // SpeedButton50 sends one too.
  row("BoxTensConst").readButton->click();
  row("BoxModbusBr").readButton->click();
  window->TabSheet4->taringButton()->click();
  window->TabSheet4->calibrationButton()->click();
  window->TabSheet4->findChild<QToolButton*>("SpeedButton51")->click();  // the legend does nothing
  window->TabSheet4->findChild<QToolButton*>("SpeedButton50")->click();
  // Four messages, in click order, with nothing from SpeedButton51.
  EXPECT_EQ(sent(1), (std::vector<Bytes>{{31}, {62}, {158}, {140}}));
  // The acknowledgements set their status texts.
  ASSERT_TRUE(testing::PumpUntil([&] { return panel(0) == message("IDS_16"); }));
}

TEST_F(ConfigPageTest, NotConnectedActionsSendNothingWhileWritesStillRewrite) {
  // Only a keyboard is plugged in, so no instrument connects.
  auto spec = testing::DeviceSpec(u"Keyboard");
  auto keyboard = bus.plug(spec);
  start();
  ASSERT_TRUE(disconnected());
  window->TabSheet4->taringButton()->click();
  row("BoxTensConst").readButton->click();
  // 50000 lies beyond BoxTrigerStart's upper bound of 10000.
  row("BoxTrigerStart").edit->setText("50000");
  row("BoxTrigerStart").writeButton->click();
  // The box is still rewritten to its bound while offline.
  EXPECT_EQ(row("BoxTrigerStart").edit->text(), "10000.0000");
  EXPECT_TRUE(keyboard->outputReports().empty());
  // Nothing reached an instrument: nothing for the audit log.
  EXPECT_FALSE(QFile::exists(audit::AuditLogPathBeside(settings.path())));
}

// Each write and action sent leaves one record in the audit log beside the
// settings: the value the instrument last replied and the one sent.
TEST_F(ConfigPageTest, EveryChangeSentIsKeptInTheAuditLog) {
  startConnected();
  // This reply gives TensConst a last replied value of 1.0000, the "before" of its record.
  // ModbusBr has no reply, so its "before" is empty.
  deliver(Float(31, 1.0f));
  row("BoxTensConst").edit->setText("2.5");
  row("BoxTensConst").writeButton->click();
  row("BoxModbusBr").list->setCurrentText("115200");
  row("BoxModbusBr").writeButton->click();
  window->TabSheet4->taringButton()->click();
  std::vector<audit::AuditRecord> records;
  // Calls the lambda once per line of the log, in file order.
  audit::ReadLog(audit::AuditLogPathBeside(settings.path()), [&](const QByteArray& line, const QString&, qint64) {
    QString why;
    records.push_back(*audit::ReadRecord(line, &why));
    return true;
  });
  ASSERT_EQ(records.size(), 3u);
  const QString serial = QString::fromStdU16String(window->ActiveDevice()->SerialNumber());
  using E = audit::AuditEntry;
  // The page asks for no confirmation, so confirmed is empty. A value is recorded as the box shows
  // it, with four decimals.
  EXPECT_EQ(records[0].entry, (E{"write", serial, "TensConst", "1.0000", "2.5000", std::nullopt, {}}));
  EXPECT_EQ(records[1].entry, (E{"write", serial, "ModbusBr", "", "115200", std::nullopt, {}}));
  EXPECT_EQ(records[2].entry, (E{"action", serial, "tare", "", "", std::nullopt, {}}));
  EXPECT_EQ(records[0].origin.program, "vestrix-pc");
  // The three records form an unbroken chain.
  EXPECT_TRUE(audit::VerifyLog(audit::AuditLogPathBeside(settings.path())).intact());
}

// Every parameter written, read back through the instrument, shown again.
TEST_F(ConfigPageTest, EveryParameterRoundTripsThroughTheInstrument) {
  // The comma separator is used, so every float below is typed with a comma.
  startConnected(kComma);
  int k = 0;
  for (const ParameterRow& r : window->TabSheet4->rows()) {
    const protocol::Parameter& p = *r.parameter;
    QString expected;
    if (r.list != nullptr) {
      // Cycles through positions 1 to count-1 across the list rows. For example, k = 0 picks 1 and
      // k = 1 picks 2, and never position 0, which the read below must leave.
      const int position = (k++ % (r.list->count() - 1)) + 1;  // not the first entry
      r.list->setCurrentIndex(position);
      expected = r.list->currentText();
      r.writeButton->click();
      // Reset to the first entry, so only the read can bring the chosen one back.
      r.list->setCurrentIndex(0);
      r.readButton->click();
      ASSERT_TRUE(testing::PumpUntil([&] { return r.list->currentText() == expected; })) << p.name;
    } else {
      r.edit->setText(p.kind == protocol::ValueKind::UInt32 ? "4321" : "-0,5");
      // A float whose lower bound lies above -0.5 gets 0,5 instead.
      if (p.kind == protocol::ValueKind::Float32 && p.lower > -0.5f) r.edit->setText("0,5");
      r.writeButton->click();
      // The page's rewritten text, for example "-0,5000", is what the read must show again.
      expected = r.edit->text();
      r.edit->clear();
      r.readButton->click();
      ASSERT_TRUE(testing::PumpUntil([&] { return r.edit->text() == expected; })) << p.name;
    }
    // After each reply, the status bar shows that parameter's status text.
    EXPECT_EQ(panel(0), message(p.statusId)) << p.name;
  }
}

// Random text of any kind into every edit box: nothing is sent for what is
// not a number, and every value sent lies within its bounds.
TEST_F(ConfigPageTest, RandomTextNeverSendsAnythingOutOfBounds) {
  startConnected();
  // With the report handler cleared, nothing answers, so only the output reports count.
  window->ActiveDevice()->setReportHandler({});  // no replies needed
  // A fixed seed makes every run type the same texts.
  QRandomGenerator random(20261210);
  // Characters that can make up numbers in some form, mixed with blanks, a letter, a digit of
  // another script and a NUL.
  const QString alphabet = QStringLiteral("0123456789.,eE+- \t\u00a0x\u0663abc\u0000");
  std::size_t sentBefore = 0;
  int accepted = 0;
  for (int i = 0; i < 10000; ++i) {
    const ParameterRow& r = window->TabSheet4->rows()[static_cast<std::size_t>(i) % window->TabSheet4->rows().size()];
    if (r.edit == nullptr) continue;
    QString text;
    // One text in a hundred is 5000 characters long. The others are 0 to 11 characters.
    const int length = random.bounded(100) == 0 ? 5000 : random.bounded(12);
    for (int n = 0; n < length; ++n) {
      // One character in four is drawn from the whole range below the surrogates.
      text += random.bounded(4) == 0 ? QChar(static_cast<char16_t>(random.bounded(1, 0xD7FF)))
                                     : alphabet[random.bounded(alphabet.size())];
    }
    r.edit->setText(text);
    r.writeButton->click();
    const auto reports = instrument->outputReports();
    // If nothing was sent, the box must be marked invalid. It is reset so the next text starts
    // clean.
    if (reports.size() == sentBefore) {
      EXPECT_TRUE(r.edit->invalid()) << text.toStdString();
      r.edit->setInvalid(false);
      continue;
    }
    // A single click sends at most one message.
    ASSERT_EQ(reports.size(), sentBefore + 1);
    sentBefore = reports.size();
    ++accepted;
    const protocol::MessageView m(reports.back().data() + 1, reports.back().size() - 1);
    ASSERT_EQ(m.code(), r.parameter->writeCode());
    if (r.parameter->kind == protocol::ValueKind::UInt32) {
      // Capacities always go out between 1 and 999999.
      EXPECT_GE(m.uint32(1), 1u);
      EXPECT_LE(m.uint32(1), 999999u);
    } else {
      const float v = m.float32(1);
      EXPECT_FALSE(std::isnan(v)) << text.toStdString();
      EXPECT_GE(v, r.parameter->lower) << text.toStdString();
      EXPECT_LE(v, r.parameter->upper) << text.toStdString();
    }
    // Clears the recorded reports before the simulated device's record limit is reached, so the
    // count stays exact.
    if (reports.size() >= hid::sim::SimDevice::kOutputRecordLimit - 1) {
      instrument->clearOutputReports();
      sentBefore = 0;
    }
  }
  // More than 100 texts were accepted and sent, so the bounds above were actually exercised.
  EXPECT_GT(accepted, 100);  // the generator does make numbers too
}

TEST_F(ConfigPageTest, LayoutFromTheTable) {
  start();
  // Every parameter in the table has a row: 14 with edit boxes and 13 with lists.
  EXPECT_EQ(window->TabSheet4->rows().size(), 27u);
  int edits = 0, lists = 0;
  for (const ParameterRow& r : window->TabSheet4->rows()) {
    if (r.edit != nullptr) {
      ++edits;
      // The y position follows PlaceOf's row: 23 + 27 × row, so row 2 sits at 77.
      EXPECT_EQ(r.edit->geometry(), QRect(141, 23 + 27 * PlaceOf(*r.parameter).row, 83, 21)) << r.parameter->name;
    } else {
      ++lists;
      EXPECT_FALSE(r.list->isEditable());
      EXPECT_EQ(r.list->count(), r.parameter->choices.count());
      EXPECT_EQ(r.list->currentIndex(), 0);
    }
    EXPECT_EQ(r.readButton->geometry(), QRect(230, 23 + 27 * PlaceOf(*r.parameter).row, 23, 22));
    EXPECT_EQ(r.writeButton->geometry(), QRect(259, 23 + 27 * PlaceOf(*r.parameter).row, 23, 22));
    EXPECT_EQ(r.readButton->objectName(), QString::fromLatin1(PlaceOf(*r.parameter).readButton));
    // Every caption fits its row.
    EXPECT_LE(r.caption->geometry().right(), 141) << PlaceOf(*r.parameter).caption;
  }
  EXPECT_EQ(edits, 14);
  EXPECT_EQ(lists, 13);
  EXPECT_EQ(row("BoxTensFilter").list->itemText(0), "No filtering");
  EXPECT_EQ(row("BoxTensFilter").list->count(), 40);
  // Address entry i shows i + 1, so entry 246 is "247".
  EXPECT_EQ(row("BoxModbusAdr").list->itemText(246), "247");
  EXPECT_EQ(window->TabSheet4->groupBox(config::ParameterGroup::Relay)->geometry(), QRect(303, 263, 294, 186));
  EXPECT_EQ(window->TabSheet4->groupBox(config::ParameterGroup::Global)->title(), "Gloabal settings");
}

}  // namespace
}  // namespace vestrix::config
