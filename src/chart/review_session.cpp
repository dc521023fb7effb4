/*
 * Loads a record file for review into a fresh sample history, through a review loader fed by a
 * record reader, with a progress dialog that can cancel. Each outcome is reported through the
 * host's status message. The session's history, path, time base, undated spans and presence change
 * only when the file yields samples. `captureTests` then runs capture rules over the whole loaded
 * history.
 */
#include "chart/review_session.h"

#include "history/history_capture.h"
#include "history/review_loader.h"
#include "i18n/counted_text.h"
#include "record/record_reader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressDialog>

#include <limits>

namespace vestrix::chart {

bool ReviewSession::load(const QString& path, QWidget* parent) {
  // Sized by the presence kept from the previous load, or all series at first.
  auto history = std::make_unique<history::SampleHistory>(static_cast<int>(present_.size()),
                                                          std::numeric_limits<std::uint32_t>::max());
  history::ReviewLoader loader(*history, host_.recordPeriodMs());
  record::RecordReader reader(loader);
  QProgressDialog progress(host_.message(QStringLiteral("TXT_CHART_READING")).arg(QFileInfo(path).fileName()),
                           host_.message(QStringLiteral("TXT_CHART_CANCEL")), 0, 1000, parent);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  const record::FileRead read = record::ReadRecordFile(path, reader, [&](std::int64_t done, std::int64_t total) {
    // Progress runs in thousandths, 0 when the total is unknown. `processEvents` lets the dialog
    // repaint and its Cancel be clicked, and returning false stops the read.
    progress.setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
    QCoreApplication::processEvents();
    return !progress.wasCanceled();
  });
  // Closes the dialog before any status message.
  progress.reset();
  const QStringList paths{path};
  if (read.notRegularFile) {
    host_.say(host_.message(QStringLiteral("IDS_CHART_NOT_FILE")).arg(path), paths);
    return false;
  }
  if (!read.opened || !read.error.isEmpty()) {
    host_.say(host_.message(QStringLiteral("IDS_CHART_NOT_READ")).arg(path, read.error), paths);
    return false;
  }
  if (read.cancelled) {
    host_.say(host_.message(QStringLiteral("IDS_CHART_CANCELLED")).arg(path), paths);
    return false;
  }
  if (reader.namedRuns() == 0) {
    host_.say(host_.message(QStringLiteral("IDS_CHART_NOT_RECORDS")).arg(path), paths);
    return false;
  }
  const auto counted = [&](const char* forms, std::uint64_t n) {
    return i18n::CountedText(host_.message(QString::fromLatin1(forms)), static_cast<std::int64_t>(n));
  };
  host_.say(host_.message(QStringLiteral("IDS_CHART_READ"))
                .arg(path, counted("TXT_N_RECORDS", reader.records()), counted("TXT_N_RUNS", reader.runs()),
                     counted("TXT_N_LINES", reader.skipped())),
            paths);
  // Records without any samples are still counted in the message, but leave the previous review in
  // place.
  if (history->empty()) return false;
  history_ = std::move(history);
  path_ = path;
  // A file read without a wall clock is shown as elapsed time from offset 0.
  base_ = TimeBase{0, !loader.wallClock()};
  undated_ = loader.undatedSpans();
  present_ = loader.present();
  return true;
}

// The time base, presence, undated spans and tests stay as they were.
void ReviewSession::end() {
  history_.reset();
  path_.clear();
}

void ReviewSession::captureTests(const capture::CaptureSettings& rules, bool armed) {
  // Reset to an empty capture under these rules first, so an unarmed capture or missing history
  // leaves no tests behind.
  tests_ = capture::ForceTestCapture(rules);
  if (!armed || !history_) return;
  tests_ = history::CaptureHistory(*history_, rules, undated_);
}

}  // namespace vestrix::chart
