/*
 * Drives the verification dialog for the window through the Host callbacks. open builds a dialog
 * only when none is open, with hooks that stamp times, keep finished records in the audit log
 * beside the settings file and write certificates. The dialog deletes itself on close and dialog_
 * is a guarded pointer, so feed and connectionChanged do nothing once it has gone. refresh reports
 * the connected instrument's last verification through onLastVerified after a record is kept and
 * at each connection change.
 */
#include "app/verification_control.h"

#include "app/audit_keeping.h"
#include "clock/iso_time.h"
#include "files/whole_file.h"
#include "report/certificate_pdf.h"
#include "report/report_words.h"

#include <QDateTime>
#include <QWidget>

namespace vestrix {

VerificationControl::VerificationControl(QWidget* window, Host host) : window_(window), host_(std::move(host)) {}

// QPointer turns null once the dialog has closed itself, and deleting null does nothing.
VerificationControl::~VerificationControl() { delete dialog_.data(); }

void VerificationControl::open() {
  const std::optional<verification::InstrumentIdentity> instrument = host_.instrument();
  if (!instrument) {
    host_.status(host_.message(QStringLiteral("TXT_VERIFY_NO_INSTRUMENT")));
    return;
  }
  // A second open brings the open dialog forward instead of making another.
  if (dialog_) {
    dialog_->raise();
    dialog_->activateWindow();
    return;
  }
  verification::VerificationDialog::Hooks hooks;
  hooks.applyLoad = applyLoad_;
  hooks.now = [] { return clock::IsoText(QDateTime::currentMSecsSinceEpoch()); };
  // Read once and captured, so the records of this dialog go to the settings file known when it
  // opened.
  const QString settings = host_.settingsFile();
  hooks.finished = [this, settings](const verification::VerificationRecord& record) {
    const std::optional<QString> failure = KeepVerification(settings, record, QDateTime::currentMSecsSinceEpoch());
    refresh();
    return failure;
  };
  hooks.writeCertificate = [this](const verification::VerificationRecord& record,
                                  const QString& pdf) -> std::optional<QString> {
    const QByteArray bytes = report::CertificatePdf(record, report::WordsOf(host_.language(), host_.separator()));
    if (const std::optional<files::WriteFailure> failure = files::WriteWholeFile(pdf, bytes)) {
      // A target that is no regular file is named by its path alone; any other failure adds the
      // reason after the path.
      return failure->notRegularFile ? pdf : pdf + QStringLiteral(": ") + failure->reason;
    }
    return std::nullopt;
  };
  dialog_ = new verification::VerificationDialog(
      settings, *instrument, [this](const char* id) { return host_.message(QString::fromLatin1(id)); },
      std::move(hooks), window_);
  dialog_->setAttribute(Qt::WA_DeleteOnClose);
  dialog_->show();
}

void VerificationControl::feed(double force) {
  if (dialog_) dialog_->feed(force);
}

void VerificationControl::connectionChanged(bool connected) {
  if (!connected && dialog_) dialog_->instrumentGone();
  refresh();
}

VerificationControl::LastVerified VerificationControl::lastVerified(const QString& serial) const {
  // Four texts split on ';': index 0 takes the date and class, 1 the date alone, 2 is for never
  // verified, 3 is appended when due.
  const QStringList texts = host_.message(QStringLiteral("TXT_VERIFY_LAST")).split(QLatin1Char(';'));
  const QString settings = host_.settingsFile();
  const std::optional<verification::VerificationRecord> last = verification::LastVerified(settings, serial);
  const int months = verification::LoadPreferences(settings).intervalMonths;
  // Never verified: due only when an interval is set, that is when months > 0.
  if (!last) return {texts.value(2), months > 0};
  // The first ten characters of the ISO finish time, its date part.
  const QString date = QString::fromLatin1(last->finished.left(10));
  LastVerified shown{last->bestClass.isEmpty() ? texts.value(1).arg(date) : texts.value(0).arg(date, last->bestClass),
                     verification::Overdue(*last, QDateTime::currentMSecsSinceEpoch(), months)};
  if (shown.due) shown.text += QStringLiteral(" \u2013 ") + texts.value(3);
  return shown;
}

void VerificationControl::refresh() {
  // With no listener there is nothing to report, so no settings are read.
  if (!onLastVerified) return;
  const std::optional<verification::InstrumentIdentity> instrument = host_.instrument();
  onLastVerified(instrument ? lastVerified(instrument->serial) : LastVerified{});
}

}  // namespace vestrix
