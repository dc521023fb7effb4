// vestrix-cli methods and tests --method: a lab's method handed to another
// PC as a file keeps its rules, and the tests are judged by them.
#include "cli/console_fixture.h"
#include "cli/exit_code.h"
#include "methods/method_book.h"
#include "methods/method_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace vestrix::cli {
namespace {

// Fixture for the methods tests. It stores method books through bookPath and writes record files
// with recordOneTest, so each test can check a book's contents directly and through the command
// line.
class MethodsCommand : public ConsoleFixture {
 protected:
  // The method book lies beside the runner's config.ini, so a second ConsoleRunner with its own
  // folder has a separate, empty book.
  QString bookPath(const ConsoleRunner& runner) const {
    return methods::MethodsPathBeside(runner.dir.filePath(QStringLiteral("config.ini")));
  }
  // A tension method with limits 500 to 800 N and 100 counts/mm; every other rule stays at its
  // default, as the list line in the first test shows (start 10, end 5, before 0.5, after 0.5).
  static methods::Method Spring() {
    methods::Method m;
    m.name = QStringLiteral("Spring");
    m.rules.lowerLimit = 500;
    m.rules.upperLimit = 800;
    m.unit = QStringLiteral("N");
    m.displacement.countsPerMm = 100;
    return m;
  }
  // A record file of one pull test peaking at 650.30.
  std::string recordOneTest() {
    // Ten records 15 ms apart, with the milliseconds as the last time field: n = 5 gives
    // "10-12-2026;9:0:0:75;5;650.30;". The 650.30 peak lies inside Spring's 500 to 800 but below
    // Strict's 700.
    std::string text = "Date;Time;No.;Tensometr;\r\n";
    int n = 0;
    for (const char* v : {"0.00", "0.00", "0.00", "20.00", "400.00", "650.30", "400.00", "0.00", "0.00", "0.00"}) {
      text += "10-12-2026;9:0:0:" + std::to_string(n * 15) + ";" + std::to_string(n) + ";" + v + ";\r\n";
      ++n;
    }
    // Binary mode writes the "\r\n" endings exactly as given, with no newline translation.
    std::ofstream(path("day.csv"), std::ios::binary) << text;
    return path("day.csv");
  }
};

TEST_F(MethodsCommand, AnExportedMethodImportsOnAnotherPcWithTheSameRules) {
  methods::Method push;
  push.name = QStringLiteral("Crimp");
  push.rules.direction = capture::Direction::Compression;
  push.rules.startLevel = -10;
  push.rules.endLevel = -5;
  // ASSERT_FALSE expects SaveMethods to report no failure, because every later step reads this
  // book.
  ASSERT_FALSE(methods::SaveMethods(bookPath(*this), {Spring(), push}));

  ConsoleRun r = run({"methods", "list"});
  ASSERT_EQ(r.code, kDone) << r.err;
  // Methods are listed in saved order. Crimp has no limits, so they print as "none", and it has no
  // unit or counts/mm, so those fields are left out of its line.
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                              "Spring: tension, start 10, end 5, break 0, longest 0, before 0.5, after 0.5, lower 500, "
                              "upper 800, unit N, 100 counts/mm",
                              "Crimp: compression, start -10, end -5, break 0, longest 0, before 0.5, after 0.5, lower "
                              "none, upper none"}));
  // "spring" finds "Spring": method names are looked up without regard to case, as "strict" does
  // later.
  r = run({"methods", "export", "spring", path("spring.json")});
  ASSERT_EQ(r.code, kDone) << r.err;

  // Another PC: a settings folder of its own, no methods yet.
  ConsoleRunner other;
  r = other.run({"methods", "import", path("spring.json")});
  ASSERT_EQ(r.code, kDone) << r.err;
  // The import report goes to standard error, not standard output.
  EXPECT_NE(r.err.find("1 of 1 methods imported"), std::string::npos) << r.err;
  const methods::MethodBook there = methods::LoadMethods(bookPath(other));
  ASSERT_EQ(there.methods.size(), 1u) << there.error.toStdString();
  // Equality covers the whole Method, so every rule, the unit and the displacement survive the
  // export and import.
  EXPECT_EQ(there.methods.front(), Spring());
  // Shown as its file, it is the file that was exported.
  r = other.run({"methods", "show", "Spring"});
  // show prints the stored method as file text byte for byte equal to the exported file.
  EXPECT_EQ(r.out, file("spring.json"));

  // The same again changes nothing; a different method of that name is
  // refused whole, and what was kept stays.
  EXPECT_EQ(other.run({"methods", "import", path("spring.json")}).code, kDone);
  methods::Method changed = Spring();
  changed.rules.upperLimit = 900;
  // The same name with upper 900 instead of 800 makes a conflicting file.
  std::ofstream(path("changed.json"), std::ios::binary) << methods::MethodFileText({changed}).toStdString();
  r = other.run({"methods", "import", path("changed.json")});
  EXPECT_EQ(r.code, kUsage);
  EXPECT_NE(r.err.find("a different method named 'Spring'"), std::string::npos) << r.err;
  // A refused import leaves the other PC's book exactly as loaded before.
  EXPECT_EQ(methods::LoadMethods(bookPath(other)).methods, there.methods);
}

