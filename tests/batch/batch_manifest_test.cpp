/*
 * Checks three things: that SHA256SUMS text written from manifest entries reads back to the same
 * entries; that reading refuses malformed lines, repeated names and names that reach outside the
 * folder, with an error naming the fault; and that FileSha256 returns a file's digest as
 * lower-case hex, and nothing for a folder or a missing path.
 */
#include "batch/batch_manifest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vestrix::batch {
namespace {

// Sixty-four lower-case hex characters, the shape of a SHA-256 digest, so it passes the reader's
// format check.
const QByteArray kHash = QByteArray(64, 'a');

TEST(Manifest, ReadsWhatItWritesAsSha256sumWritesIt) {
  const std::vector<ManifestEntry> entries = {{QStringLiteral("results.csv"), -1, kHash},
                                              {QStringLiteral("samples/test-001.csv"), -1, QByteArray(64, '0')},
                                              {QStringLiteral("zażółć.pdf"), -1, QByteArray(64, 'f')}};
  const QByteArray text = ManifestText(entries);
  // Each written line is the digest, two spaces, the name and a newline, in the entries' order.
  EXPECT_TRUE(text.startsWith(kHash + "  results.csv\n"));
  QString error;
  const auto back = ReadManifest(text, &error);
  ASSERT_TRUE(back) << error.toStdString();
  EXPECT_EQ(*back, entries);
  // sha256sum's binary mark reads the same.
  const auto binary = ReadManifest(kHash + " *results.csv\n", &error);
  ASSERT_TRUE(binary);
  EXPECT_EQ(binary->front().name, QStringLiteral("results.csv"));
  // Empty text is an empty manifest, not an error.
  EXPECT_TRUE(ReadManifest("", &error)->empty());
}

TEST(Manifest, RefusesLinesThatAreNoneAndNamesOutsideTheFolder) {
  struct Case {
    QByteArray text;
    const char* says;
  };
  // Each case pairs bad text with a phrase the error must contain. A short digest on the second
  // line is reported by its line number. Upper-case digits and non-hex digits are both refused as
  // "lower-case hex". A name with "..", a leading slash, a drive colon, a backslash, an empty
  // segment or a trailing carriage return is outside the folder.
  for (const Case& c :
       {Case{"not a line\n", "line 1 of SHA256SUMS is not a checksum line"},
        Case{kHash + "  a\n" + QByteArray(63, 'a') + "  b\n", "line 2"},
        Case{QByteArray(64, 'A') + "  a\n", "lower-case hex"}, Case{QByteArray(64, 'g') + "  a\n", "lower-case hex"},
        Case{kHash + " a\n", "not a checksum line"}, Case{kHash + "  ../etc/passwd\n", "outside the folder"},
        Case{kHash + "  /etc/passwd\n", "outside the folder"}, Case{kHash + "  a/../../b\n", "outside the folder"},
        Case{kHash + "  C:x\n", "outside the folder"}, Case{kHash + "  a\\b\n", "outside the folder"},
        Case{kHash + "  a//b\n", "outside the folder"}, Case{kHash + "  a\r\n", "outside the folder"},
        Case{kHash + "  a\n" + kHash + "  a\n", "twice"}}) {
    QString error;
    EXPECT_FALSE(ReadManifest(c.text, &error)) << c.text.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.says))) << c.text.toStdString() << ": " << error.toStdString();
  }
}

TEST(Manifest, HashesAFileAndRefusesAFolder) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("abc")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("abc");
  file.close();
  // The digest of the three bytes written just above.
  EXPECT_EQ(FileSha256(file.fileName()),
            QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
  // A folder and a missing file both give an empty result rather than a digest.
  EXPECT_FALSE(FileSha256(dir.path()));
  EXPECT_FALSE(FileSha256(dir.filePath(QStringLiteral("none"))));
}

}  // namespace
}  // namespace vestrix::batch
