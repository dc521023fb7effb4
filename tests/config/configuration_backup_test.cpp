/*
 * Checks that a configuration backup written by BackupDocument reads back through ReadBackup
 * unchanged, and that damaged backups are refused with words saying why. SomeValues gives every
 * parameter a value in table order, and Document wraps those values with the program, time, device
 * and serial metadata. Each test builds the document again, so no case sees another case's edits.
 * The BrokenBackups table parses the valid document into a QJsonObject, hands it to each case's
 * edit, and reads back the bytes that edit returns. Edits that need a key twice work on the text,
 * because a QJsonObject holds each key only once.
 */
#include "config/configuration_backup.h"

#include "config/json_keys.h"
#include "config/parameter_text.h"
#include "protocol/parameter_table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace vestrix::config {
namespace {

// Every parameter at a value of its own (not its default).
std::vector<protocol::ParameterValue> SomeValues() {
  std::vector<protocol::ParameterValue> values;
  for (const protocol::Parameter& p : protocol::Parameters()) {
    protocol::ParameterValue v;
    v.parameter = &p;
    v.number = static_cast<float>(p.upper) / 3.0f;  // no short decimal: must come back exactly
    v.integer = 123456;
    // This is the highest list position shifted by indexOffset, narrowed to a byte, so a list
    // parameter holds its last entry.
    v.byte = static_cast<std::uint8_t>(p.choices.count() - 1 + p.indexOffset());
    values.push_back(v);
  }
  return values;
}

QByteArray Document() {
  // Every test and every table case calls this afresh. The first test checks the first string as
  // the program and the third as the device.
  return BackupDocument(SomeValues(), {"vestrix-cli 1.10", "2026-12-10T08:30:05", "/dev/hidraw0", "SN-0042"});
}

TEST(ConfigurationBackup, GivesBackExactlyWhatItHolds) {
  const QJsonObject root = QJsonDocument::fromJson(Document()).object();
  EXPECT_EQ(root["format"].toString(), "vestrix-configuration");
  EXPECT_EQ(root["version"].toInt(), 1);
  EXPECT_EQ(root["program"].toString(), "vestrix-cli 1.10");
  EXPECT_EQ(root["device"].toString(), "/dev/hidraw0");
  // There is one entry per parameter, with none dropped and none added.
  EXPECT_EQ(root["parameters"].toArray().size(), static_cast<qsizetype>(protocol::Parameters().size()));
  const auto read = ReadBackup(Document());
  // On failure, the refusal text is printed.
  ASSERT_TRUE(std::holds_alternative<std::vector<protocol::ParameterValue>>(read)) << std::get<std::string>(read);
  const auto& values = std::get<std::vector<protocol::ParameterValue>>(read);
  const auto expected = SomeValues();
  ASSERT_EQ(values.size(), expected.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The pointers must be equal: ReadBackup resolves each name to the table's own Parameter, and
    // the entries keep the table's order.
    EXPECT_EQ(values[i].parameter, expected[i].parameter);
    EXPECT_TRUE(SameValue(values[i], expected[i])) << values[i].parameter->name;
  }
}

// One refusal case. what labels it in failure output, edit turns the parsed valid document into
// the bytes to read, and says is a fragment the refusal must contain.
struct BrokenCase {
  const char* what;
  std::function<QByteArray(QJsonObject)> edit;
  const char* says;
};

// Sets one field of every entry whose name matches, for example TensCoef's "value". QJsonArray and
// QJsonObject are value types, so the changed entry must be stored back into the array, and the
// array back into the root.
QJsonObject WithParameter(QJsonObject root, const char* name, const char* field, const QJsonValue& value) {
  QJsonArray parameters = root["parameters"].toArray();
  for (qsizetype i = 0; i < parameters.size(); ++i) {
    QJsonObject entry = parameters[i].toObject();
    if (entry["name"].toString() == QLatin1String(name)) {
      entry[QLatin1String(field)] = value;
      parameters[i] = entry;
    }
  }
  root["parameters"] = parameters;
  return root;
}

// Uses the indented output that is QJsonDocument's default. The text edits below rely on it: "{\n"
// opens every object, and a key reads "name": with a blank after the colon.
QByteArray Json(const QJsonObject& root) { return QJsonDocument(root).toJson(); }

class BrokenBackups : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBackups, AreRefusedSayingWhy) {
  // Each run parses a fresh valid document. The edit decides whether what comes out is still JSON
  // at all.
  const QByteArray document = GetParam().edit(QJsonDocument::fromJson(Document()).object());
  const auto read = ReadBackup(document);
  ASSERT_TRUE(std::holds_alternative<std::string>(read)) << GetParam().what;
  // Only a fragment is matched, so the refusal may carry more context around it.
  EXPECT_NE(std::get<std::string>(read).find(GetParam().says), std::string::npos) << std::get<std::string>(read);
}

