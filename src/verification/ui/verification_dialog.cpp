/*
 * Guides a verification through three stacked pages: setup fields with an editable class table, a
 * run page showing each step's load and a bar that fills as the reading settles, and a result page
 * with readings, verdict and certificate saving. start validates the class table and setup, saves
 * them as defaults and hands a fresh record to run; resume hands it the kept incomplete record
 * instead. Each feed goes to the session; when a step completes, stepDone keeps the record as
 * incomplete, redraws the progress table and asks for the next load, or calls finish. stop and
 * instrumentGone drop the session and return to setup, where showKept offers the kept record
 * again.
 */
#include "verification/ui/verification_dialog.h"

#include "files/whole_file.h"
#include "ui/save_file_dialog.h"
#include "verification/verification_results.h"
#include "verification/verification_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace vestrix::verification {

namespace {

// Must match the order the constructor adds the pages in.
enum Page { SetupPage, RunPage, ResultPage };
// Indices into the semicolon-separated TXT_VERIFY_BUTTONS list, whose translated order must match.
enum Button { StartButton, ResumeButton, DiscardButton, RepeatButton, SkipButton, StopButton, SaveButton, CloseButton };

// A number as typed, with a point or a comma.
std::optional<double> Number(const QString& text) {
  bool ok = false;
  // A comma becomes a point, so "1,5" reads as 1.5; unparsable or non-finite text gives nullopt.
  const double n = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
  return ok && std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
}

// Up to ten significant digits in 'g' form, so 0.5 shows as "0.5" and very large or small values
// may take an exponent.
QString Plain(double n) { return QString::number(n, 'g', 10); }

QTableWidget* ReadOnlyTable(QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return table;
}

}  // namespace

VerificationDialog::VerificationDialog(QString settingsFile, InstrumentIdentity instrument, Words words, Hooks hooks,
                                       QWidget* parent)
    : QDialog(parent),
      settingsFile_(std::move(settingsFile)),
      instrument_(std::move(instrument)),
      words_(std::move(words)),
      hooks_(std::move(hooks)) {
  // The pages are built before fillSetup and showKept, which write to widgets the builders create.
  setObjectName(QStringLiteral("VerificationDialog"));
  setWindowTitle(text("TXT_VERIFY_TITLE") + QStringLiteral(" \u2013 ") + instrument_.serial);
  auto* layout = new QVBoxLayout(this);
  message_ = new QLabel(this);
  message_->setWordWrap(true);
  pages_ = new QStackedWidget(this);
  pages_->addWidget(buildSetup());
  pages_->addWidget(buildRun());
  pages_->addWidget(buildResult());
  layout->addWidget(pages_, 1);
  layout->addWidget(message_);
  // Without saved preferences the setup fields start from a default VerificationSetup.
  const VerificationPreferences preferences = LoadPreferences(settingsFile_);
  fillSetup(preferences.setup.value_or(VerificationSetup{}));
  interval_->setValue(preferences.intervalMonths);
  showKept();
  resize(720, 560);
}

VerificationDialog::~VerificationDialog() {
  // The simulated operator takes the load off whatever the dialog's end.
  if (hooks_.applyLoad && session_) hooks_.applyLoad(0);
}

