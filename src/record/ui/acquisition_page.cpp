/*
 * Builds the data acquisition page, with every widget at a fixed position inside one group box.
 * The box holds the run check box, a read-only status field, a label for the run's figures, the
 * show-in-table box, the column headings and the acquisition table. The table view gets an
 * AcquisitionTableModel owned by the page, and Stretch objects grow the box with the page and the
 * table with the box. showStatus and showFigures touch their widgets only when what they show
 * changes, so they can be called at every measurement.
 */
#include "record/ui/acquisition_page.h"

#include "record/ui/acquisition_table_view.h"
#include "ui/placement.h"
#include "ui/stretch.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace vestrix::record {

AcquisitionPage::AcquisitionPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TabSheet3"));
  auto* box = ui::Place<QGroupBox>(this, "GroupBoxDataAcquistion", -4, 3, 616, 554);

  runBox_ = ui::Place<QCheckBox>(box, "Checkbox_Acquistion", 8, 27, 122, 17);
  runBox_->setText(QStringLiteral("Aktywuj rejestracje"));
  // The check box's toggled signal is forwarded as runToggled, so a change made by the program
  // fires it too.
  connect(runBox_, &QCheckBox::toggled, this, &AcquisitionPage::runToggled);
  statusField_ = ui::Place<QLineEdit>(box, "AcquisitionStatus", 150, 25, 87, 23);
  // The field is read-only and takes no focus: it only reports the state that showStatus sets.
  statusField_->setReadOnly(true);
  statusField_->setFocusPolicy(Qt::NoFocus);
  // The field starts inactive. shown_ stays empty until the first showStatus, so that call always
  // repaints it.
  statusField_->setText(QStringLiteral("NIEAKTYWNA"));
  QFont statusFont(QStringLiteral("Calibri"));
  statusFont.setPixelSize(12);
  statusField_->setFont(statusFont);
  figures_ = ui::Place<QLabel>(box, "RecordingFigures", 248, 22, 356, 62);
  figures_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  showInTableBox_ = ui::Place<QCheckBox>(box, "Cb_ShowInTab", 8, 67, 122, 17);
  showInTableBox_->setText(QStringLiteral("Pokazuj w tablicy"));

  struct Heading {
    const char* name;
    const char* text;
    int left;
  };
  constexpr Heading kHeadings[] = {
      {"Label20", "Data", 8},    {"Label53", "Godzina", 92}, {"Label56", "Tensometr", 173}, {"Label57", "Enkoder", 256},
      {"Label58", "0-10V", 344}, {"Label55", "OUT1", 428},   {"Label59", "OUT2", 508}};
  // All headings share a top of 98, just above the table placed at 117; each has its own left
  // edge.
  for (const Heading& h : kHeadings) ui::PlaceLabel(box, h.name, QString::fromLatin1(h.text), h.left, 98);

  rows_ = new AcquisitionTableModel(this);
  tableView_ = ui::Place<AcquisitionTableView>(box, "DataTable", 3, 117, 584, 422);
  // setRows is used rather than setModel because it also tells the model whether the view is
  // visible.
  tableView_->setRows(rows_);
  tableView_->horizontalHeader()->hide();
  tableView_->verticalHeader()->hide();
  // Fixed sizes: a million rows cost no measuring.
  tableView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  tableView_->horizontalHeader()->setDefaultSectionSize(82);
  tableView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  tableView_->verticalHeader()->setDefaultSectionSize(20);
  tableView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tableView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  tableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tableView_->setWordWrap(false);
  // A larger window shows more rows.
  (new ui::Stretch(this, ui::kPageSize))->follow(box, ui::kGrowBoth);
  (new ui::Stretch(box, box->size()))->follow(tableView_, ui::kGrowBoth);
}

void AcquisitionPage::showFigures(const QString& run, const QString& space, bool low) {
  // The space line is added only when given, so without disk figures the label holds only the run
  // line.
  const QString text = space.isEmpty() ? run : run + QLatin1Char('\n') + space;
  // When neither the text nor the low flag has changed, the call costs only a string compare.
  if (text == figures_->text() && low == figuresLow_) return;
  figures_->setText(text);
  // The style sheet is set or cleared only when the low flag flips.
  if (low != figuresLow_) figures_->setStyleSheet(low ? QStringLiteral("color: #c00000") : QString());
  figuresLow_ = low;
}

void AcquisitionPage::showStatus(bool active) {
  // Refreshed at every measurement: only a change costs anything.
  if (shown_ && *shown_ == active) return;
  shown_ = active;
  statusField_->setText(active ? QStringLiteral("AKTYWNA") : QStringLiteral("NIEAKTYWNA"));
  QPalette palette = statusField_->palette();
  // The Base role is the field's background, green while active and red while inactive.
  palette.setColor(QPalette::Base, active ? kActiveColour : kInactiveColour);
  statusField_->setPalette(palette);
}

}  // namespace vestrix::record
