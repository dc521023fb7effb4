/*
 * Runs a lab batch on top of the capture controller. newBatch or offerRestore starts one, each
 * kept test is judged against the batch's method and appended to a journal file, and finish seals
 * the batch into a folder once its report is drawn. running_ holds the batch under way and
 * sealing_ the one being sealed; the two may exist at once, since a new batch can start during
 * sealing. A journal already on disk is renamed aside, never overwritten. The owner supplies the
 * callbacks such as askRecord, ask, askText, chooseFolder and reportDrawing, and each is checked
 * before it is called.
 */
#include "capture/ui/lab_batch.h"

#include "batch/batch_folder.h"
#include "batch/batch_journal.h"
#include "capture/numbered_labels.h"
#include "capture/ui/capture_controller.h"
#include "capture/ui/capture_panel.h"
#include "clock/iso_time.h"
#include "clock/local_clock.h"
#include "figures/figure_table.h"
#include "files/small_file.h"
#include "methods/method_book.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>

#include <utility>

namespace vestrix::capture {

namespace {

// A journal is read whole at start: a long batch's samples with it.
constexpr qint64 kMaxJournal = 1024LL * 1024 * 1024;

// The name a batch's rules go by when no method was chosen.
const QString kUnnamed = QStringLiteral("unnamed");

// A test's times moved by an offset (the clock of the live samples to the
// PC's, and back).
CapturedTest Shifted(CapturedTest t, std::int64_t byMs) {
  // All five times move by the same amount, so a test shifted one way and then back is unchanged.
  t.startMs += byMs;
  t.endMs += byMs;
  t.keptFromMs += byMs;
  t.keptToMs += byMs;
  t.peakMs += byMs;
  return t;
}

}  // namespace

LabBatch::LabBatch(chart::ChartsHost& host, CaptureController& capture, CapturePanel& panel, QObject* parent)
    : QObject(parent), host_(host), capture_(capture), panel_(panel) {
  // Used for the batch's start and seal times and for the names of set-aside journals.
  wallClockMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
  job_ = new chart::ReportJob(this);
  connect(job_, &chart::ReportJob::drawn, this, &LabBatch::reportDrawn);
  connect(&capture_, &CaptureController::testKept, this, &LabBatch::kept);
  // The capture calls this before taking new rules; false keeps the old rules in effect.
  capture_.rulesChange = [this](bool unitChanged) { return rulesChange(unitChanged); };
  // The batch after one closed by a change of the rules starts under them.
  connect(&capture_, &CaptureController::rulesApplied, this, [this] {
    // next_ is set only by rulesChange or choose, after they have sealed the batch; any other
    // application of rules starts nothing.
    if (!next_) return;
    const auto [record, method] = std::move(*next_);
    next_.reset();
    start(record, method);
  });
  connect(panel_.newBatchButton(), &QPushButton::clicked, this, [this] { newBatch(); });
  connect(panel_.finishBatchButton(), &QPushButton::clicked, this, [this] { finish(); });
  connect(&panel_, &CapturePanel::testMenuAsked, this, &LabBatch::testMenu);
  showState();
}

void LabBatch::say(const QString& what, const QString& path) {
  host_.say(what, path.isEmpty() ? QStringList() : QStringList{path});
}

void LabBatch::newBatch() {
  // Without askRecord no batch can be described, so none starts.
  if (running_ || !askRecord) return;
  const std::size_t before = capture_.liveRun().capture().tests().size();
  // With tests already captured, asks before going on; if no ask callback is set, it goes on
  // without asking.
  if (before > 0 && ask && !ask(text("TXT_BATCH_LEAVE_TESTS").arg(before))) return;
  QStringList names;
  // A methods file that cannot be read is reported, but the record is still asked for, with
  // whatever names were loaded.
  const methods::MethodBook book = methodsPath_.isEmpty() ? methods::MethodBook{} : methods::LoadMethods(methodsPath_);
  if (!book.error.isEmpty()) say(text("IDS_BATCH_NO_METHODS").arg(methodsPath_, book.error), methodsPath_);
  for (const methods::Method& m : book.methods) names << m.name;
  const std::optional<BatchRecord> record = askRecord(last_, names);
  if (!record) return;
  // A method chosen: its rules in the boxes and in effect, its scale kept.
  const methods::Method* method = FindMethod(book.methods, record->methodName);
  if (method != nullptr) {
    panel_.showUnit(method->unit);
    panel_.showRules(method->rules, capture_.decimalSeparator());
    // This can call rulesChange; running_ is empty here, so at most the unit question is asked.
    capture_.applyRules();
  }
  start(*record, method != nullptr ? std::optional(*method) : std::nullopt);
}

bool LabBatch::start(const BatchRecord& record, const std::optional<methods::Method>& method) {
  if (running_) return false;
  Running r;
  r.record = record;
  // Without a method, the scale of the one used last.
  r.method.displacement = capture_.displacementScale();
  if (method) r.method = *method;
  r.method.name = record.methodName.isEmpty() ? kUnnamed : record.methodName;
  r.record.methodName = r.method.name;
  // The rules recorded are the capture's settings now in effect, which after applyRules are the
  // method's own.
  r.method.rules = capture_.liveRun().capture().settings();
  r.method.unit = capture_.captureUnit();
  capture_.setDisplacementScale(r.method.displacement);
  r.unit = capture_.liveUnit();
  if (!capture_.converted()) say(text("IDS_BATCH_NOT_CONVERTED").arg(r.method.unit));
  r.startedMs = wallClockMs();
  if (!journalPath_.isEmpty()) {
    // A journal left over is never written over: set aside first.
    setAside("set-aside");
    const std::optional<QString> failed =
        QFileInfo::exists(journalPath_)
            ? std::optional<QString>(text("IDS_BATCH_JOURNAL_LEFT"))
            : batch::AppendToJournal(journalPath_, batch::JournalStart(r.method, r.record, r.unit, r.startedMs));
    if (failed) {
      say(text("IDS_BATCH_JOURNAL_FAILED").arg(journalPath_, *failed), journalPath_);
      return false;
    }
  }
  last_ = record;
  // Called only after the journal has been started, so a batch refused above leaves the capture as
  // it was.
  capture_.startBatch();
  running_ = r;
  showState();
  return true;
}

// Interrupted tests and tests without a trace are not judged on their results.
void LabBatch::judgeResults(std::size_t index, bool tell) {
  const CaptureRun& run = capture_.liveRun();
  const CapturedTest& test = run.capture().tests().at(index);
  if (test.end == EndReason::Interrupted || index >= run.traces().size()) return;
  const std::optional<std::vector<int>> failed = methods::FailedResultsOf(
      test, run.traces()[index], run.capture().ruleSets().at(static_cast<std::size_t>(test.ruleSet)).direction,
      running_->method);
  // A nullopt result judges nothing; an empty list still reaches judgeOnResults with an empty
  // text, but no message is given.
  if (!failed) return;
  const QStringList words = text("TXT_REPORT_FIGURE_NAMES").split(u';');
  QStringList names;
  // Figure indices without a matching name give an empty entry.
  for (int c : *failed) names << words.value(c).toLower();
  const int number = test.number;
  capture_.judgeOnResults(index, names.join(QStringLiteral(", ")));
  if (failed->empty()) return;
  if (tell) say(text("IDS_BATCH_FAILED_ON").arg(number).arg(names.join(QStringLiteral(", "))));
}

void LabBatch::kept(std::size_t index) {
  if (!running_) return;
  // Judged before it is journalled: the batch comes back as it was judged.
  judgeResults(index, true);
  if (journalPath_.isEmpty()) {
    showState();
    return;
  }
  const CaptureRun& run = capture_.liveRun();
  const CapturedTest& test = run.capture().tests().at(index);
  const CapturedTrace* trace = index < run.traces().size() ? &run.traces()[index] : nullptr;
  // Journalled on the PC's clock via the live offset; offerRestore moves the tests back onto the
  // live clock.
  const QByteArray line =
      batch::JournalTest(Shifted(test, capture_.liveWallOffsetMs()),
                         run.capture().ruleSets().at(static_cast<std::size_t>(test.ruleSet)), trace);
  if (const std::optional<QString> failed = batch::AppendToJournal(journalPath_, line)) {
    say(text("IDS_BATCH_JOURNAL_FAILED").arg(journalPath_, *failed), journalPath_);
  }
  showState();
}

bool LabBatch::finish() {
  if (!running_) return false;
  // One batch is sealed at a time; another finish waits until reportDrawn has run.
  if (sealing_) {
    say(text("IDS_BATCH_BUSY"));
    return false;
  }
  // With no chooser, or the choice cancelled, the batch keeps running unchanged.
  const QString parent = chooseFolder ? chooseFolder() : QString();
  if (parent.isEmpty()) return false;
  Sealing s;
  s.parent = parent;
  s.batch.data = capture_.finishLive(wallClockMs());
  s.batch.data.unit = running_->unit;
  s.batch.data.record = running_->record;
  s.batch.method = running_->method;
  // The method takes the rules actually used, as finishLive returns them.
  s.batch.method.rules = s.batch.data.rules;
  s.batch.sealedMs = wallClockMs();
  methods::JudgeByMethod(s.batch.data, s.batch.method);
  s.batch.data.rawDataSha256 = QString::fromLatin1(batch::RawDataSha256(s.batch, capture_.decimalSeparator()));
  // Its tests stay in the journal, under a name of its own, until it is sealed.
  s.journal = journalPath_.isEmpty() ? QString() : setAside("sealing");
  sealing_ = std::move(s);
  // The running batch ends before the report is drawn, so New batch is enabled again during
  // sealing.
  running_.reset();
  capture_.startBatch();
  showState();
  say(text("IDS_BATCH_SEALING").arg(parent), parent);
  chart::ReportJob::Drawing drawing = reportDrawing ? reportDrawing(sealing_->batch.data) : nullptr;
  if (drawing) {
    job_->start(std::move(drawing));
  } else {
    // Without a report drawing the batch is sealed at once, with an empty PDF and no report
    // writer.
    reportDrawn({});
  }
  return true;
}

void LabBatch::reportDrawn(const QByteArray& pdf) {
  if (!sealing_) return;
  // Moved out first, so the sealing slot is free again even if SealBatch fails.
  const Sealing s = std::move(*sealing_);
  sealing_.reset();
  const batch::SealResult result = batch::SealBatch(
      s.parent, s.batch, capture_.decimalSeparator(),
      pdf.isEmpty() ? batch::ReportWriter{} : [&pdf](const QString& path, const QByteArray&) -> std::optional<QString> {
        // On the disk before it is counted: a full disk says so here.
        QSaveFile file(path);
        // A failed open, a short write or a failed commit all return the file's error text to
        // SealBatch.
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
          return file.errorString();
        }
        return std::nullopt;
      });
  if (result.error.isEmpty()) {
    // The set-aside journal is deleted only after a successful seal; on failure its path is given
    // so the tests can be recovered.
    if (!s.journal.isEmpty()) QFile::remove(s.journal);
    say(text("IDS_BATCH_SEALED").arg(result.folder), result.folder);
    const capture::ReportHeader& header = s.batch.data.header;
    // The serial is passed only when the header has no source.
    if (onSealed) onSealed(result.folder, header.source.isEmpty() ? header.serial : QString());
  } else {
    say(text("IDS_BATCH_NOT_SEALED").arg(result.error, s.journal.isEmpty() ? QStringLiteral("–") : s.journal),
        s.journal);
  }
  showState();
  emit sealed(result.folder, result.error.isEmpty());
}

