#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace vestrix::batch {

// A file of a sealed batch folder: its path inside the folder ("/"
// between folders), its size and its SHA-256 in lower-case hex.
struct ManifestEntry {
  QString name;
  qint64 size = 0;
  QByteArray sha256;

  bool operator==(const ManifestEntry&) const = default;
};

// The manifest's own name, and what it holds: a line a file, as
// sha256sum writes and checks it ("<hash>  <name>", LF), so that a lab can
// check the folder without this program.
inline constexpr const char* kManifestName = "SHA256SUMS";
QByteArray ManifestText(const std::vector<ManifestEntry>& entries);

// The manifest's lines (sizes unknown: -1), or nullopt with the line that
// is not one. A name that could reach outside the folder (absolute, "..",
// a backslash, a drive) is not one.
std::optional<std::vector<ManifestEntry>> ReadManifest(const QByteArray& text, QString* error);

// A name a manifest may hold: relative, "/" between its parts, none of
// them empty, "." or "..", no backslash, colon or control character.
bool SafeName(const QString& name);

// The SHA-256 of a regular file, read in pieces; nullopt when it cannot be
// read (a FIFO or a folder is refused before it is opened).
std::optional<QByteArray> FileSha256(const QString& path);

}  // namespace vestrix::batch
