/*
 * A dialog that edits a batch record: the method, operator, lot, specimen ID pattern and notes,
 * filled in from the last record. Each change to the pattern is checked with
 * SpecimenNumbering::Read; while the pattern does not read, the reason is shown under it and OK is
 * disabled. record() reads the fields back once the dialog has been accepted.
 */
#include "capture/ui/batch_dialog.h"

#include "capture/numbered_labels.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vestrix::capture {

BatchDialog::BatchDialog(const QStringList& captions, const QStringList& methods, const BatchRecord& last,
                         QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("BatchDialog"));
  // Caption places: 0 is the title, 1 to 4 are operator, lot, pattern and notes, 5 is the method
  // caption, and 6 is the entry for the rules as they stand.
  setWindowTitle(captions.value(0));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  const auto line = [&](const char* name, const QString& text, int longest) {
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(longest);
    return edit;
  };
  operatorEdit_ = line("BatchOperator", last.operatorName, 200);
  lotEdit_ = line("BatchLot", last.lot, 200);
  patternEdit_ = line("BatchSpecimenPattern", last.specimenPattern, kMaxSpecimenNumbering);
  patternEdit_->setPlaceholderText(QStringLiteral("LOT42-{n:03}"));
  notesEdit_ = new QPlainTextEdit(last.notes, this);
  notesEdit_->setObjectName(QStringLiteral("BatchNotes"));
  notesEdit_->setFixedHeight(60);
  methodList_ = new QComboBox(this);
  methodList_->setObjectName(QStringLiteral("BatchMethod"));
  methodList_->addItem(captions.value(6));  // the rules as they stand
  methodList_->addItems(methods);
  // An unknown method gives indexOf -1, so +1 picks entry 0 (the rules as they stand); a known one
  // moves past that leading entry.
  methodList_->setCurrentIndex(std::max<qsizetype>(0, methods.indexOf(last.methodName) + 1));
  form->addRow(captions.value(5), methodList_);
  form->addRow(captions.value(1), operatorEdit_);
  form->addRow(captions.value(2), lotEdit_);
  form->addRow(captions.value(3), patternEdit_);
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("BatchPatternProblem"));
  problem_->setStyleSheet(QStringLiteral("color: #c81e1e;"));
  problem_->setWordWrap(true);
  form->addRow(QString(), problem_);
  form->addRow(captions.value(4), notesEdit_);
  layout->addLayout(form);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons_);
  connect(patternEdit_, &QLineEdit::textChanged, this, [this] { check(); });
  // Checked once at the start, so a last pattern that no longer reads disables OK straight away.
  check();
}

void BatchDialog::check() {
  QString why;
  const bool ok = SpecimenNumbering::Read(patternEdit_->text(), &why).has_value();
  problem_->setText(ok ? QString() : why);
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

BatchRecord BatchDialog::record() const {
  BatchRecord r;
  r.operatorName = operatorEdit_->text().trimmed();
  r.lot = lotEdit_->text().trimmed();
  r.specimenPattern = patternEdit_->text().trimmed();
  // The notes are cut to 4000 characters; the single-line fields are capped by setMaxLength
  // instead.
  r.notes = notesEdit_->toPlainText().left(4000);
  // Entry 0 stands for no method kept, so methodName stays empty.
  if (methodList_->currentIndex() > 0) r.methodName = methodList_->currentText();
  return r;
}

}  // namespace vestrix::capture