// Returns whether the capture may apply the new rules.
bool LabBatch::rulesChange(bool unitChanged) {
  if (!running_) {
    // The capture's tests so far are in the old unit: they go.
    const std::size_t tests = capture_.liveRun().capture().tests().size();
    // Without a batch: a change of rules alone, or a unit change with no tests, passes; with, say,
    // 5 tests a unit change needs the user's yes.
    return !unitChanged || tests == 0 || (ask && ask(text("TXT_CAPTURE_UNIT_RESTART").arg(tests)));
  }
  const BatchRecord record = running_->record;
  const methods::Method method = running_->method;
  if (!ask || !ask(text("TXT_BATCH_RULES_CHANGE").arg(record.lot.isEmpty() ? record.operatorName : record.lot))) {
    return false;
  }
  // Sealed under the old rules; the next batch starts under the new ones,
  // once the capture has taken them. Asked in a dialog: the batch may have
  // been finished meanwhile.
  if (running_ && !finish()) return false;
  // Specimen ids and exclusions belong to the sealed batch's tests, so the next batch starts
  // without them.
  BatchRecord next = record;
  next.specimens.clear();
  next.exclusions.clear();
  // The same method (its scale, its unit), under the rules now in effect.
  next_ = std::pair(next, method);
  return true;
}

