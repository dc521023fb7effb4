// A methods file, the program's own or one handed from another PC: what is
// kept reads back the same, and a file with anything the capture could not
// work with is refused whole, saying what.
#include "methods/method_file.h"

#include <gtest/gtest.h>

#include <string>

namespace vestrix::methods {
namespace {

// A tension method with its rules, unit, displacement, result settings and two result limits all
// set, so the round trip covers them.
Method Pull() {
  Method m;
  m.name = QStringLiteral("Spring 10 N");
  m.rules.startLevel = 10;
  m.rules.endLevel = 5;
  m.rules.breakPercent = 20;
  m.rules.longestSeconds = 30;
  m.rules.preSeconds = 0.25;
  m.rules.postSeconds = 1.5;
  m.rules.lowerLimit = 500.125;
  m.rules.upperLimit = 800.1;
  m.unit = QStringLiteral("N");
  m.displacement = {400.5, true};
  m.results.rateFromPercent = 5;
  m.results.workTo = figures::WorkTo::End;
  m.results.stiffnessBy = figures::WindowBy::Displacement;
  m.results.stiffnessFrom = 0.5;
  m.results.stiffnessTo = 2.25;
  m.results.forceAtMm = 1.5;
  m.resultLimits[7] = {900, 1100.5};  // the work
  m.resultLimits[8].lower = 40;       // the stiffness, no upper limit
  return m;
}

// A compression method mirrors Pull with negative levels, -10 to start and -5 to end, plus a
// negative upper limit and a name outside Latin-1.
Method Push() {
  Method m;
  m.name = QStringLiteral("Zgniatanie – łącznik");  // any language
  m.rules.direction = capture::Direction::Compression;
  m.rules.startLevel = -10;
  m.rules.endLevel = -5;
  m.rules.upperLimit = -200;
  m.unit = QStringLiteral("kgf");
  return m;
}

TEST(MethodFile, WhatIsWrittenReadsBackTheSame) {
  const std::vector<Method> methods = {Pull(), Push()};
  // The methods are written with MethodFileText and read back with ReadMethodFile, and the list
  // must compare equal element by element.
  const MethodFileReading reading = ReadMethodFile(MethodFileText(methods));
  ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
  EXPECT_EQ(reading.methods, methods);
  // An empty list of methods is still a valid file.
  EXPECT_TRUE(ReadMethodFile(MethodFileText({})).ok());
}

// Only the name, the direction and the levels are needed: the rest as the
// Charts page starts, no limits, the instrument's unit, no displacement.
// Keys this version does not know are passed over.
TEST(MethodFile, WhatIsLeftOutTakesTheDefaults) {
  // A file of the first version, from before the results had limits.
  const MethodFileReading reading = ReadMethodFile(R"({"format": "vestrix-methods", "version": 1, "made by": "a lab",
      "methods": [{"name": "Short", "direction": "tension", "start": 3, "end": 1, "note": "kept"}]})");
  ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
  ASSERT_EQ(reading.methods.size(), 1u);
  // Apart from the name and the two levels, a default Method is expected, so every field left out
  // must read as its default.
  Method expected;
  expected.name = QStringLiteral("Short");
  expected.rules.startLevel = 3;
  expected.rules.endLevel = 1;
  EXPECT_EQ(reading.methods.front(), expected);
}

// One refusal case: a name used as the test's suffix, the file text, and a piece the error must
// contain.
struct Refused {
  const char* name;
  std::string text;
  const char* says;
};

// Wraps the given fields as the only method of a version-1 file.
std::string OneMethod(const std::string& fields) {
  return R"({"format": "vestrix-methods", "version": 1, "methods": [{)" + fields + "}]}";
}

// A minimal valid tension method; cases append ", " and one bad field, so only that field can
// cause the refusal.
const std::string kPull = R"("name": "P", "direction": "tension", "start": 10, "end": 5)";

class RefusedFile : public ::testing::TestWithParam<Refused> {};

// A refusal is whole: no methods come back, and the error only has to contain the expected piece.
TEST_P(RefusedFile, IsRefusedWholeSayingWhy) {
  const MethodFileReading reading = ReadMethodFile(QByteArray::fromStdString(GetParam().text));
  EXPECT_FALSE(reading.ok());
  EXPECT_TRUE(reading.methods.empty());
  EXPECT_NE(reading.error.toStdString().find(GetParam().says), std::string::npos) << reading.error.toStdString();
}

// The cases run from the file's shape and version (3 is newer, while 0 and 1.5 are no version)
// through each method field to the result settings and limits. Names are compared without case, so
// "Spring" and "SPRING" clash. end_above_start reverses the valid 10/5 levels. An 81-character
// name is one over the limit, and the size case is kMaxMethodFileSize + 1 spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    ::testing::Values(
        Refused{"not_json", "{\"format\": ", "not JSON"}, Refused{"a_list", "[]", "not a methods file"},
        Refused{"another_format", R"({"format": "vestrix-backup", "version": 1, "methods": []})", "not a methods file"},
        Refused{"newer", R"({"format": "vestrix-methods", "version": 3, "methods": []})", "newer program (version 3"},
        Refused{"version_zero", R"({"format": "vestrix-methods", "version": 0, "methods": []})", "not a version"},
        Refused{"version_half", R"({"format": "vestrix-methods", "version": 1.5, "methods": []})", "not a version"},
        Refused{"methods_not_list", R"({"format": "vestrix-methods", "version": 1, "methods": {}})", "not a list"},
        Refused{"entry_not_object", R"({"format": "vestrix-methods", "version": 1, "methods": [1]})", "not an object"},
        Refused{"no_name", OneMethod(R"("direction": "tension", "start": 10, "end": 5)"), "has no name"},
        Refused{"empty_name", OneMethod(R"("name": "  ", "direction": "tension", "start": 10, "end": 5)"),
                "name is empty"},
        Refused{
            "long_name",
            OneMethod(R"("name": ")" + std::string(81, 'x') + R"(", "direction": "tension", "start": 10, "end": 5)"),
            "longer than 80"},
        Refused{"control_in_name", OneMethod(R"("name": "a\u0007b", "direction": "tension", "start": 10, "end": 5)"),
                "control"},
        Refused{"no_direction", OneMethod(R"("name": "P", "start": 10, "end": 5)"), "\"direction\""},
        Refused{"no_start", OneMethod(R"("name": "P", "direction": "tension", "end": 5)"), "\"start\" is not"},
        Refused{"start_as_text", OneMethod(R"("name": "P", "direction": "tension", "start": "10", "end": 5)"),
                "\"start\" is not"},
        Refused{"end_above_start", OneMethod(R"("name": "P", "direction": "tension", "start": 5, "end": 10)"),
                "\"end\" 10 is not a valid rule"},
        Refused{"push_levels_pulling", OneMethod(R"("name": "P", "direction": "compression", "start": 10, "end": 5)"),
                "not a valid rule"},
        Refused{"break_beyond_100", OneMethod(kPull + R"(, "break": 101)"), "\"break\" 101"},
        Refused{"longest_beyond_a_day", OneMethod(kPull + R"(, "longest": 86401)"), "\"longest\""},
        Refused{"negative_before", OneMethod(kPull + R"(, "before": -1)"), "\"before\""},
        Refused{"limits_cross", OneMethod(kPull + R"(, "lower": 900, "upper": 800)"), "not a valid rule"},
        Refused{"limit_as_text", OneMethod(kPull + R"(, "lower": "500")"), "\"lower\" is not"},
        Refused{"unknown_unit", OneMethod(kPull + R"(, "unit": "lb")"), "\"unit\" \"lb\" is none of N, kN"},
        Refused{"negative_scale", OneMethod(kPull + R"(, "countsPerMm": -4)"), "\"countsPerMm\""},
        Refused{"scale_as_text", OneMethod(kPull + R"(, "countsPerMm": "4")"), "\"countsPerMm\""},
        Refused{"reversed_as_number", OneMethod(kPull + R"(, "displacementReversed": 1)"), "true or false"},
        Refused{"results_not_object", OneMethod(kPull + R"(, "results": [])"), "\"results\" is not an object"},
        Refused{"rate_shares_turned", OneMethod(kPull + R"(, "results": {"rateFromPercent": 90, "rateToPercent": 10})"),
                "loading rate"},
        Refused{"rate_beyond_100", OneMethod(kPull + R"(, "results": {"rateToPercent": 101})"), "loading rate"},
        Refused{"stiffness_share_beyond_100", OneMethod(kPull + R"(, "results": {"stiffnessTo": 120})"), "stiffness"},
        Refused{"stiffness_window_turned",
                OneMethod(kPull + R"(, "results": {"stiffnessBy": "force", "stiffnessFrom": 50, "stiffnessTo": 5})"),
                "stiffness"},
        Refused{"work_to_unknown", OneMethod(kPull + R"(, "results": {"workTo": "break"})"), "\"workTo\""},
        Refused{"window_by_unknown", OneMethod(kPull + R"(, "results": {"stiffnessBy": "time"})"), "\"stiffnessBy\""},
        Refused{"time_before_start", OneMethod(kPull + R"(, "results": {"forceAtSeconds": -1})"), "before the start"},
        Refused{"point_as_text", OneMethod(kPull + R"(, "results": {"forceAtMm": "2"})"), "\"forceAtMm\" is not"},
        Refused{"limit_of_no_result", OneMethod(kPull + R"(, "results": {"limits": {"energy": {"lower": 1}}})"),
                "\"energy\", which is no result"},
        Refused{"result_limits_cross",
                OneMethod(kPull + R"(, "results": {"limits": {"work": {"lower": 9, "upper": 8}}})"),
                "lower limit of \"work\" is above"},
        Refused{"result_limit_as_text", OneMethod(kPull + R"(, "results": {"limits": {"work": {"upper": "8"}}})"),
                "limits of \"work\""},
        Refused{"same_name_twice",
                R"({"format": "vestrix-methods", "version": 1, "methods": [{"name": "Spring", "direction": "tension",
                "start": 10, "end": 5}, {"name": "SPRING", "direction": "tension", "start": 3, "end": 1}]})",
                "two methods are named \"SPRING\""},
        Refused{"too_large", std::string(kMaxMethodFileSize + 1, ' '), "larger than"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vestrix::methods
