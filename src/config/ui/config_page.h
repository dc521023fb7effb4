#pragma once

#include "config/parameter_write.h"
#include "config/ui/parameter_layout.h"
#include "protocol/command.h"
#include "protocol/parameter_reply.h"
#include "protocol/parameter_table.h"
#include "ui/number_edit.h"
#include "ui/window_page.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace vestrix::config {

class BackupTransfer;

// The controls of one parameter: a caption, an edit box or a pick-only
// list, and its read and write buttons.
struct ParameterRow {
  const protocol::Parameter* parameter = nullptr;
  QLabel* caption = nullptr;
  ui::NumberEdit* edit = nullptr;  // Float32 and UInt32 parameters
  QComboBox* list = nullptr;       // list parameters
  QToolButton* readButton = nullptr;
  QToolButton* writeButton = nullptr;
};

// A change the page sent to the instrument, for the audit log: a write
// (the value the instrument last replied, empty when it was never read, and
// the one sent) or an action (tare, calibrate).
struct ConfigChange {
  QString parameter;
  bool action = false;
  QString held;
  QString sent;
};

// The "Device configuration" page: six group boxes of parameter rows made
// from the parameter table, the taring and input calibration buttons, and
// the legend. A read button sends its request; a write button validates,
// clamps and rewrites its value and sends the write, and says so (a value
// it clamped and a box it turned red with the parameter's range); replies
// fill the controls.
class ConfigPage : public QWidget, public ui::WindowPage {
  Q_OBJECT

 public:
  static constexpr int kGroupWidth = 294;

  explicit ConfigPage(protocol::CommandPort& port, QWidget* parent = nullptr);

  void setDecimalSeparator(QChar separator) override { separator_ = separator; }

  const std::vector<ParameterRow>& rows() const { return rows_; }
  const ParameterRow& row(const protocol::Parameter& parameter) const;
  QGroupBox* groupBox(ParameterGroup group) const;
  QPushButton* taringButton() const { return taringButton_; }
  QPushButton* calibrationButton() const { return calibrationButton_; }
  QPushButton* auditLogButton() const { return auditLogButton_; }
  QPushButton* verificationButton() const { return verificationButton_; }
  // Its menu: the instrument's settings saved to a file, or loaded from one.
  QPushButton* fileButton() const { return fileButton_; }
  BackupTransfer& backups() { return *backups_; }
  QLabel* verificationLabel() const { return verificationLabel_; }
  // When the connected instrument was last verified ("" none connected);
  // due: shown as a warning.
  void showLastVerified(const QString& text, bool due);

  // A reply's value as the instrument holds it, for the settings' file.
  void keepValue(const protocol::ParameterValue& value);
  std::optional<protocol::ParameterValue> heldValue(const protocol::Parameter& parameter) const;
  // A reply's text into the parameter's edit box.
  void showValue(const protocol::Parameter& parameter, const QString& text);
  // A reply's position into the parameter's list; outside it: no selection.
  void selectChoice(const protocol::Parameter& parameter, int position);

  // What the buttons do.
  void read(const protocol::Parameter& parameter);
  // Every parameter read in the table's order, one after the other, with a
  // progress bar; said in the status bar when done (how many answered),
  // then done is called with how many answered.
  void readAll(std::function<void(int answered)> done = {});
  bool readingAll() const { return readingAll_; }
  QPushButton* readAllButton() const { return readAllButton_; }
  QProgressBar* readAllProgress() const { return readAllProgress_; }
  static constexpr int kReadAllWaitMs = 500;  // a parameter unanswered so long is passed over
  void writeFloat(ui::NumberEdit* box, std::uint8_t writeCode, float upper, float lower);
  void writeRatedCapacity();
  void writeList(QComboBox* list, std::uint8_t writeCode, int offset);
  void tare();
  void calibrateInput();
  // A click on an edit box: its colour back to normal.
  void editClicked(ui::NumberEdit* box);

  // What the controls call: the methods above, unless the window routes
  // them through its handlers named after the controls (which call back).
  struct Handlers {
    std::function<void(const protocol::Parameter&)> read;
    std::function<void(ui::NumberEdit*, std::uint8_t writeCode, float upper, float lower)> writeFloat;
    std::function<void()> writeRatedCapacity;
    std::function<void(QComboBox*, std::uint8_t writeCode, int offset)> writeList;
    std::function<void()> tare;
    std::function<void()> calibrateInput;
    std::function<void(ui::NumberEdit*)> editClicked;
  };
  Handlers handlers;
  // Each change sent, once it has left for the instrument.
  std::function<void(const ConfigChange&)> onChange;
  // The audit log asked for (the window shows it).
  std::function<void()> onAuditLog;
  // The guided verification asked for.
  std::function<void()> onVerification;
  // What a write did, said in the status bar: sent, sent as its bound, or
  // refused and why (the window puts in its status bar and its texts).
  std::function<void(const QString&)> say = [](const QString&) {};
  std::function<QString(const QString& identifier)> message = [](const QString& identifier) { return identifier; };
  // Whether an instrument is there to ask (none: "read all" says so).
  std::function<bool()> connected;

 private:
  void build();
  void wire(const ParameterRow& row);
  void send(ui::NumberEdit* box, const EditWrite& write);
  const ParameterRow* rowOf(const ui::NumberEdit* box) const;
  void readAllNext(bool answered);
  void answered(const protocol::Parameter& parameter);
  void changed(const protocol::Parameter& parameter, const QString& sent);

  protocol::CommandPort& port_;
  QChar separator_ = QLatin1Char('.');
  std::vector<ParameterRow> rows_;
  std::vector<QGroupBox*> groupBoxes_;  // by ParameterGroup
  // What the instrument last replied, by parameter: the edit box shows what
  // is typed as well.
  std::map<const protocol::Parameter*, QString> held_;
  std::map<const protocol::Parameter*, protocol::ParameterValue> values_;
  QPushButton* taringButton_ = nullptr;
  QPushButton* calibrationButton_ = nullptr;
  QPushButton* auditLogButton_ = nullptr;
  QPushButton* verificationButton_ = nullptr;
  QPushButton* fileButton_ = nullptr;
  BackupTransfer* backups_ = nullptr;
  QLabel* verificationLabel_ = nullptr;
  QPushButton* readAllButton_ = nullptr;
  QProgressBar* readAllProgress_ = nullptr;
  QTimer readAllTimer_;
  bool readingAll_ = false;
  std::size_t readAllAt_ = 0;
  int readAllAnswered_ = 0;
  std::function<void(int)> readAllDone_;
};

}  // namespace vestrix::config
