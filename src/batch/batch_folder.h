#pragma once

#include "batch/batch_documents.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vestrix::batch {

// The report's writer: the PDF at this path, with the raw data's hash on
// it; nullopt when written, else why not.
using ReportWriter = std::function<std::optional<QString>(const QString& pdfPath, const QByteArray& rawDataSha256)>;

struct SealResult {
  QString folder;  // the sealed folder's path, when it was made
  QString error;   // else why not
};

// Seals a finished batch as one folder inside `parent`: the report
// (report.pdf), the results (results.csv), each test's samples
// (samples/test-001.csv...), the method (method.json), the metadata
// (batch.json) and the manifest (SHA256SUMS) of them all. The folder is
// made beside under a hidden name and given its own only once every file
// is on the disk: a full disk, a refused write or a report that failed
// leaves no folder, half or whole, and says why. An existing folder is
// never written into: the name then gets "_2", "_3"...
SealResult SealBatch(const QString& parent, const SealedBatch& batch, QChar decimalSeparator,
                     const ReportWriter& writeReport);

// The hash the report carries of the batch's raw samples: the SHA-256 of
// the manifest's lines of the samples/ files, as SealBatch writes them.
QByteArray RawDataSha256(const SealedBatch& batch, QChar decimalSeparator);

// What checking a sealed folder found: every file named in its manifest
// there and the same, nothing beside them, and the manifest agreeing with
// batch.json's list. Each problem names the file.
struct Verification {
  int files = 0;         // the files the manifest names
  QStringList problems;  // "results.csv differs", "samples/test-002.csv is missing"...

  bool ok() const { return problems.isEmpty(); }
};
Verification VerifyBatchFolder(const QString& folder);

}  // namespace vestrix::batch
