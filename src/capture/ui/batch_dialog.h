#pragma once

#include "capture/batch_record.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vestrix::capture {

// "New batch": the operator, the lot or order, the specimens' ID pattern
// and notes. OK only with a pattern that is one (its fault said under it).
class BatchDialog : public QDialog {
  Q_OBJECT

 public:
  // captions: the dialog's title, then the fields' captions in order, then
  // the method list's caption and its entry for the rules as they stand;
  // methods: the names of the methods kept.
  BatchDialog(const QStringList& captions, const QStringList& methods, const BatchRecord& last,
              QWidget* parent = nullptr);

  BatchRecord record() const;

 private:
  void check();

  QComboBox* methodList_;
  QLineEdit* operatorEdit_;
  QLineEdit* lotEdit_;
  QLineEdit* patternEdit_;
  QPlainTextEdit* notesEdit_;
  QLabel* problem_;
  QDialogButtonBox* buttons_;
};

}  // namespace vestrix::capture
