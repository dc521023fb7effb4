#pragma once

#include "verification/verification_session.h"
#include "verification/verification_store.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace vestrix::verification {

// The guided verification of the connected instrument's force input: the
// setup (the reference, the points, the series, the class, with the table
// of classes to edit), then each step's load to apply while the bar fills
// as the reading steadies, then the results, the verdict and the
// certificate. What is done is kept after every step: closed, stopped or
// unplugged, it can be resumed, and only a finished one is certified.
class VerificationDialog : public QDialog {
  Q_OBJECT

 public:
  // A message's text in the window's language, by its identifier.
  using Words = std::function<QString(const char* identifier)>;
  struct Hooks {
    // The load to apply, said to the simulated operator of the demo.
    std::function<void(double load)> applyLoad;
    // A finished verification, to keep where it belongs (the audit log);
    // why not, or nullopt.
    std::function<std::optional<QString>(const VerificationRecord& record)> finished;
    // Writes its certificate to the path; why not, or nullopt.
    std::function<std::optional<QString>(const VerificationRecord& record, const QString& pdf)> writeCertificate;
    // The clock, as ISO 8601 with the zone's offset.
    std::function<QByteArray()> now;
  };

  VerificationDialog(QString settingsFile, InstrumentIdentity instrument, Words words, Hooks hooks,
                     QWidget* parent = nullptr);
  ~VerificationDialog() override;

  // Each measurement's force value.
  void feed(double value);
  // The instrument went: what is done stays kept; the dialog goes back to
  // its setup, offering to resume.
  void instrumentGone();

  // Begins with the setup as the fields hold it, or resumes the kept one.
  void start();
  void resume();
  void discard();
  void skip();
  void repeatLast();
  void stop();
  // The certificate and the CSV of the readings beside it (FILE.csv).
  void saveCertificateTo(const QString& pdf);

  // What tests look at.
  QStackedWidget* pages() const { return pages_; }
  QLabel* message() const { return message_; }
  QLabel* stepLabel() const { return step_; }
  QProgressBar* steadiness() const { return bar_; }
  QLabel* verdictLabel() const { return verdict_; }
  QTableWidget* readingsTable() const { return readings_; }
  QTableWidget* classesTable() const { return classes_; }
  QPushButton* resumeButton() const { return resumeButton_; }
  QLineEdit* field(int index) const { return fields_[index]; }
  QSpinBox* seriesBox() const { return series_; }
  QComboBox* classBox() const { return class_; }
  const VerificationSession* session() const { return session_.get(); }
  const std::optional<VerificationRecord>& result() const { return result_; }

  // The setup's text fields, in order.
  enum Field { Reference, ReferenceSerial, ReferenceCertificate, Uncertainty, Range, Points, Temperature, Operator };

 private:
  QWidget* buildSetup();
  QWidget* buildRun();
  QWidget* buildResult();
  void fillSetup(const VerificationSetup& setup);
  void showKept();
  std::optional<VerificationSetup> readSetup();
  std::optional<std::vector<VerificationClass>> readClasses();
  void run(VerificationRecord record);
  // After a step: kept, and the next load asked for.
  void stepDone();
  void showStep();
  void showReadings(QTableWidget* table, const VerificationRecord& record);
  void finish();
  QString text(const char* id) const { return words_(id); }
  QStringList list(const char* id) const { return words_(id).split(QLatin1Char(';')); }
  void say(const QString& line, bool error = false);

  QString settingsFile_;
  InstrumentIdentity instrument_;
  Words words_;
  Hooks hooks_;
  std::unique_ptr<VerificationSession> session_;
  std::optional<VerificationRecord> result_;
  std::optional<VerificationRecord> kept_;

  QStackedWidget* pages_ = nullptr;
  QLabel* message_ = nullptr;
  QLineEdit* fields_[8] = {};
  QSpinBox* series_ = nullptr;
  QCheckBox* decreasing_ = nullptr;
  QComboBox* class_ = nullptr;
  QSpinBox* interval_ = nullptr;
  QTableWidget* classes_ = nullptr;
  QLabel* keptLabel_ = nullptr;
  QPushButton* resumeButton_ = nullptr;
  QPushButton* discardButton_ = nullptr;
  QLabel* step_ = nullptr;
  QLabel* value_ = nullptr;
  QLabel* state_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QTableWidget* progress_ = nullptr;
  QTableWidget* readings_ = nullptr;
  QLabel* verdict_ = nullptr;
};

}  // namespace vestrix::verification
