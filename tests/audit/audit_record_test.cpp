/*
 * Builds single audit record lines with RecordLine and reads them back with ReadRecord, which
 * refuses any line that is not byte for byte as written. It then checks chains of such lines with
 * ChainVerifier. Chain makes n lines, the first linked to Genesis() and each next one to the hash
 * read from the line before. FirstBreak feeds the lines in order and gives the number, counted
 * from 1, of the first record that does not hold. A parameterised suite applies one tampering per
 * case to six chained lines.
 */
#include "audit/audit_record.h"

#include "audit/audit_chain.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vestrix::audit {
namespace {

const Origin kOrigin{QStringLiteral("ewa"), QStringLiteral("lab-pc"), QStringLiteral("vestrix-cli"),
                     QStringLiteral("1.10")};

AuditEntry Write(const QString& parameter, const QString& from, const QString& to) {
  return {QStringLiteral("write"), QStringLiteral("SN0042"), parameter, from, to, true, QString()};
}

// A log of lines as the program writes them, chained from the first.
std::vector<QByteArray> Chain(int n) {
  std::vector<QByteArray> lines;
  QByteArray previous = Genesis();
  for (int i = 0; i < n; ++i) {
    // The seconds digit is i, so the time stays well formed only while n is at most 10.
    lines.push_back(RecordLine("2026-12-16T10:00:0" + QByteArray::number(i) + ".000+01:00", kOrigin,
                               Write(QStringLiteral("TensCoef"), QString::number(i), QString::number(i + 1)),
                               previous));
    QString why;
    previous = ReadRecord(lines.back(), &why)->hash;
  }
  return lines;
}

// The first record that breaks the chain, 0 when it holds.
qint64 FirstBreak(const std::vector<QByteArray>& lines) {
  ChainVerifier chain;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Records are numbered from 1 as they are fed, which is how Tampering::firstBreak counts.
    if (!chain.feed(lines[i], QStringLiteral("log"), static_cast<qint64>(i) + 1)) return chain.broken()->record;
  }
  return 0;
}

TEST(AuditRecord, ReadsBackWhatWasWrittenEvenWithQuotesAndOtherScripts) {
  // Quotes, a semicolon, letters beyond ASCII and a newline in one value, with confirmed left
  // empty, must all come back. The newline must not appear raw, so that the record stays on one
  // line.
  AuditEntry entry = Write(QStringLiteral("TensUnit"), QStringLiteral("N"), QStringLiteral("kN \"x\"; ąę\n"));
  entry.confirmed.reset();
  const QByteArray line = RecordLine("2026-12-16T10:00:00.000+01:00", kOrigin, entry, Genesis());
  EXPECT_FALSE(line.contains('\n'));
  EXPECT_TRUE(line.endsWith("\"}"));
  QString why;
  const std::optional<AuditRecord> record = ReadRecord(line, &why);
  ASSERT_TRUE(record) << why.toStdString();
  EXPECT_EQ(record->entry, entry);
  EXPECT_EQ(record->origin, kOrigin);
  EXPECT_EQ(record->previous, Genesis());
  EXPECT_EQ(record->time, "2026-12-16T10:00:00.000+01:00");
}

TEST(AuditRecord, AnyChangedByteIsSeen) {
  const QByteArray line = Chain(1).front();
  // Every byte, changed in turn: never read back as it was written.
  for (qsizetype i = 0; i < line.size(); ++i) {
    QByteArray edited = line;
    // Writing x, or y over an x, always changes the byte, and each such change must be refused
    // with a reason.
    edited[i] = static_cast<char>(edited[i] == 'x' ? 'y' : 'x');
    QString why;
    EXPECT_FALSE(ReadRecord(edited, &why)) << "byte " << i;
    EXPECT_FALSE(why.isEmpty());
  }
}

