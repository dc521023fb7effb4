/*
 * Builds the capture panel from three rows of controls, the results table and three text lines.
 * The top row holds the arming box and the direction and unit lists. Below it sits a grid of eight
 * rule boxes with their captions, then a row with the view list and the batch buttons. The panel
 * stores no rules of its own. Edits to the boxes, the arming box and both lists all come out as
 * rulesEdited, and rules() then reads the boxes against the settings passed in, turning rejected
 * boxes red. showRules and showUnit write into the controls with the lists' signals blocked, so
 * loading rules or a unit is not taken for an edit.
 */
#include "capture/ui/capture_panel.h"

#include "capture/capture_rules.h"
#include "i18n/list_texts.h"
#include "methods/method_file.h"
#include "ui/number_edit.h"
#include "ui/two_line_header.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace vestrix::capture {

namespace {

// The object names of one rule box and its label, and the caption the label starts with; the box's
// name doubles as its settings key in settingsRows.
struct FieldSpec {
  const char* box;
  const char* label;
  const char* caption;
};

// One entry per Field, in the enum's order, so an index f is at once the Field, the entry and the
// grid position; the static_assert below ties the count to capture::kRuleFields.
constexpr std::array<FieldSpec, CapturePanel::kFields> kFieldSpecs = {{
    {"CaptureStart", "CaptureStartLabel", "Start level"},
    {"CaptureEnd", "CaptureEndLabel", "End level"},
    {"CaptureBreak", "CaptureBreakLabel", "Break [%]"},
    {"CaptureLongest", "CaptureLongestLabel", "Longest [s]"},
    {"CaptureBefore", "CaptureBeforeLabel", "Before [s]"},
    {"CaptureAfter", "CaptureAfterLabel", "After [s]"},
    {"CaptureLower", "CaptureLowerLabel", "Lower limit"},
    {"CaptureUpper", "CaptureUpperLabel", "Upper limit"},
}};

}  // namespace

