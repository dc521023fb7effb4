// A verification kept as JSON and given as CSV: read back as written,
// refused when it does not fit its setup, and the certificate's table
// showing the very readings of the CSV.
#include "verification/verification_record.h"

#include "verification/verification_results.h"
#include "verification/verification_table.h"

#include <gtest/gtest.h>

namespace vestrix::verification {
namespace {

// With the default points, the single series has six loads, 0 to 500 in steps of 100, plus the
// unloading. Seven entries therefore make the record complete.
VerificationRecord Sample() {
  VerificationRecord r;
  r.setup.range = 500;
  r.setup.series = 1;
  // A non-ASCII name, checked at the end of the round trip.
  r.setup.operatorName = QStringLiteral("Zo\u0142zia");
  r.setup.reference = {QStringLiteral("Ref 5 kN"), QStringLiteral("R-7"), QStringLiteral("PCA 12/26"), 0.05};
  r.instrument = {QStringLiteral("VX-1"), QStringLiteral("1.02"), QStringLiteral("N")};
  r.program = QStringLiteral("vestrix-cli 1.10");
  r.started = "2026-12-16T10:00:00.000+01:00";
  r.classes = DefaultClasses();
  const double readings[] = {0.01, 100.3, 200.61, 300.9, 401.2, 501.5};
  for (const double x : readings) r.taken.push_back({false, x});
  // A skipped entry keeps a reading of 0, which the CSV writes as "skipped".
  r.taken.push_back({true, 0});  // the unloading, skipped
  return r;
}

TEST(VerificationRecord, JsonReadsBackAsWritten) {
  const VerificationRecord r = Sample();
  QString why;
  const std::optional<VerificationRecord> back = ReadRecordJson(RecordJson(r), &why);
  ASSERT_TRUE(back) << why.toStdString();
  // The serialized bytes are compared, so any field lost or changed on reading shows up.
  EXPECT_EQ(RecordJson(*back), RecordJson(r));
  EXPECT_TRUE(back->complete());
  EXPECT_TRUE(back->taken.back().skipped);
  EXPECT_EQ(back->setup.operatorName, r.setup.operatorName);
}

TEST(VerificationRecord, WhatDoesNotFitIsRefused) {
  // Each case changes one piece of text in valid JSON, so only that change can cause the refusal.
  const QByteArray good = RecordJson(Sample());
  struct Case {
    const char* name;
    QByteArray from, to;
  };
  const Case cases[] = {
      {"not JSON", "{", "["},
      {"another version", "\"version\": 1", "\"version\": 2"},
      {"a range of zero", "\"range\": 500", "\"range\": 0"},
      {"a reading that is text", "100.3", "\"100.3\""},
      {"a class without limits", "\"q\": 0.5", "\"q\": 0"},
      {"a class not in its table", "\"class\": \"1\"", "\"class\": \"7\""},
  };
  for (const Case& c : cases) {
    QByteArray bad = good;
    bad.replace(c.from, c.to);
    // Guards that the text to replace is present; otherwise the case would test the good JSON.
    ASSERT_NE(bad, good) << c.name;
    QString why;
    EXPECT_FALSE(ReadRecordJson(bad, &why)) << c.name;
    // A refusal must also say why.
    EXPECT_FALSE(why.isEmpty()) << c.name;
  }
  // More readings than steps.
  VerificationRecord many = Sample();
  // An eighth entry, beyond the seven steps. RecordJson writes it; only reading refuses it.
  many.taken.push_back({false, 1});
  QString why;
  EXPECT_FALSE(ReadRecordJson(RecordJson(many), &why));
}

TEST(VerificationRecord, TheCsvHoldsEveryStepAndTheTableItsReadings) {
  const VerificationRecord r = Sample();
  const QByteArray csv = ReadingsCsv(r);
  // Fields are separated by semicolons and lines end in CRLF.
  EXPECT_TRUE(csv.startsWith("series;pass;point_percent;load;reading\r\n"));
  // Series are counted from 1 here. The load is 40 % of 500, and values are written with four
  // decimals.
  EXPECT_TRUE(csv.contains("1;increasing;40;200.0000;200.6100\r\n"));
  EXPECT_TRUE(csv.endsWith("1;unloaded;0;0.0000;skipped\r\n"));
  // Every increasing reading of the CSV is the table's X1 of its point.
  const std::vector<QStringList> rows = TableRows(r, Compute(r));
  // trimmed drops the final CRLF, so there is no empty last line. The '\r' left on each line is
  // removed by the trimmed below.
  const QList<QByteArray> lines = csv.trimmed().split('\n');
  int matched = 0;
  // Skips the header.
  for (const QByteArray& line : lines.mid(1)) {
    const QList<QByteArray> f = line.trimmed().split(';');
    if (f[1] != "increasing") continue;
    for (const QStringList& row : rows) {
      // row[0] holds the point percent as the CSV writes it, and row[2] holds the point's X1
      // reading.
      if (row[0] == QString::fromLatin1(f[2])) {
        EXPECT_EQ(row[2], QString::fromLatin1(f[4]));
        ++matched;
      }
    }
  }
  // Six matches: one table row for each increasing point.
  EXPECT_EQ(matched, 6);
  EXPECT_EQ(TableColumns(1, false).size(), rows.front().size());
  // The sign is always written, with three decimals.
  EXPECT_EQ(PercentText(0.3), QStringLiteral("+0.300"));
  // The decimal separator is chosen by the caller. -0.0123 rounds to -0.012.
  EXPECT_EQ(PercentText(-0.0123, QLatin1Char(',')), QStringLiteral("-0,012"));
}

}  // namespace
}  // namespace vestrix::verification