TEST(AuditRecord, AnEditThatKeepsTheJsonsMeaningIsAnEditToo) {
  QByteArray line = Chain(1).front();
  // One space after a key keeps the JSON's meaning but not its bytes.
  line.replace("\"user\":", "\"user\": ");
  QString why;
  EXPECT_FALSE(ReadRecord(line, &why));
  EXPECT_NE(why.indexOf(QLatin1String("not as it was written")), -1);
}

TEST(AuditRecord, AMemberWrittenTwiceIsNoRecordEvenWithItsHashMadeAnew) {
  const QByteArray line = Chain(1).front();
  const qsizetype at = line.lastIndexOf(",\"hash\":\"");
  // A second "user" after the first: JSON reads the last one.
  QByteArray content = line.left(at) + ",\"user\":\"mallory\"}";
  // The hash is taken over the content ending in its closing brace. Then the brace is dropped and
  // the hash member appended, so the line carries a hash made anew over the doubled member.
  const QByteArray hash = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
  content.chop(1);
  const QByteArray forged = content + ",\"hash\":\"" + hash + "\"}";
  QString why;
  // Starts as Unreadable, so the check below shows that ReadRecord set Edited.
  RecordFault fault = RecordFault::Unreadable;
  EXPECT_FALSE(ReadRecord(forged, &why, &fault));
  EXPECT_EQ(fault, RecordFault::Edited);
  EXPECT_NE(why.indexOf(QLatin1String("form this program writes")), -1);
}

TEST(AuditChain, HoldsAsWritten) { EXPECT_EQ(FirstBreak(Chain(6)), 0); }

// What is done to a log of six records, and the first record that breaks.
struct Tampering {
  const char* name;
  void (*apply)(std::vector<QByteArray>&);
  qint64 firstBreak;
};

class AuditChainTampered : public ::testing::TestWithParam<Tampering> {};

TEST_P(AuditChainTampered, BreaksWhereItWasDone) {
  std::vector<QByteArray> lines = Chain(6);
  GetParam().apply(lines);
  EXPECT_EQ(FirstBreak(lines), GetParam().firstBreak);
}

// Six records, numbered from 1. Editing or removing the third breaks at 3. Swapping the second and
// third breaks at 2, since the third's link names the second. Dropping the first breaks at 1.
// Rewriting the fourth whole leaves it linked, but the fifth's link names the fourth's old hash,
// so the break is at 5. An empty line before the fifth breaks at 5, and cutting the sixth short
// breaks at 6.
INSTANTIATE_TEST_SUITE_P(
    Tamperings, AuditChainTampered,
    ::testing::Values(
        Tampering{"AByteOfAMiddleRecord", [](std::vector<QByteArray>& l) { l[2].replace("\"ewa\"", "\"eve\""); }, 3},
        Tampering{"AMiddleRecordRemoved", [](std::vector<QByteArray>& l) { l.erase(l.begin() + 2); }, 3},
        Tampering{"TwoRecordsSwapped", [](std::vector<QByteArray>& l) { std::swap(l[1], l[2]); }, 2},
        Tampering{"TheFirstRemoved", [](std::vector<QByteArray>& l) { l.erase(l.begin()); }, 1},
        Tampering{"ARecordRewrittenWithItsHash",
                  [](std::vector<QByteArray>& l) {
                    // Rewritten whole (new hash and all): the next one no longer follows.
                    QString why;
                    const AuditRecord r = *ReadRecord(l[3], &why);
                    l[3] = RecordLine(r.time, r.origin, Write(QStringLiteral("TensCoef"), "3", "99"), r.previous);
                  },
                  5},
        Tampering{"AnEmptyLineInserted", [](std::vector<QByteArray>& l) { l.insert(l.begin() + 4, QByteArray()); }, 5},
        Tampering{"ALineCutShort", [](std::vector<QByteArray>& l) { l[5].chop(10); }, 6}),
    [](const ::testing::TestParamInfo<Tampering>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vestrix::audit