CapturePanel::CapturePanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CapturePanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(3);

  auto* top = new QHBoxLayout;
  // Toggling it raises rulesEdited through the connection made further down, like an edited box.
  armBox_ = new QCheckBox(QStringLiteral("Capture tests"), this);
  armBox_->setObjectName(QStringLiteral("CaptureArmed"));
  top->addWidget(armBox_);
  auto* directionLabel = new QLabel(QStringLiteral("Direction"), this);
  directionLabel->setObjectName(QStringLiteral("CaptureDirectionLabel"));
  directionList_ = new QComboBox(this);
  directionList_->setObjectName(QStringLiteral("CaptureDirection"));
  // rules() and showRules take index 0 as tension and 1 as compression, so the texts here must
  // come in that order.
  directionList_->addItems(i18n::CaptureDirections());
  top->addSpacing(12);
  top->addWidget(directionLabel);
  top->addWidget(directionList_);
  // The unit the tests are captured, judged and written in (the rules are
  // typed in it), converted from the instrument's.
  unitList_ = new QComboBox(this);
  unitList_->setObjectName(QStringLiteral("CaptureUnit"));
  // Its indices are read against methods::MethodUnits() by chosenUnit and showUnit, so both lists
  // must keep the same order.
  unitList_->addItems(i18n::CaptureUnits());
  top->addWidget(unitList_);
  top->addStretch();
  clearButton_ = new QPushButton(QStringLiteral("Clear"), this);
  clearButton_->setObjectName(QStringLiteral("CaptureClear"));
  exportButton_ = new QPushButton(QStringLiteral("Export"), this);
  exportButton_->setObjectName(QStringLiteral("CaptureExport"));
  // Made here but placed in the lower row, together with the report and the two batch buttons.
  samplesButton_ = new QPushButton(QStringLiteral("Test samples…"), this);
  samplesButton_->setObjectName(QStringLiteral("CaptureSamples"));
  reportButton_ = new QPushButton(QStringLiteral("Report…"), this);
  reportButton_->setObjectName(QStringLiteral("CaptureReport"));
  newBatchButton_ = new QPushButton(QStringLiteral("New batch…"), this);
  newBatchButton_->setObjectName(QStringLiteral("CaptureNewBatch"));
  finishBatchButton_ = new QPushButton(QStringLiteral("Finish batch"), this);
  finishBatchButton_->setObjectName(QStringLiteral("CaptureFinishBatch"));
  // Stays disabled until LabBatch::showState enables it while a batch is running.
  finishBatchButton_->setEnabled(false);
  methodsButton_ = new QPushButton(QStringLiteral("Methods…"), this);
  methodsButton_->setObjectName(QStringLiteral("CaptureMethods"));
  top->addWidget(methodsButton_);
  top->addWidget(clearButton_);
  top->addWidget(exportButton_);
  layout->addLayout(top);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  // Four fields to a row, each taking a label column and a box column: f / 4 gives the row and (f
  // % 4) * 2 the label's column. For f = 5 (After) that is row 1, label in column 2 and box in
  // column 3.
  for (int f = 0; f < kFields; ++f) {
    auto* label = new QLabel(QString::fromLatin1(kFieldSpecs[f].caption), this);
    label->setObjectName(QString::fromLatin1(kFieldSpecs[f].label));
    auto* box = new ui::NumberEdit(this);
    box->setObjectName(QString::fromLatin1(kFieldSpecs[f].box));
    box->setFixedWidth(62);
    grid->addWidget(label, f / 4, (f % 4) * 2);
    grid->addWidget(box, f / 4, (f % 4) * 2 + 1);
    boxes_[static_cast<std::size_t>(f)] = box;
    labels_[static_cast<std::size_t>(f)] = label;
    // editingFinished comes on Return or on leaving the box, and setText does not raise it. The
    // field is recorded first, so ReadCaptureRules knows which box to blame when limits cross.
    connect(box, &QLineEdit::editingFinished, this, [this, f] {
      lastEdited_ = static_cast<capture::RuleField>(f);
      emit rulesEdited();
    });
    // A click takes the red off the box straight away, before it has been read again.
    connect(box, &ui::NumberEdit::clicked, this, [box] { box->setInvalid(false); });
  }
  layout->addLayout(grid);

  // What is shown above, and what is written of the batch.
  auto* views = new QHBoxLayout;
  viewList_ = new QComboBox(this);
  viewList_->setObjectName(QStringLiteral("CaptureView"));
  // viewChosen carries the index in this list, so the order of these entries is what its receivers
  // rely on.
  viewList_->addItems({QStringLiteral("Time plot"), QStringLiteral("Tests overlaid"), QStringLiteral("Statistics"),
                       QStringLiteral("Force–displacement")});
  viewList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // activated fires only on a user's choice, so setting the index from code does not emit
  // viewChosen.
  connect(viewList_, &QComboBox::activated, this, &CapturePanel::viewChosen);
  views->addWidget(viewList_);
  views->addWidget(newBatchButton_);
  views->addWidget(finishBatchButton_);
  views->addStretch();
  views->addWidget(samplesButton_);
  views->addWidget(reportButton_);
  layout->addLayout(views);
  connect(armBox_, &QCheckBox::toggled, this, &CapturePanel::rulesEdited);
  // currentIndexChanged also fires when the index is set from code, which is why showRules and
  // showUnit block the lists' signals around their changes.
  connect(directionList_, &QComboBox::currentIndexChanged, this, &CapturePanel::rulesEdited);
  connect(unitList_, &QComboBox::currentIndexChanged, this, &CapturePanel::rulesEdited);

  results_ = new CaptureResultsModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("CaptureResults"));
  // Two-line headings: every column in sight at the window's first size.
  auto* header = new ui::TwoLineHeader(table_);
  // The end's words take what is left, however little: never pushed out of sight.
  header->setMinimumSectionSize(20);
  // Narrow sections by default; fitColumns then widens each one to what its numbers and heading
  // need.
  header->setDefaultSectionSize(40);
  table_->setHorizontalHeader(header);
  table_->setModel(results_);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(18);
  // Room for the numbers as the Display page writes them; the end's words take the rest.
  fitColumns();
  // Headings that grow (a unit after them, another language) widen their columns.
  connect(results_, &QAbstractItemModel::headerDataChanged, this, [this] { fitColumns(); });
  // The last column (the end reason) takes whatever width remains, because fitColumns sizes every
  // column except that one.
  table_->horizontalHeader()->setStretchLastSection(true);
  // With no horizontal scroll bar, every column has to fit the table's width.
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A row's number is the test's index in the shown vector, since the model maps rows to tests one
  // to one.
  connect(table_, &QTableView::clicked, this, [this](const QModelIndex& index) { emit testChosen(index.row()); });
  table_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(table_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = table_->indexAt(at);
    // A right click below the last row or between rows gives an invalid index and opens no menu.
    if (index.isValid()) emit testMenuAsked(index.row(), table_->viewport()->mapToGlobal(at));
  });
  layout->addWidget(table_, 1);

  batchLabel_ = new QLabel(this);
  batchLabel_->setObjectName(QStringLiteral("CaptureBatch"));
  batchLabel_->setWordWrap(true);  // the figures take a second line where they need it
  layout->addWidget(batchLabel_);
  labBatchLabel_ = new QLabel(this);
  labBatchLabel_->setObjectName(QStringLiteral("CaptureLabBatch"));
  labBatchLabel_->setWordWrap(true);
  labBatchLabel_->hide();  // while no batch is started
  layout->addWidget(labBatchLabel_);
  openLabel_ = new QLabel(this);
  openLabel_->setObjectName(QStringLiteral("CaptureOpen"));
  openLabel_->setWordWrap(true);
  layout->addWidget(openLabel_);
}

