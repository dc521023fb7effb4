/*
 * Seals a batch into a folder and checks one afterwards. SealBatch builds everything in a hidden
 * temporary folder inside the parent. The samples come first, and their read-back manifest digest
 * is compared with the one made in memory and handed to the report writer. Then come the results,
 * method, report, batch.json listing every file so far, and last the manifest covering all of
 * them. Only then is the staging folder renamed, so a failure leaves nothing under the final name.
 * VerifyBatchFolder rehashes the manifest's files, uses batch.json's list to tell a changed
 * manifest line from a changed file, and names unlisted files.
 */
#include "batch/batch_folder.h"

#include "methods/method_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace vestrix::batch {

namespace {

constexpr const char* kMetadataName = "batch.json";
// The manifest is read whole: a sealed folder's is a line a file.
constexpr qint64 kMaxManifest = 64LL * 1024 * 1024;

// A file of the folder, on the disk before it is counted as written.
std::optional<QString> WriteFile(const QString& path, const QByteArray& content) {
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
  // leaves no partial file there.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
    return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
  }
  return std::nullopt;
}

// Every file under the folder, "/" between folders, in order; nullopt
// names one that is not a regular file.
std::vector<QString> FilesUnder(const QString& folder, QString* odd) {
  // Folders are descended, not listed. Symlinks, folder links included, and special files are left
  // out, and only the first such name goes into *odd, and only while *odd is still empty.
  std::vector<QString> names;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  const QDir base(folder);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isDir() && !info.isSymLink()) continue;
    const QString name = base.relativeFilePath(info.filePath());
    if (info.isSymLink() || !info.isFile()) {
      if (odd && odd->isEmpty()) *odd = name;
      continue;
    }
    names.push_back(name);
  }
  // Sorted so the manifest's order depends only on the names, not on the order the disk lists them
  // in.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<QString> Entries(const QString& folder, const std::vector<QString>& names,
                               std::vector<ManifestEntry>& entries) {
  for (const QString& name : names) {
    const QString path = folder + u'/' + name;
    // The first file that cannot be hashed stops the listing and is named; each size is read from
    // the disk after its hash.
    const std::optional<QByteArray> hash = FileSha256(path);
    if (!hash) return QStringLiteral("cannot read back %1").arg(path);
    entries.push_back({name, QFileInfo(path).size(), *hash});
  }
  return std::nullopt;
}

// Each test's samples file: its name in the folder and its text.
std::vector<std::pair<QString, QByteArray>> SamplesFiles(const SealedBatch& batch, QChar separator) {
  std::vector<std::pair<QString, QByteArray>> files;
  // Traces with no values get no file. The test number is padded to three digits: test 7 gives
  // samples/test-007.csv, and test 1234 gives samples/test-1234.csv.
  const double mmPerCount = batch.method.displacement.mmPerCount();
  for (const capture::CapturedTrace& trace : batch.data.traces) {
    if (trace.values.empty()) continue;
    files.emplace_back(QStringLiteral("samples/test-%1.csv").arg(trace.number, 3, 10, QLatin1Char('0')),
                       SamplesText(trace, mmPerCount, separator, batch.data.unit));
  }
  // Sorted by name like FilesUnder's list, so DigestOf matches the digest of the same files read
  // back from disk.
  std::sort(files.begin(), files.end());
  return files;
}

// The SHA-256 of the samples files' manifest lines.
QByteArray DigestOf(const std::vector<std::pair<QString, QByteArray>>& files) {
  // Builds the manifest lines the samples would have once written, without touching the disk.
  std::vector<ManifestEntry> raw;
  for (const auto& [name, text] : files) {
    raw.push_back({name, text.size(), QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex()});
  }
  return QCryptographicHash::hash(ManifestText(raw), QCryptographicHash::Sha256).toHex();
}

}  // namespace

// Gives the digest SealBatch puts on the report for the same separator, without writing any file.
QByteArray RawDataSha256(const SealedBatch& batch, QChar separator) { return DigestOf(SamplesFiles(batch, separator)); }

