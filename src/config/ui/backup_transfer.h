#pragma once

#include "config/backup_plan.h"
#include "config/configuration_backup.h"
#include "protocol/command.h"
#include "protocol/parameter_reply.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace vestrix::config {

class ConfigPage;

// The instrument's settings to a file and back, in the command-line
// program's backup format. A save reads every parameter afresh and writes
// the file only when all answered. A load reads the file and every
// parameter, shows what would change (old → new) and writes only after a
// yes, one value at a time, each read back; then says what each write did.
class BackupTransfer : public QObject {
  Q_OBJECT

 public:
  static constexpr int kReadBackWaitMs = 500;  // a value not read back so long did not answer
  static constexpr qint64 kMaxFileBytes = 1 << 20;

  BackupTransfer(ConfigPage& page, protocol::CommandPort& port);

  void save();
  void load();
  bool busy() const { return saving_ || loading_; }
  // A reply to a parameter: the one a load waits for goes on to the next.
  void answered(const protocol::Parameter& parameter);

  // The files, empty on cancel (dialogs by default; tests put in their own).
  std::function<QString()> askSaveFile;
  std::function<QString()> askOpenFile;
  // The changes a load would write, in words: written only on a yes.
  std::function<bool(const QString& question, const QStringList& changes)> confirm;
  // What each write of a load did.
  std::function<void(const QString& summary, const QStringList& results)> showResults;
  // What a saved file says besides the values; the connected instrument's
  // serial number (a file of another instrument keeps its Modbus address).
  std::function<BackupOrigin()> origin;
  std::function<std::string()> serial;

 private:
  QString text(const char* identifier) const;
  void say(const QString& line) const;
  bool offline() const;
  std::vector<protocol::ParameterValue> heldValues() const;
  QString caption(const protocol::Parameter& parameter) const;
  QString changeWords(const BackupChange& change) const;
  void writeFile(const QString& path, int answered);
  void plan(int answered);
  void writeNext();
  void readBack(bool answered);
  void finish();

  ConfigPage& page_;
  protocol::CommandPort& port_;
  bool saving_ = false;
  bool loading_ = false;
  QString lastFile_;
  // The load under way: the file, its values, the writes and what they did.
  QString path_;
  std::vector<protocol::ParameterValue> wanted_;
  bool sameInstrument_ = true;
  std::vector<BackupChange> writes_;
  std::size_t at_ = 0;
  const protocol::Parameter* waiting_ = nullptr;
  QTimer readBackTimer_;
  QStringList results_;
  int confirmed_ = 0;
};

}  // namespace vestrix::config
