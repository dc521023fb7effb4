/*
 * Keeps the instrument's sharing in step with the page's box. Each toggle and each retry tick
 * calls setShared. The retry timer runs only while sharing is wanted but not running. show writes
 * the box's note and speaks it only when the outcome has changed. failure_ holds the last error
 * text and is empty when there is none.
 */
#include "app/share_control.h"

#include "app/program_settings_page.h"

#include <QTimer>

namespace vestrix::app {

ShareControl::ShareControl(share::InstrumentSharing& sharing, ProgramSettingsPage& page,
                           std::function<QString(const QString&)> message, std::function<void(const QString&)> say,
                           QObject* parent)
    : QObject(parent), sharing_(sharing), page_(page), message_(std::move(message)), say_(std::move(say)) {
  retry_ = new QTimer(this);
  retry_->setInterval(kRetryMs);
  connect(retry_, &QTimer::timeout, this, [this] {
    // A tick retries only while the box is still ticked.
    if (page_.sharingWanted()) setShared(true);
  });
  connect(&page_, &ProgramSettingsPage::sharingToggled, this, [this](bool shared) { setShared(shared); });
}

void ShareControl::setShared(bool shared) {
  const bool before = sharing_.shared();
  const std::string failedBefore = failure_;
  failure_ = sharing_.setShared(shared, &taken_);
  // The timer stops when sharing is not wanted or is running, and keeps running while it is wanted
  // and failing.
  if (!shared || sharing_.shared()) retry_->stop();
  if (shared && !sharing_.shared()) retry_->start();
  // Said once when it fails, and when it shares after failing; not at
  // every try in between.
  const bool startedAfterFailing = shared && sharing_.shared() && !before && !failedBefore.empty();
  // Three tries that fail with the same error speak it once; a fourth that succeeds speaks the
  // started text.
  show(failure_ != failedBefore || startedAfterFailing);
}

void ShareControl::show(bool say) {
  QString text;
  if (!failure_.empty()) {
    // The taken flag, set by the last try, picks its own text; any other failure shows its error
    // text in the failed message.
    text = taken_ ? message_(QStringLiteral("TXT_SHARE_TAKEN"))
                  : message_(QStringLiteral("TXT_SHARE_FAILED")).arg(QString::fromStdString(failure_));
  } else if (sharing_.shared()) {
    text = message_(QStringLiteral("TXT_SHARE_STARTED"));
  }
  page_.setSharingNote(text);
  if (say && !text.isEmpty()) say_(text);
}

}  // namespace vestrix::app