SealResult SealBatch(const QString& parent, const SealedBatch& batch, QChar separator,
                     const ReportWriter& writeReport) {
  const QFileInfo parentInfo(parent);
  if (!parentInfo.isDir()) return {{}, QStringLiteral("%1 is not a folder").arg(parent)};
  // Staged under a hidden, uniquely named folder inside parent, so the final rename stays within
  // one folder; QTemporaryDir removes it on every early return.
  QTemporaryDir staging(QDir(parent).filePath(QStringLiteral(".vestrix-batch-XXXXXX")));
  if (!staging.isValid()) {
    return {{}, QStringLiteral("cannot make a folder in %1: %2").arg(parent, staging.errorString())};
  }
  const QString at = staging.path();
  const auto fail = [](const QString& why) { return SealResult{{}, why}; };
  // The raw samples first: their hash goes on the report.
  if (!QDir(at).mkdir(QStringLiteral("samples"))) return fail(QStringLiteral("cannot make %1/samples").arg(at));
  // Made once: written, and hashed as written to check what is read back.
  const std::vector<std::pair<QString, QByteArray>> samples = SamplesFiles(batch, separator);
  // The first write that fails ends the seal, and the staging folder goes with it.
  for (const auto& [name, text] : samples) {
    if (auto failed = WriteFile(at + u'/' + name, text)) return fail(*failed);
  }
  std::vector<ManifestEntry> raw;
  QString odd;
  // Only the samples exist yet, so this manifest is theirs alone; a name put in odd here is still
  // caught by the check after the later listing.
  if (auto failed = Entries(at, FilesUnder(at, &odd), raw)) return fail(*failed);
  const QByteArray rawDigest = QCryptographicHash::hash(ManifestText(raw), QCryptographicHash::Sha256).toHex();
  // What was read back is what was meant: the report is drawn with it.
  if (rawDigest != DigestOf(samples)) return fail(QStringLiteral("the samples read back differ"));
  if (auto failed = WriteFile(at + QStringLiteral("/results.csv"), BatchResultsText(batch, separator))) {
    return fail(*failed);
  }
  if (auto failed = WriteFile(at + QStringLiteral("/method.json"), methods::MethodFileText({batch.method}))) {
    return fail(*failed);
  }
  if (writeReport) {
    // The writer gets the raw digest so the report can show it, and any reason it returns aborts
    // the seal; with no writer the folder has no report.pdf.
    if (auto failed = writeReport(at + QStringLiteral("/report.pdf"), rawDigest)) return fail(*failed);
  }
  std::vector<ManifestEntry> files;
  const std::vector<QString> names = FilesUnder(at, &odd);
  // A symlink or special file anywhere in staging fails the seal.
  if (!odd.isEmpty()) return fail(QStringLiteral("%1 in %2 is not a regular file").arg(odd, at));
  if (auto failed = Entries(at, names, files)) return fail(*failed);
  // batch.json lists every file but itself and the manifest, neither of which exists when that
  // list is taken.
  if (auto failed = WriteFile(at + u'/' + QLatin1String(kMetadataName), BatchJson(batch, rawDigest, files))) {
    return fail(*failed);
  }
  files.clear();
  // Listed again so the manifest covers batch.json too; the manifest itself is written last and
  // appears in no list.
  if (auto failed = Entries(at, FilesUnder(at, &odd), files)) return fail(*failed);
  if (auto failed = WriteFile(at + u'/' + QLatin1String(kManifestName), ManifestText(files))) return fail(*failed);
  // Its own name, never over another folder.
  const QString name = BatchFolderName(batch);
  // Tries name, then name_2 and so on up to name_999, skipping any that exist.
  for (int n = 1; n < 1000; ++n) {
    const QString target = QDir(parent).filePath(n == 1 ? name : name + QStringLiteral("_%1").arg(n));
    if (QFileInfo::exists(target)) continue;
    if (QDir().rename(at, target)) {
      // The staged folder is now the result, so it must no longer be removed when staging goes out
      // of scope.
      staging.setAutoRemove(false);
      return {target, {}};
    }
    // A rename that failed while the target still does not exist is no name clash, so it stops; if
    // the target appeared meanwhile, the next number is tried.
    if (!QFileInfo::exists(target)) return fail(QStringLiteral("cannot name the folder %1").arg(target));
  }
  return fail(QStringLiteral("cannot name the folder %1: too many of that name").arg(name));
}

