/*
 * Connects the acquisition page and the recording group to a RecordingState that does the
 * recording. The user's choices of period, columns and file path are copied into choices_ only
 * when they change. step takes each sample and either idles the state or has it record; it then
 * fills the table, counts stored records and bytes, reports failures once, and refreshes the
 * figures and the status. runChanged resets the table and the counters when a run starts. The host
 * supplies the clocks, messages, disk space, decimal separator and status bar.
 */
#include "record/ui/recording_control.h"

#include "files/disk_space.h"
#include "i18n/counted_text.h"
#include "record/recorder.h"
#include "record/ui/acquisition_page.h"
#include "record/ui/recording_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace vestrix::record {

RecordingControl::RecordingControl(AcquisitionPage& page, RecordingGroup& group, RecordingHost& host, QObject* parent)
    : QObject(parent),
      page_(page),
      group_(group),
      host_(host),
      state_([this] { return host_.localClock(); }, [this] { return host_.monotonicMs(); }) {
  connect(&page_, &AcquisitionPage::runToggled, this, [this] { onRunClicked(); });
  connect(group_.fileButton(), &QPushButton::clicked, this, [this] { onFileClicked(); });
  // The choices are read when they change, not at every measurement.
  readChoices();
  // The first readChoices call, just above, fills choices_ from the widgets before any of these
  // signals fires.
  connect(group_.periodList(), &QComboBox::currentIndexChanged, this, [this] { readChoices(); });
  connect(group_.fileEdit(), &QLineEdit::textChanged, this, [this] { readChoices(); });
  for (QCheckBox* box : group_.columnBoxes()) connect(box, &QCheckBox::toggled, this, [this] { readChoices(); });
}

void RecordingControl::readChoices() {
  choices_.periodPosition = group_.periodList()->currentIndex();
  choices_.columns = group_.columns();
  const QString named = group_.fileEdit()->text();
  // A relative name is joined to the record folder. An empty name, an absolute path or an unset
  // folder keeps the name as typed. For example, folder /data/rec and name a.csv give
  // /data/rec/a.csv.
  choices_.path = named.isEmpty() || recordFolder_.isEmpty() || !QDir::isRelativePath(named)
                      ? named
                      : QDir(recordFolder_).filePath(named);
  // The full path is shown only when a record folder is set.
  group_.showRecordPath(recordFolder_.isEmpty() ? QString() : QDir::toNativeSeparators(choices_.path));
}

void RecordingControl::setRecordFolder(const QString& folder) {
  recordFolder_ = folder;
  if (!folder.isEmpty()) QDir().mkpath(folder);  // a failure shows at the first record
  // The choices are read again so the path picks up the new folder.
  readChoices();
}

DiskSpace SystemDiskSpace(const QString& path) {
  // The file may not be there yet: its folder's disk.
  const QFileInfo file(path);
  const std::optional<files::VolumeSpace> space =
      files::QueryVolumeSpace(file.exists() ? file.absoluteFilePath() : file.absolutePath());
  if (!space) return {};
  return {space->free, space->total};
}

void RecordingControl::runChanged() {
  const bool running = page_.runBox()->isChecked();
  state_.runChanged(running);
  if (running) {
    // A new run starts with an empty table and zeroed counters, so its figures and rate cover only
    // this run. Clearing lowSaid_ lets the warning come again.
    page_.rows()->reset();
    runStartMs_ = host_.monotonicMs();
    recordsStored_ = bytesWritten_ = lastSize_ = 0;
    lowSaid_ = false;
  }
  // The file cannot be changed while a run is on.
  group_.fileButton()->setEnabled(!running);
  refreshStatus();
  // true shows the figures now instead of waiting out the one-second limit.
  showFigures(true);
}

void RecordingControl::step(const protocol::MeasurementSample& sample) {
  if (!page_.runBox()->isChecked()) {
    state_.idleStep();
  } else {
    // The record setup is a copy, so the current decimal separator is added without touching
    // choices_.
    RecordSetup current = choices_;
    current.decimalSeparator = host_.decimalSeparator();
    const RecordingState::Step step = state_.RecordingStep(sample, current);
    if (step.recorded && page_.showInTableBox()->isChecked()) page_.rows()->addRow(sample);
    if (step.recorded && state_.storing()) {
      ++recordsStored_;
      // A new file (recreated, or another chosen) starts from nothing.
      const std::int64_t size = state_.file().size();
      // The growth since the last record is counted. A size below the last one means a new file,
      // whose whole size counts. For example, a last size of 5000 and a new size of 5060 add 60; a
      // last size of 5000 and a new size of 60 also add 60.
      bytesWritten_ += size >= lastSize_ ? size - lastSize_ : size;
      lastSize_ = size;
    }
    report(step, current.path);
    // The figures are forced when a failure starts or ends; otherwise they update at most once a
    // second.
    showFigures(step.failedNow || step.resumedNow);
  }
  refreshStatus();
}

