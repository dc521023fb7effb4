#pragma once

#include "batch/batch_manifest.h"
#include "capture/report_data.h"
#include "methods/method.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstdint>
#include <vector>

namespace vestrix::batch {

// A finished batch, everything its sealed folder holds: the tests with
// their rules, samples and figures, what the lab said of them (its
// record) and the instrument (empty where it was not recorded: a reviewed
// file), and the method.
struct SealedBatch {
  capture::ReportData data;
  methods::Method method;
  std::int64_t sealedMs = 0;  // the PC's clock when it was finished
};

// A test's kept samples as a semicolon-separated file: its time from the
// start, the force, and with the counter kept, the counts and the
// displacement from the start, at the precision they were measured in.
QByteArray SamplesText(const capture::CapturedTrace& trace, double mmPerCount, QChar decimalSeparator,
                       const QString& unit);

// The results file of the folder: the rules and results of every set of
// rules, as the Charts page exports them, then a line a test with its
// specimen, exclusion and figures.
QByteArray BatchResultsText(const SealedBatch& batch, QChar decimalSeparator);

// The batch's metadata as JSON: the method, operator, lot, notes, the
// program, the instrument or "not recorded", the dates of its first and
// last test, and every other file with its size and SHA-256.
QByteArray BatchJson(const SealedBatch& batch, const QByteArray& rawDataSha256,
                     const std::vector<ManifestEntry>& files);

// The folder's name: the first test's date and time, the method and the
// lot, in characters every file system takes.
QString BatchFolderName(const SealedBatch& batch);

}  // namespace vestrix::batch
