// What is kept of each instrument's verifications beside the settings: the
// one under way, to resume or drop, and the finished ones, the newest of
// which says when it was last verified.
#include "verification/verification_store.h"

#include "verification/verification_classes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vestrix::verification {
namespace {

// A record with one reading per step, so it is complete. Its finished time and best class are
// taken as given.
VerificationRecord Finished(const QString& serial, const QByteArray& when, const QString& best) {
  VerificationRecord r;
  r.setup.range = 100;
  r.setup.series = 1;
  r.setup.operatorName = QStringLiteral("Anna");
  r.instrument.serial = serial;
  r.classes = DefaultClasses();
  r.finished = when;
  r.bestClass = best;
  // The count follows Steps rather than a fixed number, so the record stays complete if the
  // default points change.
  for (std::size_t i = 0; i < Steps(r.setup).size(); ++i) r.taken.push_back({false, 1});
  return r;
}

class VerificationStore : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary folder. The settings file is never created; the store only
  // places its files beside that path.
  QTemporaryDir dir;
  QString settings() const { return dir.filePath(QStringLiteral("config.ini")); }
};

TEST_F(VerificationStore, AnIncompleteVerificationIsKeptUntilFinishedOrDiscarded) {
  // An empty finished time, with the readings cut to three, makes a verification still under way.
  VerificationRecord r = Finished(QStringLiteral("VX/7"), "", QString());
  r.taken.resize(3);
  // Every write in these tests asserts a false result, which stands for success.
  ASSERT_FALSE(KeepIncomplete(settings(), r));
  QString why;
  const std::optional<VerificationRecord> kept = Incomplete(settings(), QStringLiteral("VX/7"), &why);
  ASSERT_TRUE(kept) << why.toStdString();
  EXPECT_EQ(kept->taken.size(), 3u);
  // The serial's slash does not make a folder of its own.
  EXPECT_TRUE(InstrumentFolder(settings(), QStringLiteral("VX/7")).endsWith(QStringLiteral("verifications/VX_7")));
  // Another instrument has none kept.
  EXPECT_FALSE(Incomplete(settings(), QStringLiteral("VX-8"), &why));
  ASSERT_FALSE(DiscardIncomplete(settings(), QStringLiteral("VX/7")));
  EXPECT_FALSE(Incomplete(settings(), QStringLiteral("VX/7"), &why));
  // Having nothing kept is not an error, so no reason is given.
  EXPECT_TRUE(why.isEmpty());
  // Finishing drops it too.
  ASSERT_FALSE(KeepIncomplete(settings(), r));
  // Keeping a finished record for the same serial removes the one under way.
  ASSERT_FALSE(KeepFinished(settings(), Finished(QStringLiteral("VX/7"), "2026-12-16T10:00:00.000+01:00", "1")));
  EXPECT_FALSE(Incomplete(settings(), QStringLiteral("VX/7"), &why));
}

TEST_F(VerificationStore, TheNewestFinishedOneIsTheLastVerifiedAndADamagedOneDoesNotHideTheOneBefore) {
  // Nothing is kept yet.
  EXPECT_FALSE(LastVerified(settings(), QStringLiteral("VX-1")));
  ASSERT_FALSE(KeepFinished(settings(), Finished(QStringLiteral("VX-1"), "2025-11-02T09:00:00.000+01:00", "2")));
  ASSERT_FALSE(KeepFinished(settings(), Finished(QStringLiteral("VX-1"), "2026-12-01T09:00:00.000+01:00", "1")));
  // This one is newer but belongs to another instrument, so it does not count for VX-1.
  ASSERT_FALSE(KeepFinished(settings(), Finished(QStringLiteral("VX-2"), "2026-12-15T09:00:00.000+01:00", "3")));
  EXPECT_EQ(LastVerified(settings(), QStringLiteral("VX-1"))->bestClass, QStringLiteral("1"));
  // Truncated JSON, named for 10 December, which is after the 1 December record. It cannot be
  // read, and the 1 December record is still returned.
  QFile damaged(
      QDir(InstrumentFolder(settings(), QStringLiteral("VX-1"))).filePath(QStringLiteral("20261210090000.json")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("{\"version\": 1, \"rang");
  damaged.close();
  EXPECT_EQ(LastVerified(settings(), QStringLiteral("VX-1"))->finished, QByteArray("2026-12-01T09:00:00.000+01:00"));
}

TEST_F(VerificationStore, AVerificationIsOverdueOnceItsMonthsHavePassed) {
  const VerificationRecord last = Finished(QStringLiteral("VX-1"), "2025-12-16T10:00:00.000+01:00", "1");
  // Turns ISO text into the epoch milliseconds that Overdue takes.
  const auto at = [](const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
  };
  // One minute short of twelve months.
  EXPECT_FALSE(Overdue(last, at("2026-12-16T09:59:00.000+01:00"), 12));
  // Exactly twelve months later already counts as overdue.
  EXPECT_TRUE(Overdue(last, at("2026-12-16T10:00:00.000+01:00"), 12));
  EXPECT_FALSE(Overdue(last, at("2030-01-01T00:00:00Z"), 0));  // no interval chosen
  VerificationRecord undated = last;
  undated.finished = "yesterday";
  // A finished time that cannot be read counts as overdue.
  EXPECT_TRUE(Overdue(undated, at("2026-01-01T00:00:00Z"), 12));
}

TEST_F(VerificationStore, TheClassesTableIsKeptAndADamagedOneFallsBackToTheDefaults) {
  QString why;
  // With no classes file yet, the four defaults come back with no reason.
  EXPECT_EQ(LoadClasses(settings(), &why).size(), 4u);
  EXPECT_TRUE(why.isEmpty());
  std::vector<VerificationClass> lab = DefaultClasses();
  lab.push_back({QStringLiteral("5"), 5, 5, 7.5, 0.5});
  // Saved beside the settings, then read back with the added class.
  ASSERT_FALSE(SaveClasses(settings(), lab));
  EXPECT_EQ(LoadClasses(settings(), &why).size(), 5u);
  QFile file(ClassesPathBeside(settings()));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Renaming class 5 to 1 gives two classes the same name.
  file.write(ClassesJson(lab).replace("\"name\": \"5\"", "\"name\": \"1\""));  // two classes named 1
  file.close();
  // The whole damaged table is refused, so loading falls back to the four defaults, not five.
  EXPECT_EQ(LoadClasses(settings(), &why).size(), 4u);
  EXPECT_TRUE(why.contains(QStringLiteral("name of its own"))) << why.toStdString();
}

}  // namespace
}  // namespace vestrix::verification
