/*
 * Shows the audit log in a table, newest record first, and below it whether the log's chain holds.
 * Every change of the checkbox or the filter text reads the whole log again through
 * ReadAuditRecords, with a predicate and kShownRecords as the cap. chainText then turns the
 * reading's check into one line built from the supplied words.
 */
#include "config/ui/audit_log_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vestrix::config {

AuditLogDialog::AuditLogDialog(QString logPath, QString serial, AuditLogWords words, QWidget* parent)
    : QDialog(parent), path_(std::move(logPath)), serial_(std::move(serial)), words_(std::move(words)) {
  setObjectName(QStringLiteral("AuditLogDialog"));
  setWindowTitle(words_.title);
  auto* layout = new QVBoxLayout(this);
  auto* filters = new QHBoxLayout;
  onlyThis_ = new QCheckBox(words_.onlyThis.arg(serial_), this);
  // With no serial the box is unchecked and disabled, so every record is listed.
  onlyThis_->setChecked(!serial_.isEmpty());
  onlyThis_->setEnabled(!serial_.isEmpty());
  filter_ = new QLineEdit(this);
  filter_->setPlaceholderText(words_.filter);
  filter_->setClearButtonEnabled(true);
  filters->addWidget(onlyThis_);
  filters->addWidget(filter_, 1);
  layout->addLayout(filters);
  table_ = new QTableWidget(0, static_cast<int>(words_.columns.size()), this);
  table_->setHorizontalHeaderLabels(words_.columns);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->setVisible(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(table_, 1);
  chain_ = new QLabel(this);
  chain_->setWordWrap(true);
  chain_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(chain_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  connect(onlyThis_, &QCheckBox::toggled, this, [this] { reload(); });
  connect(filter_, &QLineEdit::textChanged, this, [this] { reload(); });
  resize(900, 480);
  // The first reading runs only once every widget exists, because reload reads the checkbox and
  // the filter.
  reload();
}

void AuditLogDialog::reload() {
  const bool onlyThis = onlyThis_->isChecked() && !serial_.isEmpty();
  const QString text = filter_->text().trimmed();
  const audit::AuditReading reading = audit::ReadAuditRecords(
      path_,
      [&](const audit::AuditRecord& r) {
        if (onlyThis && r.entry.serial != serial_) return false;
        // The filter matches the event as well as the parameter, user and program, ignoring case;
        // an empty filter keeps every record that passed the serial test.
        return text.isEmpty() || r.entry.parameter.contains(text, Qt::CaseInsensitive) ||
               r.origin.user.contains(text, Qt::CaseInsensitive) ||
               r.origin.program.contains(text, Qt::CaseInsensitive) ||
               r.entry.event.contains(text, Qt::CaseInsensitive);
      },
      kShownRecords);
  table_->setRowCount(static_cast<int>(reading.records.size()));
  int row = 0;
  // The newest first.
  for (auto r = reading.records.rbegin(); r != reading.records.rend(); ++r, ++row) {
    const audit::AuditEntry& e = r->entry;
    // Index 0 when confirmed is true, 1 when false, 2 when none was asked; value() gives an empty
    // text if the list is shorter.
    const QString confirmed = words_.confirmed.value(e.confirmed ? (*e.confirmed ? 0 : 1) : 2);
    // Events other than a write show their name before the parameter.
    const QString parameter =
        e.event == QLatin1String("write") ? e.parameter : e.event + QLatin1Char(' ') + e.parameter;
    const QStringList cells = {QString::fromLatin1(r->time),
                               r->origin.user + QLatin1Char('@') + r->origin.host,
                               r->origin.program + QLatin1Char(' ') + r->origin.version,
                               e.serial,
                               parameter,
                               e.oldValue,
                               e.detail.isEmpty() ? e.newValue : e.detail,
                               confirmed};
    // Cells beyond the table's columns are dropped, so fewer column titles hide the last cells.
    for (int c = 0; c < cells.size() && c < table_->columnCount(); ++c) {
      table_->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
  }
  table_->resizeColumnsToContents();
  chain_->setText(chainText(reading));
  chain_->setStyleSheet(reading.check.intact() ? QString() : QStringLiteral("color: #c00000;"));
}

QString AuditLogDialog::chainText(const audit::AuditReading& reading) const {
  const audit::LogCheck& check = reading.check;
  // An unreadable log outranks any break, and nothing else is said.
  if (check.unreadable) return words_.unreadable.arg(*check.unreadable);
  QString text;
  if (const std::optional<audit::ChainBreak>& b = check.broken) {
    using Kind = audit::ChainBreak::Kind;
    const QString& form = b->kind == Kind::Edited         ? words_.brokenEdited
                          : b->kind == Kind::NotFollowing ? words_.brokenOrder
                          : b->kind == Kind::MissingFile  ? words_.brokenMissing
                                                          : words_.brokenUnreadable;
    // A missing file has no record or line to point at, so its form takes the file alone.
    text = b->kind == Kind::MissingFile ? form.arg(b->file)
                                        : form.arg(QString::number(b->record), b->file, QString::number(b->line));
  } else {
    text = check.records == 0 ? words_.none : words_.holds.arg(check.records);
  }
  // Said only when the cap cut the list: 7200 matches with 5000 shown adds "5000 of 7200".
  if (reading.matched > static_cast<qint64>(reading.records.size())) {
    text += QLatin1Char(' ') + words_.shownLast.arg(reading.records.size()).arg(reading.matched);
  }
  return text;
}

}  // namespace vestrix::config
