#pragma once

#include "batch/batch_documents.h"
#include "capture/batch_record.h"
#include "capture/force_test_capture.h"
#include "chart/charts_host.h"
#include "chart/report_job.h"
#include "methods/method.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace vestrix::capture {

class CaptureController;
class CapturePanel;

// A lab's batch on the Charts page, started with New batch and ended with
// Finish batch, which seals it into a folder (the report, the results,
// the raw samples, the method and their manifest). While it runs, each
// test is appended to a journal beside the settings as its samples are
// kept, so that a crash or a restart loses no finished test: the next
// start offers the batch back. A change of the rules while it runs closes
// it (asked first) and starts the next with the same record. Without a
// batch started, capture goes on as it always did.
class LabBatch : public QObject {
  Q_OBJECT

 public:
  LabBatch(chart::ChartsHost& host, CaptureController& capture, CapturePanel& panel, QObject* parent = nullptr);

  // The dialogs (tests put in their own): the record of a new batch
  // (nullopt: cancelled), a yes-or-no question, the folder a sealed batch
  // goes into ("" cancelled).
  std::function<std::optional<BatchRecord>(const BatchRecord& last, const QStringList& methods)> askRecord;
  std::function<bool(const QString& question)> ask;
  std::function<QString()> chooseFolder;
  // The report's drawing (the program puts it in: the report is a layer
  // above); none: the folder holds no report.
  std::function<chart::ReportJob::Drawing(ReportData data)> reportDrawing;
  std::function<std::int64_t()> wallClockMs;
  // A batch sealed whole: its folder and the instrument's serial number
  // ("" for tests of a reviewed file), for the audit log.
  std::function<void(const QString& folder, const QString& serial)> onSealed;

  // Where the journal is kept ("" for nowhere: a batch then lives only as
  // long as the window).
  void setJournalPath(const QString& path) { journalPath_ = path; }
  // The methods file a new batch's method is chosen from.
  void setMethodsPath(const QString& path) { methodsPath_ = path; }
  bool running() const { return running_.has_value(); }
  bool sealing() const { return sealing_.has_value(); }
  const BatchRecord* record() const { return running_ ? &running_->record : nullptr; }

  // New batch: asks for its record (and whether to leave out the tests
  // taken before), then starts it.
  void newBatch();
  // Starts a batch of the rules in effect (and the method's displacement
  // scale), without asking; false when one runs or the journal cannot be
  // begun.
  bool start(const BatchRecord& record, const std::optional<methods::Method>& method = std::nullopt);
  // Finish batch: asks for the folder, then seals the batch there (the
  // report drawn off the GUI thread first); false when cancelled, or a
  // batch is being sealed. A new batch may start at once.
  bool finish();
  // Another method chosen while a batch runs: the batch is sealed (asked
  // first) and the next starts with that method once its rules are in
  // effect. False when it was refused; true at once with no batch running
  // or the batch's own method.
  bool choose(const methods::Method& method);
  // At start: an unfinished batch in the journal is offered back.
  void offerRestore();
  // A test's specimen ID typed over the pattern's: only the newest test's,
  // before the next one ends. A test left out of the batch's figures, with
  // the reason every document gives, or taken back. Each is journalled;
  // false (and said) when refused.
  bool setSpecimen(int number, const QString& id);
  bool exclude(int number, const QString& reason);
  bool include(int number);
  // A text asked for (title, label, the text so far); nullopt: cancelled.
  std::function<std::optional<QString>(const QString& title, const QString& label, const QString& text)> askText;
  void languageChanged() { showState(); }

 signals:
  // A finished batch was sealed into its folder, or not.
  void sealed(const QString& folder, bool done);

 private:
  struct Running {
    methods::Method method;
    BatchRecord record;
    QString unit;
    std::int64_t startedMs = 0;
  };
  QString text(const char* id) const { return host_.message(QString::fromLatin1(id)); }
  void say(const QString& what, const QString& path = {});
  bool rulesChange(bool unitChanged);
  void kept(std::size_t index);
  // The live test at this place judged by the method's limits of its
  // results beyond the peak: a failure shown (and said when told to).
  void judgeResults(std::size_t index, bool tell);
  void reportDrawn(const QByteArray& pdf);
  // The journal moved aside under a name of its own; the new path ("" when
  // there was none).
  QString setAside(const char* why);
  void showState();
  // The menu of a test's row: its specimen, its exclusion.
  void testMenu(int row, const QPoint& where);
  void recordChanged();

  chart::ChartsHost& host_;
  CaptureController& capture_;
  CapturePanel& panel_;
  QString journalPath_;
  QString methodsPath_;
  std::optional<Running> running_;
  struct Sealing {
    batch::SealedBatch batch;
    QString parent;
    QString journal;  // where its tests are kept until it is sealed
  };
  std::optional<Sealing> sealing_;
  chart::ReportJob* job_;
  BatchRecord last_;  // the record of the batch started last, offered again
  // To start once the rules that closed the last batch are in effect.
  std::optional<std::pair<BatchRecord, methods::Method>> next_;
};

}  // namespace vestrix::capture