Verification VerifyBatchFolder(const QString& folder) {
  Verification v;
  const QString manifestPath = folder + u'/' + QLatin1String(kManifestName);
  const QFileInfo manifestInfo(manifestPath);
  if (!QFileInfo(folder).isDir()) {
    v.problems << QStringLiteral("%1 is not a folder").arg(folder);
    return v;
  }
  // A symlinked manifest is reported as missing, as is any entry that is not a regular file.
  if (manifestInfo.isSymLink() || !manifestInfo.isFile()) {
    v.problems << QStringLiteral("%1 is missing").arg(QLatin1String(kManifestName));
    return v;
  }
  QFile manifestFile(manifestPath);
  // A manifest over 64 MiB is refused before anything is read.
  if (manifestInfo.size() > kMaxManifest || !manifestFile.open(QIODevice::ReadOnly)) {
    v.problems << QStringLiteral("%1 cannot be read").arg(QLatin1String(kManifestName));
    return v;
  }
  QString error;
  const std::optional<std::vector<ManifestEntry>> entries = ReadManifest(manifestFile.readAll(), &error);
  if (!entries) {
    v.problems << QStringLiteral("%1 differs: %2").arg(QLatin1String(kManifestName), error);
    return v;
  }
  v.files = static_cast<int>(entries->size());
  // batch.json's own list, where it is intact, tells a changed manifest
  // from a changed file.
  std::map<QString, QByteArray> listed;
  std::map<QString, QByteArray> actual;
  for (const ManifestEntry& e : *entries) {
    const QString path = folder + u'/' + e.name;
    const QFileInfo info(path);
    // A dangling symlink is not reported missing; it goes on to the hash step.
    if (!info.exists() && !info.isSymLink()) {
      v.problems << QStringLiteral("%1 is missing").arg(e.name);
      continue;
    }
    const std::optional<QByteArray> hash = FileSha256(path);
    if (!hash) {
      v.problems << QStringLiteral("%1 is not a regular file that can be read").arg(e.name);
      continue;
    }
    actual[e.name] = *hash;
  }
  const auto metadata = actual.find(QLatin1String(kMetadataName));
  const auto metadataEntry = std::find_if(
      entries->begin(), entries->end(), [](const ManifestEntry& e) { return e.name == QLatin1String(kMetadataName); });
  // batch.json's list is used only when batch.json's hash matches its manifest line; otherwise
  // listed stays empty and every mismatch is reported as the file differing.
  if (metadata != actual.end() && metadataEntry != entries->end() && metadata->second == metadataEntry->sha256) {
    QFile file(folder + u'/' + QLatin1String(kMetadataName));
    if (file.open(QIODevice::ReadOnly)) {
      // The read is capped at the manifest limit, and text that does not parse gives an empty
      // list.
      const QJsonArray files = QJsonDocument::fromJson(file.read(kMaxManifest)).object().value(u"files").toArray();
      for (const QJsonValue& f : files) {
        listed[f.toObject().value(u"name").toString()] = f.toObject().value(u"sha256").toString().toLatin1();
      }
    }
  }
  for (const ManifestEntry& e : *entries) {
    const auto found = actual.find(e.name);
    // Files that are missing or unreadable were reported above, and files that match need nothing.
    if (found == actual.end() || found->second == e.sha256) continue;
    const auto other = listed.find(e.name);
    // If the manifest says h1, the file hashes to h2 and batch.json says h2, then the manifest's
    // line is the one that changed.
    if (other != listed.end() && other->second == found->second) {
      v.problems << QStringLiteral("%1 differs: its line for %2 does not match the file, which batch.json's does")
                        .arg(QLatin1String(kManifestName), e.name);
    } else {
      v.problems << QStringLiteral("%1 differs").arg(e.name);
    }
  }
  // A name batch.json lists but the manifest lacks is reported against the manifest.
  for (const auto& kept : listed) {
    const QString& name = kept.first;
    if (std::none_of(entries->begin(), entries->end(), [&](const ManifestEntry& e) { return e.name == name; })) {
      v.problems
          << QStringLiteral("%1 differs: %2 is in batch.json but not in it").arg(QLatin1String(kManifestName), name);
    }
  }
  QString odd;
  // Every regular file on disk other than the manifest must have a line in it.
  for (const QString& name : FilesUnder(folder, &odd)) {
    if (name == QLatin1String(kManifestName)) continue;
    if (std::none_of(entries->begin(), entries->end(), [&](const ManifestEntry& e) { return e.name == name; })) {
      v.problems << QStringLiteral("%1 is not in %2").arg(name, QLatin1String(kManifestName));
    }
  }
  // The first non-regular entry is reported only if the manifest does not list it; listed names
  // were already checked in the loop above.
  if (!odd.isEmpty() &&
      std::none_of(entries->begin(), entries->end(), [&](const ManifestEntry& e) { return e.name == odd; })) {
    v.problems << QStringLiteral("%1 is not a regular file").arg(odd);
  }
  return v;
}

}  // namespace vestrix::batch