bool LabBatch::choose(const methods::Method& method) {
  // With no batch running, or the same method chosen again, there is nothing to seal.
  if (!running_ || method.name == running_->method.name) return true;
  const BatchRecord record = running_->record;
  const QString name = record.lot.isEmpty() ? record.operatorName : record.lot;
  if (!ask || !ask(text("TXT_BATCH_METHOD_CHANGE").arg(name, method.name))) return false;
  // Asked in a dialog: the batch may have been finished meanwhile.
  if (running_ && !finish()) return false;
  BatchRecord next = record;
  next.specimens.clear();
  next.exclusions.clear();
  next.methodName = method.name;
  next_ = std::pair(next, method);
  return true;
}

// Renames "batch.jsonl" to "batch-<why>-<ms>.jsonl" in the same folder. It returns "" when no
// journal exists, the new path after a rename, or the old path if the rename fails.
QString LabBatch::setAside(const char* why) {
  if (!QFileInfo::exists(journalPath_)) return {};
  const QFileInfo info(journalPath_);
  const QString aside = info.absolutePath() + u'/' + info.completeBaseName() +
                        QStringLiteral("-%1-%2.jsonl").arg(QLatin1String(why)).arg(wallClockMs());
  return QFile::rename(journalPath_, aside) ? aside : journalPath_;
}