// Field and the panel's array sizes stand in for capture::RuleField, so the two enums must agree
// in count and in their last value.
static_assert(CapturePanel::kFields == capture::kRuleFields && CapturePanel::Upper == int(capture::RuleField::Upper));

// For each column except the stretched last one, takes the larger of a fixed width and the
// header's size hint. If column 3 has a minimum of 64 and its heading with a unit needs 70, the
// column becomes 70 wide.
void CapturePanel::fitColumns() {
  // Room for the numbers as the Display page writes them, and for the
  // headings; the end's words take the rest.
  constexpr int kWidths[CaptureResultsModel::kColumns - 1] = {40, 54, 62, 64, 46, 60, 60, 60, 48, 40};
  for (int c = 0; c < CaptureResultsModel::kColumns - 1; ++c) {
    table_->setColumnWidth(c, std::max(kWidths[c], table_->horizontalHeader()->sectionSizeHint(c)));
  }
}

std::vector<ui::SettingsRow> CapturePanel::settingsRows() const {
  std::vector<ui::SettingsRow> rows{{.key = "CaptureArmed", .box = armBox_},
                                    {.key = "CaptureDirection", .list = directionList_},
                                    {.key = "CaptureUnit", .list = unitList_}};
  // Three controls plus eight boxes make eleven rows; the view list is not among them, so its
  // choice is not kept.
  for (int f = 0; f < kFields; ++f) rows.push_back({.key = kFieldSpecs[f].box, .edit = boxes_[f]});
  return rows;
}

// Appends " [unit]" to the captions of Start, End, Lower and Upper only. Example: "Start level"
// with "N" becomes "Start level [N]"; a later call with "kN" chops " [N]" and gives "Start level
// [kN]", and "" leaves the bare caption.
void CapturePanel::setValueUnit(const QString& unit) {
  const QString suffix = unit.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(unit);
  for (const Field f : {Start, End, Lower, Upper}) {
    QString text = labels_[f]->text();
    // A translation puts the bare caption back; otherwise the old unit goes.
    if (!unitSuffix_.isEmpty() && text.endsWith(unitSuffix_)) text.chop(unitSuffix_.size());
    labels_[f]->setText(text + suffix);
  }
  // Kept so the next call knows exactly what to strip.
  unitSuffix_ = suffix;
}

// QStringList::value gives an empty string for an index out of range, such as -1 when nothing is
// chosen.
QString CapturePanel::chosenUnit() const { return methods::MethodUnits().value(unitList_->currentIndex()); }

void CapturePanel::showUnit(const QString& unit) {
  unitList_->blockSignals(true);
  // A unit not in MethodUnits makes indexOf return -1, which is clamped to the first entry.
  unitList_->setCurrentIndex(std::max(0, static_cast<int>(methods::MethodUnits().indexOf(unit))));
  unitList_->blockSignals(false);
}

void CapturePanel::showRules(const capture::CaptureSettings& rules, QChar separator) {
  // RuleTexts writes a dot as the decimal point; the loop below swaps it for the user's separator,
  // so "12.5" shows as "12,5" when the separator is a comma.
  const std::array<QString, kFields> texts = methods::RuleTexts(rules);
  directionList_->blockSignals(true);
  // Compression is index 1 and anything else index 0, matching what rules() reads back.
  directionList_->setCurrentIndex(rules.direction == capture::Direction::Compression ? 1 : 0);
  directionList_->blockSignals(false);
  for (int f = 0; f < kFields; ++f) {
    QString text = texts[static_cast<std::size_t>(f)];
    if (separator != u'.') text.replace(u'.', separator);
    boxes_[f]->setText(text);
    // Values written from rules are taken as valid, so any red left by an earlier reading goes.
    boxes_[f]->setInvalid(false);
  }
}

// Although const, it changes the boxes' red state through the stored pointers, so every call
// repaints the boxes for what it has just read.
capture::CaptureSettings CapturePanel::rules(const capture::CaptureSettings& current, QChar separator) const {
  std::array<QString, kFields> texts;
  for (int f = 0; f < kFields; ++f) texts[f] = boxes_[f]->text();
  // A copy of current, with the direction taken from the list, so ReadCaptureRules reads the boxes
  // against that direction and falls back to current's values.
  capture::CaptureSettings directed = current;
  directed.direction =
      directionList_->currentIndex() == 1 ? capture::Direction::Compression : capture::Direction::Tension;
  const capture::RulesReading reading = capture::ReadCaptureRules(texts, directed, separator, lastEdited_);
  for (int f = 0; f < kFields; ++f) boxes_[f]->setInvalid(reading.invalid[f]);
  return reading.rules;
}

}  // namespace vestrix::capture