QWidget* VerificationDialog::buildSetup() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout;
  // Labels 0 to 5 follow the Field values, 6 and 7 label the series box and the decreasing check,
  // 8 and 9 the temperature and operator fields, 10 the class and 11 the interval.
  const QStringList names = list("TXT_VERIFY_FIELDS");
  const int order[] = {Reference, ReferenceSerial, ReferenceCertificate, Uncertainty, Range, Points};
  for (const int f : order) {
    fields_[f] = new QLineEdit(page);
    form->addRow(names.value(f), fields_[f]);
  }
  series_ = new QSpinBox(page);
  series_->setRange(1, kMostSeries);
  form->addRow(names.value(6), series_);
  decreasing_ = new QCheckBox(page);
  form->addRow(names.value(7), decreasing_);
  fields_[Temperature] = new QLineEdit(page);
  form->addRow(names.value(8), fields_[Temperature]);
  fields_[Operator] = new QLineEdit(page);
  form->addRow(names.value(9), fields_[Operator]);
  class_ = new QComboBox(page);
  form->addRow(names.value(10), class_);
  interval_ = new QSpinBox(page);
  // The interval is in months, up to 240.
  interval_->setRange(0, 240);
  form->addRow(names.value(11), interval_);
  fields_[Range]->setToolTip(instrument_.unit);

  // The classes, editable: name and its four limits.
  classes_ = new QTableWidget(0, 5, page);
  classes_->setObjectName(QStringLiteral("VerificationClasses"));
  classes_->setHorizontalHeaderLabels({text("TXT_VERIFY_CLASSES"), QStringLiteral("|q|"), QStringLiteral("b"),
                                       QStringLiteral("|v|"), QStringLiteral("|f0|")});
  classes_->verticalHeader()->hide();
  classes_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  QString why;
  // On a missing, unreadable or invalid file LoadClasses gives the built-in classes, with the
  // reason in why for the last two.
  const std::vector<VerificationClass> table = LoadClasses(settingsFile_, &why);
  if (!why.isEmpty()) say(why, true);
  classes_->setRowCount(static_cast<int>(table.size()) + 1);  // and an empty row for a class of the lab's own
  for (int r = 0; r < static_cast<int>(table.size()); ++r) {
    const VerificationClass& c = table[static_cast<std::size_t>(r)];
    const QString cells[] = {c.name, Plain(c.q), Plain(c.b), Plain(c.v), Plain(c.f0)};
    for (int col = 0; col < 5; ++col) classes_->setItem(r, col, new QTableWidgetItem(cells[col]));
    class_->addItem(c.name);
  }
  // Connected after the initial fill, so only edits rebuild the class list from the non-blank
  // names; if the chosen name is gone, the first class added stays selected.
  connect(classes_, &QTableWidget::itemChanged, this, [this] {
    const QString chosen = class_->currentText();
    class_->clear();
    for (int r = 0; r < classes_->rowCount(); ++r) {
      if (const QTableWidgetItem* item = classes_->item(r, 0); item != nullptr && !item->text().trimmed().isEmpty()) {
        class_->addItem(item->text().trimmed());
      }
    }
    class_->setCurrentText(chosen);
  });

  const QStringList buttons = list("TXT_VERIFY_BUTTONS");
  keptLabel_ = new QLabel(page);
  keptLabel_->setWordWrap(true);
  resumeButton_ = new QPushButton(buttons.value(ResumeButton), page);
  discardButton_ = new QPushButton(buttons.value(DiscardButton), page);
  auto* start = new QPushButton(buttons.value(StartButton), page);
  start->setObjectName(QStringLiteral("VerificationStart"));
  connect(start, &QPushButton::clicked, this, &VerificationDialog::start);
  connect(resumeButton_, &QPushButton::clicked, this, &VerificationDialog::resume);
  connect(discardButton_, &QPushButton::clicked, this, &VerificationDialog::discard);
  auto* row = new QHBoxLayout;
  row->addWidget(keptLabel_, 1);
  row->addWidget(resumeButton_);
  row->addWidget(discardButton_);
  row->addWidget(start);

  auto* columns = new QHBoxLayout;
  columns->addLayout(form, 3);
  columns->addWidget(classes_, 2);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(columns, 1);
  layout->addLayout(row);
  return page;
}

QWidget* VerificationDialog::buildRun() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  step_ = new QLabel(page);
  QFont big = step_->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  step_->setFont(big);
  step_->setWordWrap(true);
  value_ = new QLabel(page);
  value_->setFont(big);
  state_ = new QLabel(page);
  bar_ = new QProgressBar(page);
  bar_->setRange(0, 100);
  progress_ = ReadOnlyTable(page);
  const QStringList buttons = list("TXT_VERIFY_BUTTONS");
  auto* repeat = new QPushButton(buttons.value(RepeatButton), page);
  auto* skip = new QPushButton(buttons.value(SkipButton), page);
  auto* stop = new QPushButton(buttons.value(StopButton), page);
  connect(repeat, &QPushButton::clicked, this, &VerificationDialog::repeatLast);
  connect(skip, &QPushButton::clicked, this, &VerificationDialog::skip);
  connect(stop, &QPushButton::clicked, this, &VerificationDialog::stop);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(repeat);
  row->addWidget(skip);
  row->addWidget(stop);
  layout->addWidget(step_);
  layout->addWidget(value_);
  layout->addWidget(state_);
  layout->addWidget(bar_);
  layout->addWidget(progress_, 1);
  layout->addLayout(row);
  return page;
}