void LabBatch::offerRestore() {
  if (running_ || journalPath_.isEmpty() || !QFileInfo::exists(journalPath_)) return;
  // The journal is read whole, capped at kMaxJournal bytes; a larger file comes back with an error
  // and is set aside as unreadable.
  const files::SmallFile file = files::ReadSmallFile(journalPath_, kMaxJournal);
  QString why = file.error;
  std::optional<batch::JournalBatch> journal;
  if (why.isEmpty()) journal = batch::ReadJournal(file.content, &why);
  if (!journal) {
    const QString aside = setAside("unreadable");
    say(text("IDS_BATCH_JOURNAL_UNREADABLE").arg(aside, why), aside);
    return;
  }
  const QString name = journal->record.lot.isEmpty() ? journal->record.operatorName : journal->record.lot;
  const QString question = text("TXT_BATCH_RESTORE")
                               .arg(name)
                               .arg(journal->tests.size())
                               .arg(QString::fromUtf8(clock::IsoText(journal->startedMs)));
  // A journal the user declines is set aside, not deleted, and no batch starts.
  if (!ask || !ask(question)) {
    const QString aside = setAside("set-aside");
    say(text("IDS_BATCH_SET_ASIDE").arg(aside), aside);
    return;
  }
  // The rules it was taken by last, in the boxes and in effect, in its unit.
  panel_.showUnit(journal->method.unit);
  capture_.setDisplacementScale(journal->method.displacement);
  // The last rule set in the journal is the one in effect when it stopped; a journal with none
  // falls back to the method's rules.
  panel_.showRules(journal->ruleSets.empty() ? journal->method.rules : journal->ruleSets.back(),
                   capture_.decimalSeparator());
  capture_.applyRules();
  // Its tests on the clock of the live samples to come.
  const std::int64_t offset = wallClockMs() - clock::MonotonicMsNow();
  std::vector<CapturedTest> tests;
  for (const CapturedTest& t : journal->tests) tests.push_back(Shifted(t, -offset));
  capture_.restoreBatch(std::move(tests), journal->ruleSets, journal->traces, offset);
  running_ = Running{journal->method, journal->record, journal->unit, journal->startedMs};
  last_ = journal->record;
  // What its tests failed on beyond the peak, shown again.
  for (std::size_t i = 0; i < capture_.liveRun().traces().size(); ++i) judgeResults(i, false);
  showState();
}

bool LabBatch::setSpecimen(int number, const QString& id) {
  if (!running_) return false;
  const std::vector<CapturedTest>& tests = capture_.liveRun().capture().tests();
  // Only the newest test can take a specimen id; an older one is refused with a message.
  if (tests.empty() || tests.back().number != number) {
    say(text("IDS_BATCH_SPECIMEN_LATE"));
    return false;
  }
  // Trimmed and cut to twice kMaxSpecimenNumbering characters; a second id replaces the first.
  running_->record.specimens[number] = id.trimmed().left(kMaxSpecimenNumbering * 2);
  recordChanged();
  return true;
}

