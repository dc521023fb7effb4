#pragma once

#include "share/instrument_sharing.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QTimer;

namespace vestrix::app {

class ProgramSettingsPage;

// Sharing as the program settings page asks for it: while asked for the
// instrument is served; when another program serves it already, sharing is
// tried again until it can start. Whether it shares, or why not, stands in
// the page's note in the window's language, and is said in the status bar
// when it fails and when it starts after failing (not at every try).
class ShareControl : public QObject {
  Q_OBJECT

 public:
  // How often sharing is tried again while another program shares.
  static constexpr int kRetryMs = 5000;

  ShareControl(share::InstrumentSharing& sharing, ProgramSettingsPage& page,
               std::function<QString(const QString&)> message, std::function<void(const QString& text)> say,
               QObject* parent);

  // Sharing asked for, or not.
  void setShared(bool shared);
  // The texts again, in the language now chosen (nothing said).
  void languageChanged() { show(false); }
  // Tries sharing again while ticked and not sharing (tests shorten it).
  QTimer* retryTimer() const { return retry_; }

 private:
  void show(bool say);

  share::InstrumentSharing& sharing_;
  ProgramSettingsPage& page_;
  std::function<QString(const QString&)> message_;
  std::function<void(const QString&)> say_;
  std::string failure_;  // why sharing could not start, if it could not
  bool taken_ = false;   // another program shares the instrument
  QTimer* retry_;
};

}  // namespace vestrix::app