QWidget* VerificationDialog::buildResult() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  readings_ = ReadOnlyTable(page);
  verdict_ = new QLabel(page);
  verdict_->setWordWrap(true);
  QFont bold = verdict_->font();
  bold.setBold(true);
  verdict_->setFont(bold);
  const QStringList buttons = list("TXT_VERIFY_BUTTONS");
  auto* save = new QPushButton(buttons.value(SaveButton), page);
  auto* close = new QPushButton(buttons.value(CloseButton), page);
  connect(save, &QPushButton::clicked, this, [this] {
    // The default name is the serial and the first ten characters of the finished timestamp, its
    // date part.
    const QString name = instrument_.serial + QStringLiteral("-") +
                         QString::fromLatin1(result_ ? result_->finished.left(10) : QByteArray()) +
                         QStringLiteral(".pdf");
    // The file the choice will write (".pdf" added), a file there asked about first.
    const QString chosen = ui::AskSaveFileName(this, list("TXT_VERIFY_BUTTONS").value(SaveButton),
                                               QDir::home().filePath(name), QStringLiteral("PDF (*.pdf)"));
    const QString pdf = ui::ConfirmedSavePath(chosen, QStringLiteral(".pdf"), [this](const QString& path) {
      return ui::AskReplace(this, QString(), text("TXT_REPLACE_FILE").arg(path));
    });
    // Only a non-empty path is written.
    if (!pdf.isEmpty()) saveCertificateTo(pdf);
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(save);
  row->addWidget(close);
  layout->addWidget(readings_, 1);
  layout->addWidget(verdict_);
  layout->addLayout(row);
  return page;
}

void VerificationDialog::fillSetup(const VerificationSetup& s) {
  fields_[Reference]->setText(s.reference.name);
  fields_[ReferenceSerial]->setText(s.reference.serial);
  fields_[ReferenceCertificate]->setText(s.reference.certificate);
  fields_[Uncertainty]->setText(Plain(s.reference.uncertaintyPercent));
  // A range of 0 or below shows as an empty field rather than "0".
  fields_[Range]->setText(s.range > 0 ? Plain(s.range) : QString());
  fields_[Points]->setText(PointsText(s.points));
  fields_[Temperature]->setText(Plain(s.temperatureC));
  fields_[Operator]->setText(s.operatorName);
  series_->setValue(s.series);
  decreasing_->setChecked(s.decreasing);
  class_->setCurrentText(s.className);
}

void VerificationDialog::showKept() {
  QString why;
  // Read from the settings each time, so after a discard or a stop the offer matches what is
  // stored.
  kept_ = Incomplete(settingsFile_, instrument_.serial, &why);
  if (!why.isEmpty()) say(why, true);
  if (kept_) {
    keptLabel_->setText(text("TXT_VERIFY_KEPT")
                            .arg(QString::fromLatin1(kept_->started))
                            .arg(kept_->taken.size())
                            .arg(Steps(kept_->setup).size()));
  }
  keptLabel_->setVisible(kept_.has_value());
  resumeButton_->setVisible(kept_.has_value());
  discardButton_->setVisible(kept_.has_value());
}

// Rows with a blank name are skipped, among them the spare row.
std::optional<std::vector<VerificationClass>> VerificationDialog::readClasses() {
  std::vector<VerificationClass> table;
  for (int r = 0; r < classes_->rowCount(); ++r) {
    const auto cell = [&](int c) { return classes_->item(r, c) != nullptr ? classes_->item(r, c)->text() : QString(); };
    if (cell(0).trimmed().isEmpty()) continue;
    // Unparsable limits become -1 so that ReadClassesJson refuses them with its own message.
    VerificationClass c{cell(0).trimmed(), Number(cell(1)).value_or(-1), Number(cell(2)).value_or(-1),
                        Number(cell(3)).value_or(-1), Number(cell(4)).value_or(-1)};
    table.push_back(c);
  }
  QString why;
  // Going through JSON applies the same checks as the file on disk, such as unique names and
  // limits above 0.
  const std::optional<std::vector<VerificationClass>> checked = ReadClassesJson(ClassesJson(table), &why);
  if (!checked) say(why, true);
  return checked;
}

// Unparsable numbers become -1, 0 or NaN and the whole setup goes to SetupProblem; any problem it
// names is shown and nothing is returned.
std::optional<VerificationSetup> VerificationDialog::readSetup() {
  VerificationSetup s;
  s.reference = {fields_[Reference]->text().trimmed(), fields_[ReferenceSerial]->text().trimmed(),
                 fields_[ReferenceCertificate]->text().trimmed(), Number(fields_[Uncertainty]->text()).value_or(-1)};
  s.range = Number(fields_[Range]->text()).value_or(0);
  const std::optional<std::vector<double>> points = ParsePoints(fields_[Points]->text());
  s.points = points.value_or(std::vector<double>{});
  s.series = series_->value();
  s.decreasing = decreasing_->isChecked();
  s.temperatureC = Number(fields_[Temperature]->text()).value_or(NAN);
  s.operatorName = fields_[Operator]->text().trimmed();
  s.className = class_->currentText();
  if (const std::optional<QString> problem = SetupProblem(s)) {
    say(*problem, true);
    return std::nullopt;
  }
  return s;
}

void VerificationDialog::start() {
  const std::optional<std::vector<VerificationClass>> table = readClasses();
  if (!table) return;
  const std::optional<VerificationSetup> setup = readSetup();
  if (!setup) return;
  // The chosen class must be in the edited table; the class field's label serves as the message.
  if (FindClass(*table, setup->className) == nullptr) {
    say(list("TXT_VERIFY_FIELDS").value(10), true);
    return;
  }
  // Failing to save the classes or preferences is shown but does not stop the run from starting.
  if (const std::optional<QString> failure = SaveClasses(settingsFile_, *table)) say(*failure, true);
  if (const std::optional<QString> failure = SavePreferences(settingsFile_, {setup, interval_->value()})) {
    say(*failure, true);
  }
  VerificationRecord record;
  record.setup = *setup;
  record.instrument = instrument_;
  record.program = QStringLiteral("VESTRIX PC");
  // Without a clock hook the start time stays empty.
  record.started = hooks_.now ? hooks_.now() : QByteArray();
  record.classes = *table;
  run(std::move(record));
}

void VerificationDialog::resume() {
  if (kept_) run(*kept_);
}

void VerificationDialog::discard() {
  if (const std::optional<QString> failure = DiscardIncomplete(settingsFile_, instrument_.serial)) {
    say(*failure, true);
  }
  showKept();
}

void VerificationDialog::run(VerificationRecord record) {
  // A running session is replaced.
  session_ = std::make_unique<VerificationSession>(std::move(record));
  progress_->setColumnCount(0);
  pages_->setCurrentIndex(RunPage);
  say(QString());
  // Calling stepDone at once keeps the record and asks for the first load.
  stepDone();
}

void VerificationDialog::stepDone() {
  // A failed keep is shown, but the run goes on.
  if (const std::optional<QString> failure = KeepIncomplete(settingsFile_, session_->record())) {
    say(text("TXT_VERIFY_NOT_KEPT").arg(*failure), true);
  }
  showReadings(progress_, session_->record());
  if (session_->allDone()) {
    finish();
    return;
  }
  // The load of the step about to be read.
  if (hooks_.applyLoad) hooks_.applyLoad(session_->current()->load);
  showStep();
}

void VerificationDialog::showStep() {
  const Step& step = *session_->current();
  const QString header =
      text("TXT_VERIFY_STEP").arg(session_->stepIndex() + 1).arg(session_->stepCount()).arg(step.series + 1);
  QString what;
  if (step.pass == Pass::Unloaded) {
    what = text("TXT_VERIFY_UNLOAD");
  } else {
    const QString load =
        ReadingText(step.load) + (instrument_.unit.isEmpty() ? QString() : QLatin1Char(' ') + instrument_.unit);
    what = text("TXT_VERIFY_APPLY")
               .arg(load, Plain(session_->record().setup.points[static_cast<std::size_t>(step.point)]),
                    list("TXT_VERIFY_PASSES").value(step.pass == Pass::Increasing ? 0 : 1));
  }
  step_->setText(header + QStringLiteral("\n") + what);
  bar_->setValue(0);
  state_->setText(list("TXT_VERIFY_STATE").value(0));
}

void VerificationDialog::feed(double value) {
  // Samples arriving outside a run are ignored.
  if (!session_ || pages_->currentIndex() != RunPage) return;
  value_->setText(ReadingText(value) + (instrument_.unit.isEmpty() ? QString() : QLatin1Char(' ') + instrument_.unit));
  // True from the session means the step's reading is complete.
  if (session_->feed(value)) {
    stepDone();
    return;
  }
  // Progress 0 to 1 becomes 0 to 100, e.g. 0.75 gives 75.
  bar_->setValue(static_cast<int>(std::lround(session_->reading().progress() * 100)));
  // State text 0 while moving, 1 while taking.
  state_->setText(list("TXT_VERIFY_STATE").value(session_->reading().state() == PointReading::State::Moving ? 0 : 1));
}

void VerificationDialog::skip() {
  if (!session_ || session_->allDone()) return;
  session_->skip();
  stepDone();
}

void VerificationDialog::repeatLast() {
  // Nothing is redrawn or kept when the session has no step to repeat.
  if (!session_ || !session_->repeat()) return;
  stepDone();
}

void VerificationDialog::stop() {
  if (hooks_.applyLoad) hooks_.applyLoad(0);
  // The incomplete record stays as stepDone last kept it, so it can be resumed.
  session_.reset();
  pages_->setCurrentIndex(SetupPage);
  showKept();
}

void VerificationDialog::instrumentGone() {
  if (!session_ || pages_->currentIndex() != RunPage) return;
  stop();
  // Said after stop so this message replaces any that showKept set.
  say(text("TXT_VERIFY_GONE"), true);
}

void VerificationDialog::showReadings(QTableWidget* table, const VerificationRecord& record) {
  // Results are computed afresh from the record on each redraw.
  const VerificationResults results = Compute(record);
  const QStringList columns = TableColumns(record.setup.series, record.setup.decreasing);
  const std::vector<QStringList> rows = TableRows(record, results);
  table->setColumnCount(static_cast<int>(columns.size()));
  table->setHorizontalHeaderLabels(columns);
  table->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    // A row may hold fewer cells than there are columns; the rest stay empty.
    for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++c) {
      auto* item = new QTableWidgetItem(rows[static_cast<std::size_t>(r)][c]);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table->setItem(r, c, item);
    }
  }
}