void RecordingControl::showFigures(bool now) {
  if (!page_.runBox()->isChecked()) {
    page_.showFigures({}, {}, false);
    return;
  }
  const std::int64_t nowMs = host_.monotonicMs();
  if (!now && nowMs - figuresShownMs_ < 1000) return;
  figuresShownMs_ = nowMs;
  const QChar separator = host_.decimalSeparator();
  const std::int64_t elapsedMs = std::max<std::int64_t>(0, nowMs - runStartMs_);
  const QString run = host_.message(QStringLiteral("TXT_REC_FIGURES"))
                          .arg(Duration(elapsedMs / 1000),
                               i18n::CountedText(host_.message(QStringLiteral("TXT_N_RECORDS")), recordsStored_),
                               ByteSize(state_.file().size(), separator));
  const DiskSpace disk = host_.diskSpace(choices_.path);
  // When free space is unknown, only the run line is shown, and it is never marked low.
  if (disk.free < 0) {
    page_.showFigures(run, {}, false);
    return;
  }
  const bool low = LowOnSpace(disk);
  const std::int64_t left = SecondsLeft(disk.free, bytesWritten_, elapsedMs);
  const QString free = ByteSize(disk.free, separator);
  QString space = left < 0 ? host_.message(QStringLiteral("TXT_REC_FREE")).arg(free)
                           : host_.message(QStringLiteral("TXT_REC_FREE_LEFT")).arg(free, Duration(left));
  // When the disk is low, the space line is wrapped in the low-space message.
  if (low) space = host_.message(QStringLiteral("TXT_REC_LOW")).arg(space);
  page_.showFigures(run, space, low);
  // Said once a run, when it first runs low.
  if (low && !lowSaid_)
    host_.say(host_.message(QStringLiteral("IDS_REC_LOW_SPACE")).arg(choices_.path, free), {choices_.path});
  // The flag stays set for the rest of the run; runChanged clears it at the next start.
  lowSaid_ = lowSaid_ || low;
}

// Once per failure and once when it is over, not once per measurement.
void RecordingControl::report(const RecordingState::Step& step, const QString& path) {
  const QStringList paths{path};
  if (step.recreatedNow) host_.say(host_.message(QStringLiteral("IDS_REC_RECREATED")).arg(path), paths);
  if (step.failedNow) {
    switch (state_.failureKind()) {
      case RecordFile::Failure::NotRegularFile:
        host_.say(host_.message(QStringLiteral("IDS_REC_NOT_FILE")).arg(path), paths);
        break;
      case RecordFile::Failure::InUse:
        host_.say(host_.message(QStringLiteral("IDS_REC_IN_USE")).arg(path), paths);
        break;
      // NoFile names no path, so none is passed.
      case RecordFile::Failure::NoFile: host_.say(host_.message(QStringLiteral("IDS_REC_NO_FILE")), {}); break;
      case RecordFile::Failure::System:
        host_.say(host_.message(QStringLiteral("IDS_REC_FAILED")).arg(path, state_.failure()), paths);
        break;
    }
  }
  if (step.resumedNow) host_.say(host_.message(QStringLiteral("IDS_REC_RESUMED")).arg(path), paths);
}

void RecordingControl::refreshStatus() {
  // The status is active only with the box ticked, measurement going and the state storing.
  page_.showStatus(page_.runBox()->isChecked() && host_.measuring() && state_.storing());
}

void RecordingControl::chooseFile() {
  const QString chosen = host_.chooseRecordFile();
  if (chosen.isEmpty()) return;
  const QString path = RecordFileName(chosen);
  group_.fileEdit()->setText(path);
  // Records are appended to a file that exists: the dialog asked nothing,
  // so the status bar says it.
  if (QFileInfo::exists(path)) host_.say(host_.message(QStringLiteral("IDS_REC_APPENDS")).arg(path), {path});
  host_.rememberRecordFile(path);
}

QString RecordingControl::filePath() const { return group_.fileEdit()->text(); }

std::int64_t RecordingControl::recordPeriodMs(std::int64_t pollPeriodMs) const {
  // The divider is at least 1, so a divider of 0 gives the poll period itself. For example, a 15
  // ms poll and a divider of 4 give 60 ms.
  return pollPeriodMs * std::max<std::uint32_t>(1, RateDivider(choices_.periodPosition));
}

}  // namespace vestrix::record
