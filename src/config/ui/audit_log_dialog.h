#pragma once

#include "audit/audit_reading.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace vestrix::config {

// The dialog's words in the window's language.
struct AuditLogWords {
  QString title;
  QString onlyThis;          // only the connected instrument's records
  QString filter;            // the filter's placeholder
  QStringList columns;       // time, user, program, instrument, parameter, before, after, confirmed
  QStringList confirmed;     // yes, no, not asked
  QString holds;             // %1 records
  QString none;              // no record yet
  QString brokenUnreadable;  // %1 record, %2 file, %3 line
  QString brokenEdited;
  QString brokenOrder;
  QString brokenMissing;  // %1 file
  QString unreadable;     // %1 why
  QString shownLast;      // %1 of %2
};

// The audit log beside the settings, for the connected instrument or all,
// filtered by a text in the parameter, user or program; it says whether
// the chain holds, and where it breaks.
class AuditLogDialog : public QDialog {
  Q_OBJECT

 public:
  // At most this many of the last records are listed.
  static constexpr std::size_t kShownRecords = 5000;

  AuditLogDialog(QString logPath, QString serial, AuditLogWords words, QWidget* parent = nullptr);

  // Reads the log again with the filters as they stand.
  void reload();

  QTableWidget* table() const { return table_; }
  QLabel* chainLabel() const { return chain_; }
  QCheckBox* onlyThis() const { return onlyThis_; }
  QLineEdit* filter() const { return filter_; }

 private:
  QString chainText(const audit::AuditReading& reading) const;

  QString path_;
  QString serial_;
  AuditLogWords words_;
  QCheckBox* onlyThis_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* chain_ = nullptr;
};

}  // namespace vestrix::config
