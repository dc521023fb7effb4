/*
 * Tests the console program's audit subcommands against the log that parameter writes and actions
 * leave behind. Each command goes through the fixture's run, which gives back an exit code with
 * the captured output and error text; shown prepends "audit show", requires success and splits the
 * output into lines. Records are checked for count, order and before/after values, then filtered,
 * formatted as CSV or JSON, verified as a chain, edited by hand, and made unwritable by putting a
 * directory where the log goes.
 */
#include "audit/audit_log.h"
#include "cli/exit_code.h"
#include "console_fixture.h"

#include <QFile>

#include <fstream>
#include <string>
#include <vector>

namespace vestrix::cli {
namespace {

class AuditCommand : public ConsoleFixture {
 protected:
  QString log() const { return dir.filePath(QStringLiteral("vestrix-audit.log")); }
  // Taken by value so the prefix can be inserted in front; an empty vector runs plain "audit
  // show".
  std::vector<std::string> shown(std::vector<std::string> options = {}) {
    options.insert(options.begin(), {"audit", "show"});
    const ConsoleRun r = run(options);
    EXPECT_EQ(r.code, kDone) << r.err;
    return Lines(r.out);
  }
};

// What each record says after its time, origin and instrument (the
// simulated one has no serial number).
std::string Change(const std::string& line) {
  const std::string origin = " vestrix-cli 1.10 (no serial) ";
  // A line without the origin marker is returned whole, so a failed comparison shows the entire
  // record.
  const std::size_t at = line.find(origin);
  return at == std::string::npos ? line : line.substr(at + origin.size());
}

TEST_F(AuditCommand, EveryChangeLeavesOneRecordWithBeforeAndAfter) {
  ConsoleRun r = run({"get", "all", "--json"});
  ASSERT_EQ(r.code, kDone) << r.err;
  std::ofstream(path("instrument.json")) << r.out;
  // The saved JSON is restored later, which reverts both parameter writes but not the tare.
  EXPECT_EQ(shown().size(), 0u);  // reading changes nothing

  ASSERT_EQ(run({"set", "TensCoef", "3"}).code, kDone);
  ASSERT_EQ(run({"set", "TensUnit", "Pound"}).code, kDone);
  ASSERT_EQ(run({"tare"}).code, kDone);
  r = run({"set", "--from", path("instrument.json")});
  ASSERT_EQ(r.code, kDone) << r.err;

  std::vector<std::string> lines = shown();
  // Two sets, one tare and the two values the restore changes back make five records.
  ASSERT_EQ(lines.size(), 5u);
  for (std::string& line : lines) line = Change(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"TensCoef 1 -> 3, confirmed", "TensUnit N -> Pound, confirmed",
                                             "action tare, confirmed", "TensCoef 3 -> 1, confirmed",
                                             "TensUnit Pound -> N, confirmed"}));
  // The lower-case name still matches both TensUnit records.
  EXPECT_EQ(shown({"--param", "tensunit"}).size(), 2u);
  EXPECT_EQ(shown({"--since", "2100-01-01"}).size(), 0u);
  EXPECT_EQ(shown({"--device", "no-such-serial"}).size(), 0u);

  const std::vector<std::string> csv = shown({"--format", "csv"});
  // One heading line plus the five records.
  ASSERT_EQ(csv.size(), 6u);
  EXPECT_EQ(csv[0].substr(0, 20), "time;user;host;progr");
  EXPECT_NE(csv[1].find(";vestrix-cli;"), std::string::npos);
  EXPECT_NE(csv[1].find(";write;TensCoef;1;3;yes;"), std::string::npos);
  const std::vector<std::string> json = shown({"--format", "json"});
  ASSERT_EQ(json.size(), 5u);
  EXPECT_EQ(json[2].substr(0, 13), "{\"confirmed\":");
  // The marker starts 75 characters from the end: its own 9, then 64 hash characters, the closing
  // quote and the brace.
  EXPECT_EQ(json[2].substr(json[2].size() - 75, 9), ",\"hash\":\"");

  r = run({"audit", "verify"});
  EXPECT_EQ(r.code, kDone);
  EXPECT_EQ(r.out, "the audit log's 5 records hold their chain (1 file)\n");
  r = run({"audit", "path"});
  EXPECT_EQ(r.out, QDir::toNativeSeparators(log()).toStdString() + "\n");
}

TEST_F(AuditCommand, AByteEditedInAMiddleRecordIsNamed) {
  for (const char* value : {"2", "3", "4"}) ASSERT_EQ(run({"set", "TensCoef", value}).code, kDone);
  QFile file(log());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray content = file.readAll();
  file.close();
  // middle is the start of the second record, the write from 2 to 3; offset 7 into "new":"3" is
  // the 3 itself, so the content changes while its stored hash does not.
  const qsizetype middle = content.indexOf('\n') + 1;
  const qsizetype at = content.indexOf("\"new\":\"3\"", middle);
  ASSERT_GT(at, middle);
  content[at + 7] = '8';
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
  file.close();

  ConsoleRun r = run({"audit", "verify"});
  EXPECT_EQ(r.code, kCheckFailed);
  EXPECT_EQ(r.out, "the audit log's chain is broken at record 2 (" + QDir::toNativeSeparators(log()).toStdString() +
                       ", line 2) is not as it was written (its hash does not match its content)\n");
  // Shown all the same, with the break said.
  r = run({"audit", "show"});
  EXPECT_EQ(r.code, kDone);
  EXPECT_NE(r.err.find("broken at record 2"), std::string::npos);
}

TEST_F(AuditCommand, AChangeTheLogCannotKeepEndsWith6AfterItIsMade) {
  // A directory with the log's name cannot be opened as a file, so the write reaches the
  // instrument and reads back but cannot be recorded.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("vestrix-audit.log")));
  const ConsoleRun r = run({"set", "TensCoef", "3"});
  EXPECT_EQ(r.code, kOutputFailed);
  EXPECT_EQ(r.out, "sent TensCoef 3\nreads back 3\n");
  EXPECT_NE(r.err.find("the audit log did not keep TensCoef"), std::string::npos) << r.err;
}

TEST_F(AuditCommand, RefusesWhatItDoesNotTake) {
  const std::vector<std::vector<std::string>> mistakes = {{"audit"},
                                                          {"audit", "erase"},
                                                          {"audit", "show", "--since", "yesterday"},
                                                          {"audit", "show", "--format", "xml"},
                                                          {"audit", "verify", "--param", "TensCoef"}};
  for (const std::vector<std::string>& mistake : mistakes) {
    const ConsoleRun r = run(mistake);
    EXPECT_EQ(r.code, kUsage) << mistake.back() << ": " << r.err;
  }
  // Every usage mistake is refused before the fixture counts a platform as made.
  EXPECT_EQ(platformsMade, 0);
  const ConsoleRun r = run({"audit", "verify"});
  EXPECT_EQ(r.code, kDone);
  // Only the first 34 characters are compared; an empty log still verifies as done.
  EXPECT_EQ(r.out.substr(0, 34), "the audit log holds no record yet ");
}

}  // namespace
}  // namespace vestrix::cli
