/*
 * Writes a batch's journal one entry a line and reads it back. JournalStart makes the head line,
 * JournalTest and JournalRecord the lines after it, and AppendToJournal adds each one to the file
 * that JournalPathBeside names. ReadJournal checks the head's format and version, then takes the
 * later lines in order: a record line replaces the record, a test line adds a test and its
 * samples, and any other non-empty line is counted as skipped.
 */
#include "batch/batch_journal.h"

#include "capture/capture_json.h"
#include "methods/method_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <algorithm>

namespace vestrix::batch {

namespace {

const QString kFormat = QStringLiteral("vestrix-batch-journal");
constexpr int kVersion = 1;

// Compact JSON holds no line break, so each entry is exactly one line ended by this LF, and a
// write cut short spoils only the last line.
QByteArray Line(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n'; }

}  // namespace

QByteArray JournalStart(const methods::Method& method, const capture::BatchRecord& record, const QString& unit,
                        std::int64_t startedMs) {
  // The method goes in as the JSON of a file of one method, so ReadJournal reads it back with
  // ReadMethodFile.
  const QJsonObject methodFile = QJsonDocument::fromJson(methods::MethodFileText({method})).object();
  return Line({{"format", kFormat},
               {"version", kVersion},
               {"methods", methodFile},
               {"record", capture::RecordObject(record)},
               {"unit", unit},
               {"started", capture::JsonTime(startedMs)}});
}

QByteArray JournalTest(const capture::CapturedTest& test, const capture::CaptureSettings& rules,
                       const capture::CapturedTrace* trace) {
  QJsonObject o{{"test", capture::TestObject(test)}, {"rules", capture::RulesObject(rules)}};
  if (trace != nullptr) o.insert(QStringLiteral("trace"), capture::TraceObject(*trace));
  return Line(o);
}

QByteArray JournalRecord(const capture::BatchRecord& record) {
  return Line({{"record", capture::RecordObject(record)}});
}

std::optional<JournalBatch> ReadJournal(const QByteArray& text, QString* error) {
  const auto fail = [&](const QString& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  const QList<QByteArray> lines = text.split('\n');
  // Empty text, or a first line that is no JSON object, gives an empty head, which then fails the
  // format check.
  const QJsonObject head = QJsonDocument::fromJson(lines.value(0)).object();
  if (head.value(u"format").toString() != kFormat) return fail(QStringLiteral("not a batch journal"));
  if (head.value(u"version").toInt() != kVersion) {
    return fail(
        QStringLiteral("a batch journal of version %1, not %2").arg(head.value(u"version").toInt()).arg(kVersion));
  }
  JournalBatch b;
  const methods::MethodFileReading method =
      methods::ReadMethodFile(QJsonDocument(head.value(u"methods").toObject()).toJson());
  // A method that does not read, or a file holding other than one method, makes the whole journal
  // unreadable.
  if (!method.ok() || method.methods.size() != 1) return fail(QStringLiteral("its method: ") + method.error);
  b.method = method.methods.front();
  b.record = capture::RecordOf(head.value(u"record").toObject());
  b.unit = head.value(u"unit").toString();
  b.startedMs = capture::TimeOf(head.value(u"started"));
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (lines[i].isEmpty()) continue;
    const QJsonObject o = QJsonDocument::fromJson(lines[i]).object();
    if (o.contains(u"record")) {
      b.record = capture::RecordOf(o.value(u"record").toObject());
      continue;
    }
    std::optional<capture::CapturedTest> test = capture::TestOf(o.value(u"test").toObject());
    if (!test || !o.value(u"rules").isObject()) {
      ++b.skippedLines;
      continue;
    }
    // Each set of rules once, in the order of first use.
    const capture::CaptureSettings rules = capture::RulesOf(o.value(u"rules").toObject());
    // Example: tests under rules A, B, A give ruleSets [A, B] and ruleSet indices 0, 1, 0.
    auto known = std::find(b.ruleSets.begin(), b.ruleSets.end(), rules);
    if (known == b.ruleSets.end()) known = b.ruleSets.insert(b.ruleSets.end(), rules);
    test->ruleSet = static_cast<int>(known - b.ruleSets.begin());
    if (o.contains(u"trace")) {
      std::optional<capture::CapturedTrace> trace = capture::TraceOf(o.value(u"trace").toObject());
      // A trace that does not read, or that carries another test's number, is dropped while its
      // test is kept.
      if (trace && trace->number == test->number) b.traces.push_back(std::move(*trace));
    }
    b.tests.push_back(*test);
  }
  return b;
}

QString JournalPathBeside(const QString& settingsFile) {
  const QFileInfo settings(settingsFile);
  // completeBaseName cuts at the last dot: /lab/config.ini gives /lab/config-batch.jsonl, and
  // a.b.ini gives a.b-batch.jsonl.
  return settings.absolutePath() + u'/' + settings.completeBaseName() + QStringLiteral("-batch.jsonl");
}

std::optional<QString> AppendToJournal(const QString& path, const QByteArray& bytes) {
  // Never waits on a FIFO or writes into what is no file of its own.
  const QFileInfo info(path);
  // A path that does not exist passes here; opening it with WriteOnly and Append makes the file.
  if (info.exists() && !info.isFile()) return QStringLiteral("%1 is not a regular file").arg(path);
  QFile file(path);
  // A failed open, a short write or a failed flush each return the file's error text.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() || !file.flush()) {
    return file.errorString();
  }
  return std::nullopt;
}

}  // namespace vestrix::batch
