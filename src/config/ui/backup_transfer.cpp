/*
 * Saves the instrument's parameters to a backup file and loads one back onto it, using the page as
 * the source of values and replies. A save reads every parameter again and writes the file only if
 * all of them answered. A load checks the file with ReadBackup, reads every parameter, plans the
 * changes and asks once. It then sends the changes one at a time: each write is followed by a
 * read, and the next starts only after that read is answered or the timer runs out. The dialogs,
 * the question and the result box are replaceable functions set in the constructor.
 */
#include "config/ui/backup_transfer.h"

#include "config/parameter_text.h"
#include "config/ui/config_page.h"
#include "files/small_file.h"
#include "files/whole_file.h"
#include "ui/save_file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include <variant>

namespace vestrix::config {

// The page is the QObject parent, so this object lives no longer than the page.
BackupTransfer::BackupTransfer(ConfigPage& page, protocol::CommandPort& port)
    : QObject(&page), page_(page), port_(port) {
  // The dialogs open where the last file went or came from; a file there
  // is asked about before it is replaced.
  askSaveFile = [this] {
    const QString chosen = ui::AskSaveFileName(
        &page_, text("TXT_DIALOG_CONFIG"), ui::FolderOf(lastFile_, QDir::homePath()), QStringLiteral("JSON (*.json)"));
    return ui::ConfirmedSavePath(chosen, QStringLiteral(".json"), [this](const QString& file) {
      return ui::AskReplace(&page_, QString(), text("TXT_REPLACE_FILE").arg(file));
    });
  };
  askOpenFile = [this] {
    return QFileDialog::getOpenFileName(&page_, text("TXT_DIALOG_CONFIG_LOAD"),
                                        ui::FolderOf(lastFile_, QDir::homePath()),
                                        QStringLiteral("JSON (*.json);;* (*)"));
  };
  confirm = [this](const QString& question, const QStringList& changes) {
    QMessageBox box(QMessageBox::Question, QString(), question, QMessageBox::Yes | QMessageBox::No, &page_);
    box.setDefaultButton(QMessageBox::No);
    box.setInformativeText(changes.join(QLatin1Char('\n')));
    return box.exec() == QMessageBox::Yes;
  };
  showResults = [this](const QString& summary, const QStringList& results) {
    QMessageBox box(QMessageBox::Information, QString(), summary, QMessageBox::Ok, &page_);
    box.setInformativeText(results.join(QLatin1Char('\n')));
    box.exec();
  };
  // The timer bounds the wait for each read-back; its timeout counts the write as unanswered.
  readBackTimer_.setSingleShot(true);
  readBackTimer_.setInterval(kReadBackWaitMs);
  connect(&readBackTimer_, &QTimer::timeout, this, [this] { readBack(false); });
}

QString BackupTransfer::text(const char* identifier) const { return page_.message(QString::fromLatin1(identifier)); }

void BackupTransfer::say(const QString& line) const { page_.say(line); }

bool BackupTransfer::offline() const {
  // With no connected function set, the page counts as online.
  if (!page_.connected || page_.connected()) return false;
  say(text("IDS_CONFIG_OFFLINE"));
  return true;
}

// Every parameter's value as last answered, in the table's order; fewer
// when one never answered.
std::vector<protocol::ParameterValue> BackupTransfer::heldValues() const {
  std::vector<protocol::ParameterValue> values;
  for (const ParameterRow& r : page_.rows()) {
    if (const std::optional<protocol::ParameterValue> held = page_.heldValue(*r.parameter)) values.push_back(*held);
  }
  return values;
}

QString BackupTransfer::caption(const protocol::Parameter& parameter) const {
  const QLabel* label = page_.row(parameter).caption;
  // Without a caption label, the parameter's table name is used.
  return label != nullptr ? label->text() : QString::fromLatin1(parameter.name);
}

QString BackupTransfer::changeWords(const BackupChange& change) const {
  return text("TXT_CONFIG_CHANGE")
      .arg(caption(*change.wanted.parameter), QString::fromStdString(ValueWords(change.held)),
           QString::fromStdString(ValueWords(change.wanted)));
}

void BackupTransfer::save() {
  // Nothing starts while busy, while the page reads everything, or while offline; only the offline
  // case says why.
  if (busy() || page_.readingAll() || offline()) return;
  const QString path = askSaveFile ? askSaveFile() : QString();
  if (path.isEmpty()) return;
  // Kept even if writing fails, so the next dialog opens in that folder.
  lastFile_ = path;
  saving_ = true;
  // What the instrument holds now, not what was read some time ago.
  page_.readAll([this, path](int answered) { writeFile(path, answered); });
}

void BackupTransfer::writeFile(const QString& path, int answered) {
  saving_ = false;
  const int all = static_cast<int>(page_.rows().size());
  const std::vector<protocol::ParameterValue> values = heldValues();
  // A value missing from the page stops the save even when answered counts every parameter.
  if (answered < all || static_cast<int>(values.size()) < all) {
    say(text("IDS_CONFIG_NOT_SAVED").arg(path, QString::number(answered), QString::number(all)));
    return;
  }
  const QByteArray document = BackupDocument(values, origin ? origin() : BackupOrigin{});
  // A path that is not a regular file gets its own wording instead of the system's reason.
  if (const std::optional<files::WriteFailure> failed = files::WriteWholeFile(path, document)) {
    say(text("IDS_CONFIG_SAVE_FAILED").arg(path, failed->notRegularFile ? text("TXT_NOT_A_FILE") : failed->reason));
    return;
  }
  say(text("IDS_CONFIG_SAVED").arg(all).arg(path));
}

void BackupTransfer::load() {
  if (busy() || page_.readingAll() || offline()) return;
  const QString path = askOpenFile ? askOpenFile() : QString();
  if (path.isEmpty()) return;
  lastFile_ = path;
  const files::SmallFile file = files::ReadSmallFile(path, kMaxFileBytes);
  if (file.missing || !file.error.isEmpty()) {
    say(text("IDS_CONFIG_LOAD_FAILED").arg(path, file.missing ? text("TXT_CONFIG_NO_FILE") : file.error));
    return;
  }
  std::variant<std::vector<protocol::ParameterValue>, std::string> backup = ReadBackup(file.content);
  if (const std::string* wrong = std::get_if<std::string>(&backup)) {
    say(text("IDS_CONFIG_LOAD_FAILED").arg(path, QString::fromStdString(*wrong)));
    return;
  }
  path_ = path;
  wanted_ = std::get<std::vector<protocol::ParameterValue>>(std::move(backup));
  // With no serial function the instrument counts as having none, so a backup that names no serial
  // matches it.
  sameInstrument_ = BackupSerial(file.content) == (serial ? serial() : std::string());
  loading_ = true;
  // Compared with what the instrument holds now.
  page_.readAll([this](int answered) { plan(answered); });
}

void BackupTransfer::plan(int answered) {
  const int all = static_cast<int>(page_.rows().size());
  const std::vector<protocol::ParameterValue> held = heldValues();
  // A load stops without writing anything unless every parameter answered.
  if (answered < all || static_cast<int>(held.size()) < all) {
    loading_ = false;
    say(text("IDS_CONFIG_NOT_LOADED").arg(path_, QString::number(answered), QString::number(all)));
    return;
  }
  const BackupPlan plan = PlanBackupLoad(held, wanted_, sameInstrument_);
  if (plan.changes.empty()) {
    loading_ = false;
    say(text("IDS_CONFIG_SAME").arg(path_));
    return;
  }
  QStringList lines;
  for (const BackupChange& change : plan.changes) lines << changeWords(change);
  // When the plan reports addressKept, a line saying so follows the changes.
  if (plan.addressKept) lines << text("TXT_CONFIG_ADDRESS_KEPT");
  // The question runs an event loop of its own: this may be gone after it.
  QPointer<BackupTransfer> self(this);
  const bool yes =
      confirm && confirm(text("TXT_CONFIG_LOAD_QUESTION").arg(QString::number(plan.changes.size()), path_), lines);
  if (self == nullptr) return;
  if (!yes) {
    loading_ = false;
    say(text("IDS_CONFIG_LOAD_CANCELLED").arg(path_));
    return;
  }
  // The changes are copied, so the later lookups by at_ do not depend on this local plan.
  writes_ = plan.changes;
  at_ = 0;
  confirmed_ = 0;
  results_.clear();
  writeNext();
}

// One value at a time, each read back before the next: what a load cut
// short did is known value by value.
void BackupTransfer::writeNext() {
  if (at_ == writes_.size()) {
    finish();
    return;
  }
  const BackupChange& change = writes_[at_];
  const protocol::Parameter& parameter = *change.wanted.parameter;
  const std::string words = ValueWords(change.wanted);
  // The value is turned back into words and parsed as typed text, so it passes the same range
  // check as any typed write; a refused one is recorded as not sent, and the next follows at once.
  const std::variant<ValueWrite, std::string> write = ParseValueWrite(parameter, words);
  if (const std::string* wrong = std::get_if<std::string>(&write)) {
    results_ << text("TXT_CONFIG_NOT_SENT").arg(changeWords(change), QString::fromStdString(*wrong));
    ++at_;
    writeNext();
    return;
  }
  port_.sendCommand(std::get<ValueWrite>(write).command);
  // The change is reported with the held and the wanted value in words before any reply arrives.
  if (page_.onChange) {
    page_.onChange({QString::fromLatin1(parameter.name), false, QString::fromStdString(ValueWords(change.held)),
                    QString::fromStdString(words)});
  }
  // waiting_ marks the one parameter whose reply answered() will accept.
  waiting_ = &parameter;
  page_.read(parameter);
  readBackTimer_.start();
}

void BackupTransfer::answered(const protocol::Parameter& parameter) {
  // A reply for any other parameter, or one outside a load, is ignored.
  if (!loading_ || waiting_ != &parameter) return;
  // After the reply has been handled: the next write goes from the event loop.
  QTimer::singleShot(0, this, [this, &parameter] {
    // Checked again when the lambda runs, because the timeout may have handled this write first.
    if (loading_ && waiting_ == &parameter) readBack(true);
  });
}

void BackupTransfer::readBack(bool answered) {
  // Stopping the timer and clearing waiting_ keeps a late timeout or a late reply from handling
  // the same write twice.
  readBackTimer_.stop();
  waiting_ = nullptr;
  const BackupChange& change = writes_[at_];
  const std::optional<protocol::ParameterValue> held = page_.heldValue(*change.wanted.parameter);
  if (!answered || !held) {
    results_ << text("TXT_CONFIG_NO_ANSWER").arg(changeWords(change));
  } else if (SameValue(*held, change.wanted)) {
    results_ << text("TXT_CONFIG_WRITTEN").arg(changeWords(change));
    ++confirmed_;
  } else {
    results_ << text("TXT_CONFIG_READS_BACK").arg(changeWords(change), QString::fromStdString(ValueWords(*held)));
  }
  ++at_;
  writeNext();
}

void BackupTransfer::finish() {
  loading_ = false;
  const QString summary =
      text("IDS_CONFIG_LOADED").arg(path_, QString::number(confirmed_), QString::number(writes_.size()));
  say(summary);
  if (showResults) showResults(summary, results_);
}

}  // namespace vestrix::config
