/*
 * Appends records to a hash-chained log with AppendRecord and checks them with VerifyLog, which
 * walks each file of the log and names the file and line of the first break. The fixture keeps the
 * log in a temporary folder. Its append writes n records with times one apart, and its lines
 * gathers each line ReadLog hands back. The tests cover numbered files, a removed file, an edited
 * byte, writers at once, a cut line, and the reasons returned when a folder is in the way or the
 * log is held.
 */
#include "audit/audit_log.h"

#include "record/file_access.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vestrix::audit {
namespace {

const Origin kOrigin{QStringLiteral("ewa"), QStringLiteral("lab-pc"), QStringLiteral("vestrix-cli"),
                     QStringLiteral("1.10")};

// Old value i and new value i+1 make each record differ, and let a record read back be compared
// with Write(i).
AuditEntry Write(int i) {
  return {QStringLiteral("write"),
          QStringLiteral("SN0042"),
          QStringLiteral("TensCoef"),
          QString::number(i),
          QString::number(i + 1),
          true,
          QString()};
}

class AuditLog : public ::testing::Test {
 protected:
  QString path() const { return dir.filePath(QStringLiteral("vestrix-audit.log")); }
  void append(int n, const AppendOptions& options = {}) {
    // A result of nothing means the record was written; any text is the reason it was not, and
    // ASSERT_EQ ends the helper at the first failure.
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(AppendRecord(path(), kOrigin, Write(i), 1796900000000 + i, options), std::nullopt);
  }
  std::vector<QByteArray> lines() const {
    std::vector<QByteArray> read;
    ReadLog(path(), [&read](const QByteArray& line, const QString&, qint64) {
      read.push_back(line);
      return true;
    });
    return read;
  }
  QTemporaryDir dir;
};

TEST_F(AuditLog, RecordsAreChainedOneALine) {
  EXPECT_TRUE(VerifyLog(path()).intact());
  EXPECT_EQ(VerifyLog(path()).records, 0);
  append(3);
  const LogCheck check = VerifyLog(path());
  EXPECT_TRUE(check.intact());
  EXPECT_EQ(check.records, 3);
  const std::vector<QByteArray> read = lines();
  ASSERT_EQ(read.size(), 3u);
  QString why;
  // The first record links to Genesis(), and each later one links to the hash of the one before
  // it.
  EXPECT_EQ(ReadRecord(read[0], &why)->previous, Genesis());
  EXPECT_EQ(ReadRecord(read[2], &why)->previous, ReadRecord(read[1], &why)->hash);
  EXPECT_EQ(ReadRecord(read[2], &why)->entry, Write(2));
  EXPECT_EQ(CurrentLogFile(path()), path());
}

TEST_F(AuditLog, TheChainGoesOnIntoTheNextFileAndAMissingFileBreaksIt) {
  // With 800 as the first option, twelve records spread over at least three files, and the chain
  // runs unbroken across them.
  append(12, AppendOptions{800, 3000});
  const LogFiles files = LogFilesOf(path());
  ASSERT_GE(files.files.size(), 3u);
  EXPECT_FALSE(files.missing);
  EXPECT_EQ(CurrentLogFile(path()), files.files.back());
  EXPECT_EQ(files.files[1], dir.filePath(QStringLiteral("vestrix-audit.2.log")));
  const LogCheck check = VerifyLog(path());
  EXPECT_TRUE(check.intact());
  EXPECT_EQ(check.records, 12);

  // A removed middle file breaks the chain there; the break is named in native separators and said
  // to be missing.
  ASSERT_TRUE(QFile::remove(files.files[1]));
  const LogCheck gap = VerifyLog(path());
  ASSERT_TRUE(gap.broken);
  EXPECT_EQ(gap.broken->file, QDir::toNativeSeparators(files.files[1]));
  EXPECT_NE(gap.broken->reason.indexOf(QLatin1String("missing")), -1);
}

TEST_F(AuditLog, AByteEditedInALaterFileIsNamedByFileAndLine) {
  append(12, AppendOptions{800, 3000});
  const QString second = LogFilesOf(path()).files.at(1);
  QFile file(second);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray content = file.readAll();
  file.close();
  // Finds the start of the second line. The + 7 below skips the seven characters of "old":" to
  // reach that value's first character, and 9 and 8 are swapped so that the byte always changes.
  const qsizetype secondLine = content.indexOf('\n') + 1;
  const qsizetype at = content.indexOf("\"old\":\"", secondLine) + 7;
  content[at] = content[at] == '9' ? '8' : '9';
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
  file.close();
  const LogCheck check = VerifyLog(path());
  ASSERT_TRUE(check.broken);
  EXPECT_EQ(check.broken->file, QDir::toNativeSeparators(second));
  EXPECT_EQ(check.broken->line, 2);
  // records counts those read intact before the break, so the broken record is the next one.
  EXPECT_EQ(check.broken->record, check.records + 1);
}

TEST_F(AuditLog, ProgramsAppendingAtOnceKeepTheChain) {
  std::vector<std::thread> writers;
  std::vector<int> failures(4, 0);
  for (int w = 0; w < 4; ++w) {
    // Four threads append 40 records each on one path; all 160 must land and chain as one.
    writers.emplace_back([this, w, &failures] {
      // Each opens the log on its own, as another program would.
      for (int i = 0; i < 40; ++i) {
        if (AppendRecord(path(), kOrigin, Write(w * 100 + i), 1796900000000 + i, AppendOptions{4000, 10000})) {
          ++failures[w];
        }
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
  const LogCheck check = VerifyLog(path());
  EXPECT_TRUE(check.intact()) << (check.broken ? check.broken->reason.toStdString() : "");
  EXPECT_EQ(check.records, 160);
}

TEST_F(AuditLog, ALineACrashCutShortStaysBrokenAndTheNextRecordStandsOnItsOwn) {
  append(2);
  {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("{\"time\":\"2026-12-16T10:");
  }
  append(1);
  const std::vector<QByteArray> read = lines();
  ASSERT_EQ(read.size(), 4u);
  QString why;
  EXPECT_TRUE(ReadRecord(read[3], &why));
  const LogCheck check = VerifyLog(path());
  ASSERT_TRUE(check.broken);
  EXPECT_EQ(check.broken->line, 3);
  EXPECT_EQ(check.records, 2);
}

TEST_F(AuditLog, WhatCannotBeWrittenIsSaidAndLeavesNothing) {
  // The log's name taken by a folder.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("vestrix-audit.log")));
  EXPECT_TRUE(AppendRecord(path(), kOrigin, Write(0), 1796900000000));
}

TEST_F(AuditLog, AFolderWhereTheNextFileWouldGoIsSaidNotLoopedOn) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("vestrix-audit.2.log")));
  append(2);  // below the size: the folder is not in the way
  // With 100 as the first option, the third record must go where the folder stands, so a reason
  // comes back and only the two records remain.
  EXPECT_TRUE(AppendRecord(path(), kOrigin, Write(2), 1796900000000, AppendOptions{100, 50}));
  EXPECT_EQ(VerifyLog(path()).records, 2);
}

TEST_F(AuditLog, ALogHeldTooLongIsSaidNotWaitedFor) {
  append(1);
  const record::files::Opened other = record::files::OpenForAppend(path());
  ASSERT_GE(other.fd, 0);
  int error = 0;
  // With the file claimed elsewhere, an append with 50 as its second option returns a reason
  // naming another program and writes no line. After Close, appending works again.
  ASSERT_TRUE(record::files::ClaimForRecording(other.fd, &error));
  const std::optional<QString> failed =
      AppendRecord(path(), kOrigin, Write(1), 1796900000000, AppendOptions{1 << 20, 50});
  record::files::Close(other.fd);
  ASSERT_TRUE(failed);
  EXPECT_NE(failed->indexOf(QLatin1String("held by another program")), -1);
  EXPECT_EQ(lines().size(), 1u);
  append(1);
  EXPECT_EQ(VerifyLog(path()).records, 2);
}

}  // namespace
}  // namespace vestrix::audit
