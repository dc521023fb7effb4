/*
 * Writes and reads the SHA256SUMS manifest of a sealed folder and hashes its files. ManifestText
 * and ReadManifest use the same line form: hash, two spaces, name, LF. ReadManifest keeps only
 * names that SafeName passes, and FileSha256 gives the lower-case hex hash to set against each
 * entry.
 */
#include "batch/batch_manifest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace vestrix::batch {

QByteArray ManifestText(const std::vector<ManifestEntry>& entries) {
  QByteArray text;
  for (const ManifestEntry& e : entries) text += e.sha256 + "  " + e.name.toUtf8() + '\n';
  return text;
}

// Example: samples/test-001.csv passes; a//b, b/, ./b and C:b each fail.
bool SafeName(const QString& name) {
  if (name.isEmpty() || name.startsWith(u'/')) return false;
  for (const QChar c : name) {
    if (c == u'\\' || c == u':' || c.category() == QChar::Other_Control) return false;
  }
  for (const QString& part : name.split(u'/')) {
    if (part.isEmpty() || part == QStringLiteral(".") || part == QStringLiteral("..")) return false;
  }
  return true;
}

std::optional<std::vector<ManifestEntry>> ReadManifest(const QByteArray& text, QString* error) {
  std::vector<ManifestEntry> entries;
  const QList<QByteArray> lines = text.split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    // Text ending in LF splits into a last empty piece, which is skipped; an empty line anywhere
    // else fails as too short.
    if (line.isEmpty() && i == lines.size() - 1) break;  // after the last line's LF
    const auto fail = [&](const char* why) {
      if (error)
        *error = QStringLiteral("line %1 of %2 %3").arg(i + 1).arg(QLatin1String(kManifestName), QLatin1String(why));
      return std::nullopt;
    };
    // 64 hex digits, a space, then a space or sha256sum's binary marker '*', then at least one
    // byte of name: 67 bytes at least.
    if (line.size() < 67 || (line[64] != ' ') || (line[65] != ' ' && line[65] != '*')) {
      return fail("is not a checksum line (\"<SHA-256>  <file>\")");
    }
    const QByteArray hash = line.left(64);
    for (const char c : hash) {
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return fail("has a hash that is not lower-case hex");
    }
    const QString name = QString::fromUtf8(line.mid(66));
    if (!SafeName(name)) return fail("names a file outside the folder");
    for (const ManifestEntry& e : entries) {
      if (e.name == name) return fail("names a file twice");
    }
    entries.push_back({name, -1, hash});
  }
  return entries;
}

std::optional<QByteArray> FileSha256(const QString& path) {
  const QFileInfo info(path);
  // Symlinks and anything but a regular file are refused before opening, so reading never waits on
  // a FIFO.
  if (info.isSymLink() || !info.isFile()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file) || file.error() != QFileDevice::NoError) return std::nullopt;
  return hash.result().toHex();
}

}  // namespace vestrix::batch
