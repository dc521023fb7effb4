/*
 * Seals a batch into a folder of its own with SealBatch and checks it with VerifyBatchFolder,
 * which compares each file against the SHA256SUMS manifest and returns each problem as a line of
 * text. Spring builds the batch by feeding a CaptureRun two pulls and computing their figures.
 * FakeReport writes a report.pdf holding only the raw-data digest it is passed. The fixture's seal
 * expects no error, and afterChange seals a fresh folder, changes one file, checks it and removes
 * the folder, so each change starts from an untouched seal.
 */
#include "batch/batch_folder.h"

#include "capture/capture_run.h"
#include "figures/figure_table.h"
#include "methods/method_file.h"

#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace vestrix::batch {
namespace {

// Two spring pulls, 10 ms a sample, the crosshead's counter beside them.
SealedBatch Spring() {
  SealedBatch b;
  b.method.name = QStringLiteral("Spring/40 N");  // a slash: never a folder of its own
  b.method.displacement.countsPerMm = 100;
  b.method.rules.preSeconds = 0.05;
  b.method.rules.postSeconds = 0.05;
  capture::CaptureRun run(b.method.rules);
  std::int64_t now = 0;
  // Each pull has 20 samples at rest. Then force rises 2 a sample to 100 while the counter rises 5
  // a sample to 250. Then come 20 samples at zero force with the counter held, which makes 90
  // samples of 10 ms per pull.
  for (int test = 0; test < 2; ++test) {
    for (int i = 0; i < 20; ++i, now += 10) run.feed(now, 0, 0.0f);
    for (int i = 1; i <= 50; ++i, now += 10) run.feed(now, 2.0 * i, static_cast<float>(5 * i));
    for (int i = 0; i < 20; ++i, now += 10) run.feed(now, 0, 250.0f);
  }
  run.finish();
  b.data.header.program = QStringLiteral("test 1.0");
  b.data.unit = QStringLiteral("N");
  b.data.rules = b.method.rules;
  b.data.clock = {1'781'000'000'000, false, true};
  b.data.tests = run.capture().tests();
  b.data.ruleSets = run.capture().ruleSets();
  b.data.traces = run.traces();
  b.data.record.operatorName = QStringLiteral("Anna");
  b.data.record.lot = QStringLiteral("LOT 42");
  b.data.record.specimenPattern = QStringLiteral("L42-{n:03}");
  // The second test is excluded with a reason that holds a semicolon, the results file's
  // separator.
  b.data.record.exclusions[2] = QStringLiteral("clamp slipped; re-test");
  // Figures are computed before sealing, with the counter turned into mm through the method's
  // counts per mm.
  figures::ComputeFigures(b.data, capture::Direction::Tension, {}, b.method.displacement.mmPerCount());
  b.sealedMs = 1'781'000'100'000;
  return b;
}

std::optional<QString> FakeReport(const QString& path, const QByteArray& rawDigest) {
  QFile pdf(path);
  if (!pdf.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write the report");
  pdf.write("%PDF-1.4 raw data " + rawDigest + "\n");
  return std::nullopt;
}

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SealedFolder : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString seal(const SealedBatch& b = Spring()) {
    const SealResult r = SealBatch(dir.path(), b, QLatin1Char('.'), FakeReport);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    return r.folder;
  }
  // Changes what `change` does to one file of a fresh folder, and what
  // checking the folder then says.
  QStringList afterChange(const QString& name, const std::function<void(const QString&)>& change) {
    const QString folder = seal();
    change(folder + u'/' + name);
    const Verification v = VerifyBatchFolder(folder);
    EXPECT_FALSE(v.ok()) << name.toStdString();
    QDir(folder).removeRecursively();
    return v.problems;
  }
};

TEST_F(SealedFolder, HoldsEveryDocumentNamedFromDateMethodAndLotAndAllMatch) {
  const QString folder = seal();
  // The name joins the sealing time with the method and lot, each slash or space made an
  // underscore: "Spring/40 N" gives Spring_40_N, and "LOT 42" gives LOT_42.
  EXPECT_EQ(QDir(folder).dirName(), QStringLiteral("2026-06-09_101320_Spring_40_N_LOT_42"));
  const Verification v = VerifyBatchFolder(folder);
  EXPECT_TRUE(v.ok()) << v.problems.join(u'\n').toStdString();
  EXPECT_EQ(v.files, 6);
  const QByteArray manifest = Read(folder + QStringLiteral("/SHA256SUMS"));
  for (const char* name :
       {"batch.json", "method.json", "report.pdf", "results.csv", "samples/test-001.csv", "samples/test-002.csv"}) {
    // Each manifest line ends in two spaces, the file's path within the folder and a newline, so
    // the samples are listed under their subfolder.
    EXPECT_TRUE(manifest.contains("  " + QByteArray(name) + '\n')) << name;
  }
  // The method reads back; the results name specimens and the exclusion.
  EXPECT_EQ(methods::ReadMethodFile(Read(folder + QStringLiteral("/method.json"))).methods.front().name,
            QStringLiteral("Spring/40 N"));
  const QByteArray results = Read(folder + QStringLiteral("/results.csv"));
  EXPECT_TRUE(results.contains("1;L42-001;")) << results.toStdString();
  EXPECT_TRUE(results.contains("2;L42-002;")) << results.toStdString();
  // The exclusion reason comes back with its semicolon turned into a space, so the row keeps its
  // columns.
  EXPECT_TRUE(results.contains(";yes;clamp slipped  re-test;")) << results.toStdString();
  // The excluded test is in no batch figure: one test counted.
  EXPECT_TRUE(results.contains("\r\n1;0;0;0;100")) << results.toStdString();
  EXPECT_TRUE(results.contains("\r\nPeak [N];1;100;0;100;100;100;0;")) << results.toStdString();
  // The report carries the raw data's hash, which batch.json gives too.
  const QByteArray json = Read(folder + QStringLiteral("/batch.json"));
  // The + 18 skips the 18 characters of "rawDataSha256": " to reach the 64 hex digits of the
  // digest. FakeReport wrote the digest it was given, so the report must hold the same one.
  const qsizetype at = json.indexOf("\"rawDataSha256\": \"") + 18;
  EXPECT_TRUE(Read(folder + QStringLiteral("/report.pdf")).contains(json.mid(at, 64)));
  EXPECT_TRUE(json.contains("\"instrument\": \"not recorded\"")) << json.toStdString();
  EXPECT_TRUE(json.contains("\"operator\": \"Anna\""));
  // Nothing left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
}

TEST_F(SealedFolder, NamesAFileWithOneByteChangedOrRemovedOrAdded) {
  for (const char* name : {"batch.json", "method.json", "report.pdf", "results.csv", "samples/test-001.csv",
                           "samples/test-002.csv", "SHA256SUMS"}) {
    const QString file = QString::fromLatin1(name);
    const QStringList changed = afterChange(file, [](const QString& path) {
      QByteArray content = Read(path);
      // XOR with 1 flips the lowest bit of the middle byte, so the content always differs.
      content[content.size() / 2] = static_cast<char>(content[content.size() / 2] ^ 1);
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(content);
    });
    EXPECT_TRUE(changed.join(u'\n').startsWith(file + QStringLiteral(" differs"))) << changed.join(u'\n').toStdString();
    const QStringList removed = afterChange(file, [](const QString& path) { QFile::remove(path); });
    // A removed file, the manifest included, must be named as missing in the first problem.
    EXPECT_EQ(removed.value(0), file + QStringLiteral(" is missing")) << removed.join(u'\n').toStdString();
  }
  const QStringList added = afterChange(QStringLiteral("samples/test-003.csv"), [](const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  });
  // An added empty file that the manifest does not list is the one and only problem.
  EXPECT_EQ(added, QStringList{QStringLiteral("samples/test-003.csv is not in SHA256SUMS")});
}

// A hash changed in the manifest (the file as sealed): the manifest is
// what differs, as batch.json's own list shows.
TEST_F(SealedFolder, AChangedManifestLineNamesTheManifest) {
  const QStringList problems = afterChange(QStringLiteral("SHA256SUMS"), [](const QString& path) {
    QByteArray content = Read(path);
    // A manifest line has 64 hex digits and two spaces before the name, so 66 back from
    // results.csv is the first digit of its hash, which is flipped between a and b.
    const qsizetype line = content.indexOf("results.csv") - 66;
    content[line] = content[line] == 'a' ? 'b' : 'a';
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  });
  EXPECT_EQ(problems.value(0).left(47), QStringLiteral("SHA256SUMS differs: its line for results.csv do"));
}

TEST_F(SealedFolder, AFailureLeavesNoFolderAndSaysWhy) {
  const SealResult failed = SealBatch(dir.path(), Spring(), QLatin1Char('.'), [](const QString&, const QByteArray&) {
    return std::optional<QString>(QStringLiteral("the report program crashed"));
  });
  // A report that fails leaves the parent folder empty, and its reason is returned as it was
  // given.
  EXPECT_TRUE(failed.folder.isEmpty());
  EXPECT_EQ(failed.error, QStringLiteral("the report program crashed"));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  // A parent folder that does not exist yields no folder and an error saying so.
  const SealResult nowhere = SealBatch(dir.filePath(QStringLiteral("none")), Spring(), QLatin1Char('.'), FakeReport);
  EXPECT_TRUE(nowhere.folder.isEmpty());
  EXPECT_TRUE(nowhere.error.contains(QStringLiteral("is not a folder")));
}

TEST_F(SealedFolder, NeverWritesIntoAnExistingFolder) {
  const QString first = seal();
  const QString second = seal();
  // Sealing the same batch again goes to a new folder with _2 appended, and both folders verify.
  EXPECT_EQ(second, first + QStringLiteral("_2"));
  EXPECT_TRUE(VerifyBatchFolder(first).ok());
  EXPECT_TRUE(VerifyBatchFolder(second).ok());
}

TEST(VerifyBatch, WhatIsNoSealedFolder) {
  QTemporaryDir dir;
  EXPECT_EQ(VerifyBatchFolder(dir.path()).problems, QStringList{QStringLiteral("SHA256SUMS is missing")});
  EXPECT_FALSE(VerifyBatchFolder(dir.filePath(QStringLiteral("none"))).ok());
  QFile manifest(dir.filePath(QStringLiteral("SHA256SUMS")));
  ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
  // A manifest line whose path climbs out of the folder is reported as outside it.
  manifest.write(QByteArray(64, 'a') + "  ../outside\n");
  manifest.close();
  EXPECT_TRUE(VerifyBatchFolder(dir.path()).problems.value(0).contains(QStringLiteral("outside the folder")));
}

}  // namespace
}  // namespace vestrix::batch
