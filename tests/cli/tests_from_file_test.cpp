// vestrix-cli tests --from FILE: a day's recording judged again from a
// script, as the Charts page's review judges it, with the same output and
// exit codes as on the instrument.
#include "cli/console_fixture.h"
#include "cli/exit_code.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace vestrix::cli {
namespace {

class TestsFromFile : public ConsoleFixture {
 protected:
  // A record file of one run: rest, a ramp up to `peak` (as printed), and
  // back to rest, a record every 15 ms with the PC's clock.
  std::string recordOneTest(const std::string& peak, const std::string& name = "day.csv") {
    std::string text = "Date;Time;No.;Tensometr;\r\n";
    int n = 0;
    const auto record = [&](const std::string& value) {
      const int ms = n * 15;
      text += "10-12-2026;9:0:" + std::to_string(ms / 1000) + ":" + std::to_string(ms % 1000) + ";" +
              std::to_string(n) + ";" + value + ";\r\n";
      ++n;
    };
    for (int i = 0; i < 10; ++i) record("0.00");
    for (const char* v : {"20.00", "200.00", "400.00"}) record(v);
    record(peak);
    for (const char* v : {"400.00", "20.00"}) record(v);
    for (int i = 0; i < 10; ++i) record("0.00");
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
};

// A peak recorded as 650.30 passes a lower limit of 650.3 (the value that
// is printed equal to the limit is equal to it) and fails 650.31.
TEST_F(TestsFromFile, APeakPrintedEqualToTheLimitPasses) {
  const std::string file = recordOneTest("650.30");
  ConsoleRun r = run({"tests", "--from", file, "--lower", "650.3"});
  EXPECT_EQ(r.code, kDone) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_EQ(lines[1].rfind("1;10-12-2026;9:0:0:150;", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find(";650.3000;"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(";end level;;PASS;0;"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[3].rfind("1;1;0;0;650.3000;", 0), 0u) << lines[3];
  r = run({"tests", "--from", file, "--lower", "650.31"});
  EXPECT_EQ(r.code, kCheckFailed) << r.err;
  EXPECT_NE(Lines(r.out).at(1).find(";FAIL;"), std::string::npos) << r.out;
  // The upper limit alike: 800.01 read as 800.01 is within 800.01.
  const std::string upper = recordOneTest("800.01", "upper.csv");
  EXPECT_EQ(run({"tests", "--from", upper, "--upper", "800.01"}).code, kDone);
  EXPECT_EQ(run({"tests", "--from", upper, "--upper", "800"}).code, kCheckFailed);
}

// A file without a test judged nothing: 8, said on standard error; a file
// that is no record file, or none at all, is a usage error.
TEST_F(TestsFromFile, NothingToJudgeOrNoRecordFile) {
  std::ofstream(path("rest.csv"), std::ios::binary) << "Date;Time;Tensometr;\r\n10-12-2026;9:0:0:0;0.00;\r\n"
                                                       "10-12-2026;9:0:0:15;1.00;\r\n";
  ConsoleRun r = run({"tests", "--from", path("rest.csv")});
  EXPECT_EQ(r.code, kNothingJudged) << r.err;
  EXPECT_EQ(r.err, "vestrix-cli: no test was judged: no test was captured\n");
  EXPECT_EQ(Lines(r.out).size(), 3u) << r.out;  // the header and the batch's two lines
  std::ofstream(path("notes.txt"), std::ios::binary) << "not a record file\n";
  r = run({"tests", "--from", path("notes.txt")});
  EXPECT_EQ(r.code, kUsage);
  EXPECT_NE(r.err.find("is not a record file of this program"), std::string::npos) << r.err;
  r = run({"tests", "--from", path("missing.csv")});
  EXPECT_EQ(r.code, kUsage);
  EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
  r = run({"tests", "--from", path("notes.txt"), "--count", "2"});
  EXPECT_EQ(r.code, kUsage);
}

// Taken from the file alone: no instrument is asked (none is plugged in),
// and a run recorded without the clock gives tests without a date.
TEST_F(TestsFromFile, NeedsNoInstrumentAndGivesNoMadeUpDates) {
  specs.clear();
  std::ofstream(path("elapsed.csv"), std::ios::binary)
      << "No.;Tensometr;\r\n0;0.00;\r\n1;0.00;\r\n2;50.00;\r\n3;60.00;\r\n4;0.00;\r\n5;0.00;\r\n";
  const ConsoleRun r = run({"tests", "--from", path("elapsed.csv")});
  EXPECT_EQ(r.code, kDone) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_EQ(lines[1].rfind("1;;;;", 0), 0u) << lines[1];
}

// Compression asked for on the command line turns the page's levels over:
// the default 10 and 5 become -10 and -5 rather than an error about a file.
TEST_F(TestsFromFile, CompressionWithoutLevelsTurnsThePagesLevelsOver) {
  std::ofstream(path("push.csv"), std::ios::binary)
      << "No.;Tensometr;\r\n0;0.00;\r\n1;-20.00;\r\n2;-300.00;\r\n3;-20.00;\r\n4;0.00;\r\n";
  const ConsoleRun r = run({"tests", "--from", path("push.csv"), "--direction", "compression"});
  EXPECT_EQ(r.code, kDone) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_NE(lines[1].find(";-300.0000;"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace vestrix::cli
