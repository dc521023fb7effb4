#pragma once

#include "capture/batch_record.h"
#include "capture/captured_trace.h"
#include "capture/force_test_capture.h"
#include "methods/method.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vestrix::batch {

// A batch under way kept on the disk as it goes, so that a crash or a
// restart loses no finished test: a first line with the method, the lab's
// record and the unit, then a line a test (the test, its rules and its
// samples) appended as each is taken, and a line for each change of the
// record (a specimen typed, a test excluded). One JSON object a line.
struct JournalBatch {
  methods::Method method;
  capture::BatchRecord record;
  QString unit;
  std::int64_t startedMs = 0;  // the PC's clock
  std::vector<capture::CaptureSettings> ruleSets;
  std::vector<capture::CapturedTest> tests;  // their times on the PC's clock
  std::vector<capture::CapturedTrace> traces;
  int skippedLines = 0;  // lines that were no entry (the last one cut short by a crash, say)
};

QByteArray JournalStart(const methods::Method& method, const capture::BatchRecord& record, const QString& unit,
                        std::int64_t startedMs);
// A test with its times on the PC's clock, its rules and its samples (none
// when they are no longer kept).
QByteArray JournalTest(const capture::CapturedTest& test, const capture::CaptureSettings& rules,
                       const capture::CapturedTrace* trace);
QByteArray JournalRecord(const capture::BatchRecord& record);

// The batch a journal holds, or nullopt with the reason it holds none.
std::optional<JournalBatch> ReadJournal(const QByteArray& text, QString* error);

// The journal of the batch under way, beside the settings file and named
// after it (config.ini: config-batch.jsonl), so that the demo's is its own.
QString JournalPathBeside(const QString& settingsFile);

// Appends to a journal (made when it is not there), the bytes handed to
// the system before it returns; nullopt when written, else why not.
std::optional<QString> AppendToJournal(const QString& path, const QByteArray& bytes);

}  // namespace vestrix::batch