bool LabBatch::exclude(int number, const QString& reason) {
  // A blank reason or a number not among the captured tests excludes nothing.
  if (!running_ || reason.trimmed().isEmpty()) return false;
  const std::vector<CapturedTest>& tests = capture_.liveRun().capture().tests();
  if (std::none_of(tests.begin(), tests.end(), [&](const CapturedTest& t) { return t.number == number; })) {
    return false;
  }
  running_->record.exclusions[number] = reason.trimmed().left(1000);
  recordChanged();
  return true;
}

bool LabBatch::include(int number) {
  // Fails when the test was not excluded.
  if (!running_ || running_->record.exclusions.erase(number) == 0) return false;
  recordChanged();
  return true;
}

void LabBatch::recordChanged() {
  // Each change appends the whole record to the journal.
  if (!journalPath_.isEmpty()) {
    if (const std::optional<QString> failed =
            batch::AppendToJournal(journalPath_, batch::JournalRecord(running_->record))) {
      say(text("IDS_BATCH_JOURNAL_FAILED").arg(journalPath_, *failed), journalPath_);
    }
  }
  showState();
}

void LabBatch::testMenu(int row, const QPoint& where) {
  const std::vector<CapturedTest>& tests = capture_.liveRun().capture().tests();
  // The menu is offered only while the table shows the live run, not tests opened from a file.
  if (!running_ || row < 0 || row >= static_cast<int>(tests.size()) ||
      &capture_.capture() != &capture_.liveRun().capture()) {
    return;
  }
  const int number = tests[static_cast<std::size_t>(row)].number;
  // The entries by index: 0 specimen, 1 exclude, 2 include, 3 the specimen prompt and 4 the reason
  // prompt.
  const QStringList words = text("TXT_BATCH_TEST_MENU").split(u';');
  QMenu menu;
  QAction* specimen = menu.addAction(words.value(0));
  // Enabled only for the newest test, matching what setSpecimen accepts.
  specimen->setEnabled(number == tests.back().number);
  const bool excluded = running_->record.excluded(number);
  QAction* exclusion = menu.addAction(excluded ? words.value(2) : words.value(1));
  QAction* chosen = menu.exec(where);
  // The menu ran an event loop of its own: the batch may be gone.
  if (chosen == nullptr || !running_ || !askText) return;
  if (chosen == specimen) {
    if (const std::optional<QString> id =
            askText(words.value(0), words.value(3).arg(number), running_->record.specimenOf(number))) {
      setSpecimen(number, *id);
    }
  } else if (chosen == exclusion && excluded) {
    include(number);
  } else if (chosen == exclusion) {
    if (const std::optional<QString> reason = askText(words.value(1), words.value(4).arg(number), QString())) {
      exclude(number, *reason);
    }
  }
}

void LabBatch::showState() {
  // New batch is disabled while a batch runs; it is enabled again as soon as finish moves the
  // batch to sealing.
  panel_.newBatchButton()->setEnabled(!running_);
  panel_.finishBatchButton()->setEnabled(running_.has_value());
  QLabel* label = panel_.labBatchLabel();
  label->setVisible(running_.has_value());
  if (!running_) return;
  const BatchRecord& r = running_->record;
  // Empty lot or operator fields show as a dash; the start time is in ISO form.
  QString line = text("TXT_BATCH_LINE")
                     .arg(r.lot.isEmpty() ? QStringLiteral("–") : r.lot,
                          r.operatorName.isEmpty() ? QStringLiteral("–") : r.operatorName, r.methodName,
                          QString::fromUtf8(clock::IsoText(running_->startedMs)));
  if (!r.exclusions.empty()) {
    QStringList numbers;
    // Only the numbers of excluded tests are listed here, in ascending order as the map keeps
    // them.
    for (const auto& [number, reason] : r.exclusions) numbers << QString::number(number);
    line += text("TXT_BATCH_EXCLUDED").arg(numbers.join(QStringLiteral(", ")));
  }
  label->setText(line);
}

}  // namespace vestrix::capture
