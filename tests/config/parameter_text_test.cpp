/*
 * Checks ParseValueWrite, which turns text typed for one parameter into either a ValueWrite (the
 * command plus the words for what it sends) or a refusal that names the parameter. It also checks
 * that SentValue reads the command back to those same words through ValueWords.
 */
#include "config/parameter_text.h"

#include "protocol/parameter_table.h"

#include <gtest/gtest.h>

#include <variant>

namespace vestrix::config {
namespace {

// One typed text for one parameter. sent holds the expected words for what goes out.
struct WriteCase {
  const char* parameter;
  const char* typed;
  const char* sent;     // nullptr: refused
  const char* refusal;  // a part of the refusal's words
};

class ValueWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ValueWrites, FollowTheConfigurationPagesRules) {
  const WriteCase& c = GetParam();
  // Looks the parameter up by name. The "tenscoef" case in the table shows that case is ignored.
  const protocol::Parameter& p = *protocol::FindParameterByName(c.parameter);
  const std::variant<ValueWrite, std::string> result = ParseValueWrite(p, c.typed);
  if (c.sent == nullptr) {
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    // Every refusal names the parameter, whatever else it says.
    EXPECT_NE(std::get<std::string>(result).find(p.name), std::string::npos);
    if (c.refusal != nullptr) {
      EXPECT_NE(std::get<std::string>(result).find(c.refusal), std::string::npos) << std::get<std::string>(result);
    }
    return;
  }
  ASSERT_TRUE(std::holds_alternative<ValueWrite>(result)) << std::get<std::string>(result);
  const ValueWrite& write = std::get<ValueWrite>(result);
  EXPECT_EQ(write.sent, c.sent);
  // The command starts with the parameter's write code and has exactly the parameter's write
  // length.
  EXPECT_EQ(write.command.bytes[0], p.writeCode());
  EXPECT_EQ(write.command.length, p.writeLength());
  // What is sent reads back as what was said to be sent.
  EXPECT_EQ(ValueWords(SentValue(p, write.command)), c.sent);
}

// Numbers are answered in the parameter's own words, so " 2.25 " becomes "2.25". Values outside
// the range are refused with the range rather than clamped, so "2000000" for TensRange gives no
// write. A list parameter takes an entry's text in any case, or the number "1", so both give "Kg".
// "100[ms]" matches the entry "100 [ms]" despite the missing blank.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueWrites,
    ::testing::Values(WriteCase{"TensCoef", "1.5", "1.5", nullptr}, WriteCase{"tenscoef", " 2.25 ", "2.25", nullptr},
                      WriteCase{"TensCoef", "0.1", "0.1", nullptr},    // the nearest float, not a clamp
                      WriteCase{"TensCoef", "1,5", nullptr, nullptr},  // numbers are written with a point
                      WriteCase{"TensCoef", "abc", nullptr, nullptr}, WriteCase{"TensCoef", "", nullptr, nullptr},
                      // Beyond the range, every way: refused with the range.
                      WriteCase{"TensCoef", "1e40", nullptr, "beyond the range of TensCoef, -999.9999 to 999.9999"},
                      WriteCase{"TensCoef", "-1000", nullptr, "-999.9999 to 999.9999"},
                      WriteCase{"TensCoef", "999.9999", "999.9999", nullptr},
                      WriteCase{"TensRange", "2000000", nullptr, "beyond the range of TensRange, 1 to 999999"},
                      WriteCase{"TensRange", "0", nullptr, "1 to 999999"}, WriteCase{"TensRange", "1", "1", nullptr},
                      WriteCase{"TensRange", "999999", "999999", nullptr},
                      WriteCase{"TensRange", "-5", nullptr, nullptr}, WriteCase{"TensRange", "1.5", nullptr, nullptr},
                      WriteCase{"TensRange", "500", "500", nullptr}, WriteCase{"TensUnit", "kg", "Kg", nullptr},
                      WriteCase{"TensUnit", "1", "Kg", nullptr}, WriteCase{"TensUnit", "9", nullptr, nullptr},
                      WriteCase{"TensUnit", "stone", nullptr, nullptr},
                      WriteCase{"SampleTime", "100[ms]", "100 [ms]", nullptr},
                      WriteCase{"ModbusAdr", "247", "247", nullptr}, WriteCase{"ModbusAdr", "0", nullptr, nullptr},
                      WriteCase{"ModbusAdr", "248", nullptr, nullptr}));

TEST(ValueWords, ListsByTheirTextAndBytesOutsideTheListByTheirValue) {
  const protocol::Parameter& unit = *protocol::FindParameterByName("TensUnit");
  protocol::ParameterValue value;
  value.parameter = &unit;
  // A byte inside the list reads as its entry's text.
  value.byte = 2;
  EXPECT_EQ(ValueWords(value), "N");
  // A byte past the list shows as its number in brackets, and EntryText has nothing for it.
  value.byte = 200;
  EXPECT_EQ(ValueWords(value), "(200)");
  EXPECT_FALSE(EntryText(unit, 200));
}

}  // namespace
}  // namespace vestrix::config