void VerificationDialog::finish() {
  if (hooks_.applyLoad) hooks_.applyLoad(0);
  // The session's finished record becomes the result, and the session is dropped before anything
  // more is shown.
  result_ = session_->finish(hooks_.now ? hooks_.now() : QByteArray());
  session_.reset();
  const VerificationRecord& r = *result_;
  showReadings(readings_, r);
  const VerificationResults results = Compute(r);
  const QStringList met = list("TXT_CERT_MET");
  QString verdict;
  // The zero line appears only when the chosen class is still in the record's table.
  if (const VerificationClass* chosen = FindClass(r.classes, r.setup.className)) {
    verdict = text("TXT_CERT_ZERO").arg(PercentText(results.f0), Plain(chosen->f0)) + QStringLiteral("\n");
  }
  verdict += text("TXT_CERT_VERDICT")
                 .arg(r.setup.className, met.value(r.classMet ? 0 : 1),
                      r.bestClass.isEmpty() ? text("TXT_CERT_NONE") : r.bestClass);
  verdict_->setText(verdict);
  // The verdict is shown in red when the chosen class is not met.
  verdict_->setStyleSheet(r.classMet ? QString() : QStringLiteral("color: #b00000"));
  pages_->setCurrentIndex(ResultPage);
  // The finished hook is called only after the record was kept here.
  if (const std::optional<QString> failure = KeepFinished(settingsFile_, r)) {
    say(text("TXT_VERIFY_NOT_KEPT").arg(*failure), true);
  } else if (hooks_.finished) {
    if (const std::optional<QString> failure = hooks_.finished(r)) say(text("TXT_VERIFY_NOT_KEPT").arg(*failure), true);
  }
}

void VerificationDialog::saveCertificateTo(const QString& pdf) {
  if (!result_ || !hooks_.writeCertificate) return;
  const QFileInfo info(pdf);
  // The CSV sits beside the PDF with the same base name, e.g. a.b.pdf gives a.b.csv.
  const QString csv = info.dir().filePath(info.completeBaseName() + QStringLiteral(".csv"));
  // The CSV is written first; when it fails, no certificate is written.
  if (const std::optional<files::WriteFailure> failure = files::WriteWholeFile(csv, ReadingsCsv(*result_))) {
    say(text("TXT_VERIFY_NOT_KEPT").arg(failure->notRegularFile ? csv : csv + QStringLiteral(": ") + failure->reason),
        true);
    return;
  }
  if (const std::optional<QString> failure = hooks_.writeCertificate(*result_, pdf)) {
    say(text("TXT_VERIFY_NOT_KEPT").arg(*failure), true);
    return;
  }
  say(text("TXT_VERIFY_SAVED").arg(pdf, csv));
}

void VerificationDialog::say(const QString& line, bool error) {
  // An empty line clears the message.
  message_->setText(line);
  message_->setStyleSheet(error ? QStringLiteral("color: #b00000") : QString());
}

}  // namespace vestrix::verification
