/*
 * Tests SpecimenNumbering and BatchRecord::specimenOf. SpecimenNumbering reads an ID pattern and
 * puts a test number into each of its {n} places. specimenOf takes an ID typed for one test before
 * the pattern. When Read refuses a pattern, it returns an empty optional and fills the error with
 * the bad part and its place. The cases show it refusing an unknown name, widths such as :3 and
 * :010, an unclosed or stray brace, a control character and a pattern longer than
 * kMaxSpecimenNumbering.
 */
#include "capture/numbered_labels.h"

#include "capture/batch_record.h"

#include <gtest/gtest.h>

namespace vestrix::capture {
namespace {

TEST(SpecimenNumbering, GivesEachTestItsID) {
  struct Case {
    const char* pattern;
    int number;
    const char* id;
  };
  // Zero padding never cuts a number, so 1234 keeps four digits. Doubled braces give literal
  // braces, and a pattern without {n}, or an empty one, comes back as given. Non-ASCII text is
  // kept.
  for (const Case c : {Case{"LOT42-{n:03}", 7, "LOT42-007"}, Case{"LOT42-{n:03}", 1234, "LOT42-1234"},
                       Case{"S{n}", 12, "S12"}, Case{"{{{n}}}", 5, "{5}"}, Case{"no number", 3, "no number"},
                       Case{"", 3, ""}, Case{"A{n:09}/{n}", 42, "A000000042/42"}, Case{"żółw-{n:02}", 4, "żółw-04"}}) {
    QString error;
    const std::optional<SpecimenNumbering> p = SpecimenNumbering::Read(QString::fromUtf8(c.pattern), &error);
    ASSERT_TRUE(p) << c.pattern << ": " << error.toStdString();
    EXPECT_EQ(p->idOf(c.number), QString::fromUtf8(c.id)) << c.pattern;
  }
}

TEST(SpecimenNumbering, RefusesWhatIsNoPatternWithItsPlace) {
  struct Case {
    const char* pattern;
    const char* says;
  };
  for (const Case c :
       {Case{"LOT-{x}", "'{x}' at 5"}, Case{"LOT-{n:3}", "'{n:3}' at 5"}, Case{"LOT-{n:010}", "'{n:010}' at 5"},
        Case{"LOT-{n", "'{n' at 5"}, Case{"LOT}", "'}' at 4"}, Case{"a\tb", "control character"}}) {
    QString error;
    EXPECT_FALSE(SpecimenNumbering::Read(QString::fromUtf8(c.pattern), &error)) << c.pattern;
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.pattern << ": " << error.toStdString();
  }
  QString error;
  EXPECT_FALSE(SpecimenNumbering::Read(QString(kMaxSpecimenNumbering + 1, u'x'), &error));
}

TEST(BatchRecord, ATypedIDGoesBeforeThePatterns) {
  BatchRecord r;
  r.specimenPattern = QStringLiteral("P{n:02}");
  r.specimens[2] = QStringLiteral("re-cut");
  EXPECT_EQ(r.specimenOf(1), QStringLiteral("P01"));
  EXPECT_EQ(r.specimenOf(2), QStringLiteral("re-cut"));
  r.specimenPattern = QStringLiteral("{bad}");
  // A pattern Read refuses gives an empty ID for tests without a typed one, not an error.
  EXPECT_EQ(r.specimenOf(1), QString());
}

}  // namespace
}  // namespace vestrix::capture
