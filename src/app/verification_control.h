#pragma once

#include "verification/ui/verification_dialog.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vestrix {

// The window's guided verification: opens the dialog for the connected
// instrument, feeds it the force, stops it when the instrument goes,
// keeps a finished one in the audit log, writes its certificate, and says
// when the instrument was last verified and whether it is due.
class VerificationControl {
 public:
  struct Host {
    std::function<QString()> settingsFile;                      // known once the window has loaded its settings
    std::function<QString(const QString& identifier)> message;  // in the window's language
    // The instrument connected, none when none is.
    std::function<std::optional<verification::InstrumentIdentity>()> instrument;
    std::function<int()> language;
    std::function<QChar()> separator;
    std::function<void(const QString& line)> status;  // a line in the status bar
  };

  VerificationControl(QWidget* window, Host host);
  ~VerificationControl();

  // The demo's simulated operator, who applies the loads asked for.
  void setApplyLoad(std::function<void(double)> applyLoad) { applyLoad_ = std::move(applyLoad); }

  void open();
  void feed(double force);
  void connectionChanged(bool connected);
  // Says again when the connected instrument was last verified (its
  // language may have changed).
  void refresh();

  // "Verified 2026-12-16, class 0.5" for the instrument, "" when it has no
  // serial to keep one by; due: its interval has passed (or it never was).
  struct LastVerified {
    QString text;
    bool due = false;
  };
  LastVerified lastVerified(const QString& serial) const;
  // Called with the connected instrument's, whenever it may have changed.
  std::function<void(const LastVerified&)> onLastVerified;

  verification::VerificationDialog* dialog() const { return dialog_; }

 private:
  QWidget* window_;
  Host host_;
  std::function<void(double)> applyLoad_;
  QPointer<verification::VerificationDialog> dialog_;
};

}  // namespace vestrix