// One wrong command line: name labels the test case, and says is text that must appear on standard
// error.
struct Mistake {
  const char* name;
  std::vector<std::string> arguments;
  const char* says;
};

class MethodsMistake : public MethodsCommand, public ::testing::WithParamInterface<Mistake> {};

TEST_P(MethodsMistake, EndsWithAUsageLine) {
  // The book holds Spring, so "show Peel" fails for the unknown name, not for an empty book.
  ASSERT_FALSE(methods::SaveMethods(bookPath(*this), {Spring()}));
  // Version 9 is what the import_newer case needs to be refused as coming from a newer program.
  std::ofstream(path("bad.json"), std::ios::binary) << "{\"format\": \"vestrix-methods\", \"version\": 9}";
  std::vector<std::string> arguments = GetParam().arguments;
  // Only the .json arguments move into the test's folder; none.json stays absent, so
  // import_missing sees no file.
  for (std::string& a : arguments) {
    if (a.ends_with(".json")) a = path(a);  // the test's folder
  }
  const ConsoleRun r = run(arguments);
  EXPECT_EQ(r.code, kUsage);
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
}

// The name callback gives each case a readable test name, such as
// Cases/MethodsMistake.unknown_method.
INSTANTIATE_TEST_SUITE_P(
    Cases, MethodsMistake,
    ::testing::Values(Mistake{"unknown_action", {"methods", "delete"}, "none of list, show, export, import"},
                      Mistake{"show_without_name", {"methods", "show"}, "usage: vestrix-cli methods show NAME"},
                      Mistake{"unknown_method", {"methods", "show", "Peel"}, "no method is named 'Peel'"},
                      Mistake{"import_missing", {"methods", "import", "none.json"}, "no such file"},
                      Mistake{"import_newer", {"methods", "import", "bad.json"}, "newer program"}),
    [](const ::testing::TestParamInfo<Mistake>& info) { return std::string(info.param.name); });

// The method's limits judge the test; an option beside it overrides its
// field; a file of one method serves as well.
TEST_F(MethodsCommand, TestsAreJudgedByTheMethodAndTheOptionsBesideIt) {
  const std::string day = recordOneTest();
  methods::Method strict = Spring();
  strict.name = QStringLiteral("Strict");
  strict.rules.lowerLimit = 700;
  ASSERT_FALSE(methods::SaveMethods(bookPath(*this), {Spring(), strict}));
  // Spring's lower limit of 500 lets the 650.30 peak pass.
  EXPECT_EQ(run({"tests", "--from", day, "--method", "Spring"}).code, kDone);
  // Strict needs at least 700, so 650.30 fails with kCheckFailed.
  ConsoleRun r = run({"tests", "--from", day, "--method", "strict"});
  EXPECT_EQ(r.code, kCheckFailed) << r.err;
  // --lower 600 replaces Strict's 700 for this run only, so the same peak passes.
  EXPECT_EQ(run({"tests", "--from", day, "--method", "Strict", "--lower", "600"}).code, kDone);

  ASSERT_EQ(run({"methods", "export", "Strict", path("strict.json")}).code, kDone);
  // A one-method file judges exactly like the same method taken from the book.
  EXPECT_EQ(run({"tests", "--from", day, "--method-file", path("strict.json")}).code, kCheckFailed);

  // --method-file must hold exactly one method; two are refused as a usage error.
  std::ofstream(path("two.json"), std::ios::binary) << methods::MethodFileText({Spring(), strict}).toStdString();
  r = run({"tests", "--from", day, "--method-file", path("two.json")});
  EXPECT_EQ(r.code, kUsage);
  EXPECT_NE(r.err.find("holds 2 methods"), std::string::npos) << r.err;
  r = run({"tests", "--from", day, "--method", "Spring", "--method-file", path("strict.json")});
  EXPECT_EQ(r.code, kUsage);
  EXPECT_NE(r.err.find("not both"), std::string::npos) << r.err;
  r = run({"tests", "--from", day, "--method", "Peel"});
  EXPECT_EQ(r.code, kUsage);
  EXPECT_NE(r.err.find("no method is named 'Peel'"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vestrix::cli