// The cases run from broken JSON, through a wrong format or version, to single entries. The
// top-level duplicate case inserts a version key after every "{\n", so each parameter entry gains
// one too, but only the top object holds it twice. The out-of-range, wrong-type, null, zero,
// fractional and beyond-the-list cases each change one value through WithParameter.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenBackups,
    ::testing::Values(
        BrokenCase{"truncated", [](QJsonObject r) { return Json(r).left(Json(r).size() / 2); }, "not a complete JSON"},
        BrokenCase{"empty", [](QJsonObject) { return QByteArray(); }, "not a complete JSON"},
        BrokenCase{"an array", [](QJsonObject) { return QByteArray("[1,2]"); }, "not a configuration backup"},
        BrokenCase{"another format",
                   [](QJsonObject r) {
                     r["format"] = "something-else";
                     return Json(r);
                   },
                   "not a configuration backup"},
        BrokenCase{"newer",
                   [](QJsonObject r) {
                     // A version above 1 is refused as the work of a newer program, and the
                     // refusal names the number.
                     r["version"] = 2;
                     return Json(r);
                   },
                   "format version 2 by a newer program"},
        BrokenCase{"version not a number",
                   [](QJsonObject r) {
                     // The type is checked: the string "1" is refused even though it reads as the
                     // supported version.
                     r["version"] = "1";
                     return Json(r);
                   },
                   "not a format version"},
        BrokenCase{"missing",
                   [](QJsonObject r) {
                     QJsonArray p = r["parameters"].toArray();
                     // Drops the fourth entry. The refusal names AdcCoef, the fourth parameter in
                     // table order.
                     p.removeAt(3);
                     r["parameters"] = p;
                     return Json(r);
                   },
                   "AdcCoef is missing"},
        BrokenCase{"twice",
                   [](QJsonObject r) {
                     QJsonArray p = r["parameters"].toArray();
                     // Appends a copy of the first entry, ModbusAdr, so one name occurs in two
                     // entries.
                     p.append(p[0]);
                     r["parameters"] = p;
                     return Json(r);
                   },
                   "ModbusAdr is there twice"},
        // A key twice in one entry: which value is meant is a guess.
        BrokenCase{"key twice in an entry",
                   [](QJsonObject r) {
                     QByteArray text = Json(r);
                     const qsizetype at = text.indexOf("\"name\": \"TensCoef\"");
                     // Puts a second value key just before TensCoef's name key, inside the same
                     // entry. That entry then holds value twice, which a QJsonObject could not
                     // express.
                     text.insert(at, "\"value\": 9.5,\n");
                     return text;
                   },
                   "the key \"value\" is there twice in one object"},
        BrokenCase{"key twice at the top",
                   [](QJsonObject r) { return Json(r).replace("{\n", "{\n    \"version\": 1,\n"); },
                   "the key \"version\" is there twice"},
        BrokenCase{"unknown",
                   [](QJsonObject r) {
                     QJsonArray p = r["parameters"].toArray();
                     // The name of this entry matches no parameter in the table.
                     p.append(QJsonObject{{"name", "Warp"}, {"value", 9}});
                     r["parameters"] = p;
                     return Json(r);
                   },
                   "unknown parameter 'Warp'"},
        BrokenCase{"out of range", [](QJsonObject r) { return Json(WithParameter(r, "TensCoef", "value", 1000.5)); },
                   "TensCoef: the value is not a number from -999.9999 to 999.9999"},
        BrokenCase{"not a number", [](QJsonObject r) { return Json(WithParameter(r, "TensCoef", "value", "1.5")); },
                   "TensCoef"},
        BrokenCase{"null", [](QJsonObject r) { return Json(WithParameter(r, "TensCoef", "value", QJsonValue())); },
                   "TensCoef"},
        BrokenCase{"capacity 0", [](QJsonObject r) { return Json(WithParameter(r, "TensRange", "value", 0)); },
                   "TensRange"},
        BrokenCase{"capacity fraction", [](QJsonObject r) { return Json(WithParameter(r, "TensRange", "value", 2.5)); },
                   "TensRange"},
        BrokenCase{"list beyond", [](QJsonObject r) { return Json(WithParameter(r, "TensUnit", "value", 5)); },
                   "TensUnit"},
        BrokenCase{"address 0", [](QJsonObject r) { return Json(WithParameter(r, "ModbusAdr", "value", 0)); },
                   "ModbusAdr"},
        BrokenCase{"text of another entry",
                   [](QJsonObject r) { return Json(WithParameter(r, "TensUnit", "text", "N")); },
                   "TensUnit: the text 'N' is not that of value 4"}));

// The same key in different objects, or in strings, is no duplicate.
TEST(DuplicateKey, OnlyWithinOneObject) {
  // Keys repeated only across nested objects, across array elements, or inside a string value are
  // not duplicates, so the result is empty.
  EXPECT_EQ(DuplicateKey(R"({"a":1,"b":{"a":2},"c":[{"a":3},{"a":4}],"d":"\"a\": 5"})"), std::nullopt);
  // A repeat inside a nested object is found and its key returned.
  EXPECT_EQ(DuplicateKey(R"({"a":1,"b":{"x":2,"x":3}})"), std::optional<std::string>("x"));
  // Objects inside a top-level array are searched too.
  EXPECT_EQ(DuplicateKey(R"([{"k":1},{"k":2,"k":3}])"), std::optional<std::string>("k"));
  // The key comes back as written between its quotes, with the escape kept (a, backslash, quote,
  // b) rather than decoded.
  EXPECT_EQ(DuplicateKey(R"({"a\"b":1,"a\"b":2})"), std::optional<std::string>("a\\\"b"));
}

}  // namespace
}  // namespace vestrix::config
