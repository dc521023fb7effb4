/*
 * Builds the device configuration page from the parameter table and connects its controls to the
 * instrument port. The constructor has build() lay out the group boxes from kGroupBoxes, one row
 * per table parameter placed by PlaceOf, the action buttons, the legend and the bottom buttons. It
 * then creates the backup transfer and wires each row's buttons through handlers. Replies come in
 * through showValue and selectChoice, which call answered; answered tells the backup transfer and
 * moves a running read-all on to its next parameter. Writes go through send or writeList, which
 * report through say and record each change through onChange.
 */
#include "config/ui/config_page.h"

#include "config/ui/backup_transfer.h"
#include "ui/compact_combo_style.h"
#include "ui/glyphs.h"
#include "ui/placement.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <array>
#include <utility>

namespace vestrix::config {

namespace {

// One box's object name, title and place on the page; every box gets the same width, kGroupWidth.
struct GroupBoxSpec {
  ParameterGroup group;
  const char* name;
  const char* caption;
  int left, top, height;
};

// In ParameterGroup's order.
constexpr std::array<GroupBoxSpec, 6> kGroupBoxes = {{
    {ParameterGroup::Tensometric, "GroupBox5", "Tensometric input settings", 3, 2, 246},
    {ParameterGroup::Trigger, "GroupBox9", "Trigger measurement", 3, 254, 173},
    {ParameterGroup::Global, "GroupBox6", "Gloabal settings", 3, 433, 125},
    {ParameterGroup::Counter, "GroupBox8", "Counter input settings", 303, 3, 106},
    {ParameterGroup::Analog, "GroupBox7", "Analog input settings", 303, 115, 142},
    {ParameterGroup::Relay, "GroupBox10", "Relay settings", 303, 263, 186},
}};

// Row geometry inside a group box.
constexpr int kFirstRowTop = 23;
constexpr int kRowPitch = 27;
constexpr int kCaptionLeft = 19;
constexpr int kValueLeft = 141, kValueWidth = 83, kValueHeight = 21;
constexpr int kReadLeft = 230, kWriteLeft = 259, kButtonWidth = 23, kButtonHeight = 22;
constexpr int kActionWidth = 262, kActionHeight = 25;

// Top of a row inside its box: row 0 is at 23 and row 2 at 23 + 2 × 27 = 77.
int RowTop(int row) { return kFirstRowTop + row * kRowPitch; }

// A 23 × 22 tool button with a 16-pixel icon; the page owns it through its parent.
QToolButton* GlyphButton(QWidget* parent, const char* name, const QIcon& glyph, int left, int top) {
  auto* button = ui::Place<QToolButton>(parent, name, left, top, kButtonWidth, kButtonHeight);
  button->setIcon(glyph);
  button->setIconSize(QSize(16, 16));
  button->setFocusPolicy(Qt::NoFocus);  // like the speed buttons they are
  return button;
}

// Below the last parameter row of a box.
QPushButton* ActionButton(QGroupBox* box, const char* name, const char* caption, int rows) {
  // Placed in the row slot after the last one, 2 pixels lower: with rows = 4, its top is 23 + 4 ×
  // 27 + 2 = 133.
  auto* button = ui::Place<QPushButton>(box, name, kCaptionLeft, RowTop(rows) + 2, kActionWidth, kActionHeight);
  button->setText(QString::fromLatin1(caption));
  return button;
}

}  // namespace

// build() runs first so that the rows and buttons exist before wire() and the connects use them.
// backups_ must exist before any reply arrives, because answered() dereferences it without a
// check.
ConfigPage::ConfigPage(protocol::CommandPort& port, QWidget* parent) : QWidget(parent), port_(port) {
  setObjectName(QStringLiteral("TabSheet4"));
  // By default each handler calls the page's own method. The buttons call through handlers when
  // clicked, so a window that replaces a handler later still takes effect on buttons already
  // wired.
  handlers = {.read = [this](const protocol::Parameter& p) { read(p); },
              .writeFloat = [this](ui::NumberEdit* box, std::uint8_t code, float upper,
                                   float lower) { writeFloat(box, code, upper, lower); },
              .writeRatedCapacity = [this] { writeRatedCapacity(); },
              .writeList = [this](QComboBox* list, std::uint8_t code, int offset) { writeList(list, code, offset); },
              .tare = [this] { tare(); },
              .calibrateInput = [this] { calibrateInput(); },
              .editClicked = [this](ui::NumberEdit* box) { editClicked(box); }};
  build();
  backups_ = new BackupTransfer(*this, port_);
  for (const ParameterRow& r : rows_) wire(r);
  connect(taringButton_, &QPushButton::clicked, this, [this] { handlers.tare(); });
  connect(calibrationButton_, &QPushButton::clicked, this, [this] { handlers.calibrateInput(); });
  // With onAuditLog unset, the click does nothing; the same holds for onVerification below.
  connect(auditLogButton_, &QPushButton::clicked, this, [this] {
    if (onAuditLog) onAuditLog();
  });
  connect(verificationButton_, &QPushButton::clicked, this, [this] {
    if (onVerification) onVerification();
  });
}

void ConfigPage::build() {
  // groupBoxes_ is filled in array order while groupBox() indexes it by the ParameterGroup value,
  // so the array order decides which box each group's rows land in.
  for (const GroupBoxSpec& spec : kGroupBoxes) {
    auto* box = ui::Place<QGroupBox>(this, spec.name, spec.left, spec.top, kGroupWidth, spec.height);
    box->setTitle(QString::fromLatin1(spec.caption));
    groupBoxes_.push_back(box);
  }

  const QIcon read = ui::ReadGlyph();
  const QIcon write = ui::WriteGlyph();
  // Counts the parameters in each group; the count is then used as the row index of that group's
  // action button.
  int rowsIn[kGroupBoxes.size()] = {};
  for (const protocol::Parameter& p : protocol::Parameters()) {
    const ParameterPlace& place = PlaceOf(p);
    QGroupBox* box = groupBox(place.group);
    const int top = RowTop(place.row);
    ParameterRow row;
    row.parameter = &p;
    row.caption = ui::PlaceLabel(box, place.captionLabel, QString::fromLatin1(place.caption), kCaptionLeft, top + 3);
    // A list parameter gets a compact combo box filled with its choice texts, showing position 0
    // until a reply comes. Every other parameter gets a NumberEdit.
    if (p.isList()) {
      row.list = ui::Place<QComboBox>(box, place.control, kValueLeft, top, kValueWidth, kValueHeight);
      row.list->setStyle(ui::CompactComboStyle());
      for (int i = 0; i < p.choices.count(); ++i) row.list->addItem(QString::fromStdString(p.choices.text(i)));
      row.list->setCurrentIndex(0);
    } else {
      row.edit = ui::Place<ui::NumberEdit>(box, place.control, kValueLeft, top, kValueWidth, kValueHeight);
    }
    row.readButton = GlyphButton(box, place.readButton, read, kReadLeft, top);
    row.writeButton = GlyphButton(box, place.writeButton, write, kWriteLeft, top);
    rows_.push_back(row);
    ++rowsIn[static_cast<int>(place.group)];
  }

  // Each action button goes in the row slot after its group's counted parameters.
  taringButton_ = ActionButton(groupBox(ParameterGroup::Tensometric), "BitBtn3", "Taring",
                               rowsIn[static_cast<int>(ParameterGroup::Tensometric)]);
  calibrationButton_ = ActionButton(groupBox(ParameterGroup::Analog), "BitBtn5", "Input calibration",
                                    rowsIn[static_cast<int>(ParameterGroup::Analog)]);

  // The legend; its buttons do nothing.
  ui::PlaceLabel(this, "Label52", QStringLiteral("Help:"), 374, 463);
  // The returned buttons are not kept; their parent owns them.
  GlyphButton(this, "SpeedButton50", write, 374, 482);
  ui::PlaceLabel(this, "Label47", QStringLiteral("- save to device"), 403, 486);
  GlyphButton(this, "SpeedButton51", read, 374, 510);
  ui::PlaceLabel(this, "Label51", QStringLiteral("- read from device"), 403, 513);
  // Below the legend, in the analog group's column: the verification and
  // the audit log; beside the legend, when the instrument was last verified.
  // Beside them, the instrument's settings saved to a file.
  constexpr int kThirdWidth = 100;
  verificationButton_ = ui::Place<QPushButton>(this, "VerificationButton", 303, 538, kThirdWidth, kActionHeight);
  verificationButton_->setText(QStringLiteral("Verification…"));
  auditLogButton_ = ui::Place<QPushButton>(this, "AuditLogButton", 404, 538, kThirdWidth, kActionHeight);
  auditLogButton_->setText(QStringLiteral("Audit log…"));
  fileButton_ = ui::Place<QPushButton>(this, "ConfigFileButton", 505, 538, kThirdWidth, kActionHeight);
  fileButton_->setText(QStringLiteral("Settings file"));
  // The menu is owned by fileButton_. Its actions start without text and are named each time the
  // menu opens, so the current message() is used.
  auto* menu = new QMenu(fileButton_);
  QAction* save = menu->addAction(QString());
  QAction* load = menu->addAction(QString());
  // Named when shown: always in the window's language.
  connect(menu, &QMenu::aboutToShow, this, [this, save, load] {
    save->setText(message(QStringLiteral("TXT_CONFIG_SAVE")));
    load->setText(message(QStringLiteral("TXT_CONFIG_LOAD")));
  });
  // Both actions hand the work to the backup transfer.
  connect(save, &QAction::triggered, this, [this] { backups_->save(); });
  connect(load, &QAction::triggered, this, [this] { backups_->load(); });
  fileButton_->setMenu(menu);
  verificationLabel_ = ui::Place<QLabel>(this, "VerificationLabel", 505, 463, 100, 40);
  // Below it: every parameter read, one after the other, and how far it got.
  readAllButton_ = ui::Place<QPushButton>(this, "ReadAllButton", 505, 507, 100, kActionHeight);
  readAllButton_->setText(QStringLiteral("Read all"));
  connect(readAllButton_, &QPushButton::clicked, this, [this] { readAll(); });
  readAllProgress_ = ui::Place<QProgressBar>(this, "ReadAllProgress", 505, 507, 100, kActionHeight);
  // The bar's value is readAllAt_, so it runs from 0 up to the number of rows.
  readAllProgress_->setRange(0, static_cast<int>(rows_.size()));
  readAllProgress_->hide();
  // Single shot: a parameter that gets no answer within kReadAllWaitMs counts as unanswered, and
  // the next one is asked.
  readAllTimer_.setSingleShot(true);
  readAllTimer_.setInterval(kReadAllWaitMs);
  connect(&readAllTimer_, &QTimer::timeout, this, [this] { readAllNext(false); });
  verificationLabel_->setWordWrap(true);
  verificationLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ConfigPage::showLastVerified(const QString& text, bool due) {
  verificationLabel_->setText(text);
  // A due date gets the coloured style sheet; anything else clears it back to the default look.
  verificationLabel_->setStyleSheet(due ? QStringLiteral("color: #b00000") : QString());
}

// The write handler depends on the value kind. Float32 passes the edit box with the parameter's
// write code and bounds. UInt32 always goes to writeRatedCapacity, which finds its own box. Index
// and ModbusAddress pass the list and indexOffset().
void ConfigPage::wire(const ParameterRow& r) {
  const protocol::Parameter& p = *r.parameter;
  connect(r.readButton, &QToolButton::clicked, this, [this, &p] { handlers.read(p); });
  switch (p.kind) {
    case protocol::ValueKind::Float32:
      connect(r.writeButton, &QToolButton::clicked, this,
              [this, &p, box = r.edit] { handlers.writeFloat(box, p.writeCode(), p.upper, p.lower); });
      break;
    case protocol::ValueKind::UInt32:
      connect(r.writeButton, &QToolButton::clicked, this, [this] { handlers.writeRatedCapacity(); });
      break;
    case protocol::ValueKind::Index:
    case protocol::ValueKind::ModbusAddress:
      connect(r.writeButton, &QToolButton::clicked, this,
              [this, &p, list = r.list] { handlers.writeList(list, p.writeCode(), p.indexOffset()); });
      break;
  }
  // Only edit-box rows have a click handler, which clears a red box.
  if (r.edit != nullptr) {
    connect(r.edit, &ui::NumberEdit::clicked, this, [this, box = r.edit] { handlers.editClicked(box); });
  }
}

// at() throws for a group value past the boxes that were built.
QGroupBox* ConfigPage::groupBox(ParameterGroup group) const { return groupBoxes_.at(static_cast<std::size_t>(group)); }

// A linear search by address; a parameter with no row gets the first row back.
const ParameterRow& ConfigPage::row(const protocol::Parameter& parameter) const {
  for (const ParameterRow& r : rows_) {
    if (r.parameter == &parameter) return r;
  }
  return rows_.front();  // every parameter of the table has its row
}

void ConfigPage::showValue(const protocol::Parameter& parameter, const QString& text) {
  // answered() comes first, so read-all and the backup transfer both see the reply, even one for a
  // row without an edit box.
  answered(parameter);
  held_[&parameter] = text;
  if (ui::NumberEdit* edit = row(parameter).edit) edit->showValue(text);
}

void ConfigPage::selectChoice(const protocol::Parameter& parameter, int position) {
  // The reply counts as answered before the list check, so a row without a list still moves
  // read-all on but records nothing.
  answered(parameter);
  QComboBox* list = row(parameter).list;
  if (list == nullptr) return;
  // A position outside the choices is recorded with its offset added, for example position 7 with
  // offset 1 becomes "(8)", and the combo then shows no selection.
  const bool listed = position >= 0 && position < parameter.choices.count();
  held_[&parameter] = listed ? QString::fromStdString(parameter.choices.text(position))
                             : QStringLiteral("(%1)").arg(position + parameter.indexOffset());
  list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

// One value is kept per parameter, and a newer reply replaces the older one; heldValue returns
// nullopt for a parameter that never replied.
void ConfigPage::keepValue(const protocol::ParameterValue& value) { values_[value.parameter] = value; }

std::optional<protocol::ParameterValue> ConfigPage::heldValue(const protocol::Parameter& parameter) const {
  const auto held = values_.find(&parameter);
  return held != values_.end() ? std::optional(held->second) : std::nullopt;
}

void ConfigPage::read(const protocol::Parameter& parameter) { port_.sendRequest(parameter.readCode); }

void ConfigPage::readAll(std::function<void(int answered)> done) {
  // A second call while reading is ignored, and so is one made while offline; its done is never
  // called. When connected is unset, the instrument is assumed to be there.
  if (readingAll_) return;
  if (connected && !connected()) {
    say(message(QStringLiteral("IDS_CONFIG_OFFLINE")));
    return;
  }
  readAllDone_ = std::move(done);
  readingAll_ = true;
  readAllAt_ = 0;
  readAllAnswered_ = 0;
  readAllButton_->hide();
  readAllProgress_->setValue(0);
  readAllProgress_->show();
  // Only the first request is sent here; readAllNext sends each of the others.
  read(*rows_.front().parameter);
  readAllTimer_.start();
}

// One at a time, so that the instrument is never asked faster than it
// answers: the next when this one answered or did not in time.
void ConfigPage::readAllNext(bool answered) {
  // Stopped first, so a timeout due now cannot move the reading on a second time.
  readAllTimer_.stop();
  if (answered) ++readAllAnswered_;
  // Moves on whether or not there was an answer. With 3 rows, answers for rows 1 and 3 and a
  // timeout on row 2, the result is "some", with 2 of 3.
  ++readAllAt_;
  readAllProgress_->setValue(static_cast<int>(readAllAt_));
  if (readAllAt_ < rows_.size()) {
    read(*rows_[readAllAt_].parameter);
    readAllTimer_.start();
    return;
  }
  readingAll_ = false;
  readAllProgress_->hide();
  readAllButton_->show();
  const int all = static_cast<int>(rows_.size());
  say(readAllAnswered_ == all ? message(QStringLiteral("IDS_CONFIG_READ_ALL")).arg(all)
                              : message(QStringLiteral("IDS_CONFIG_READ_SOME")).arg(readAllAnswered_).arg(all));
  // Taken out first: what it does may start another reading.
  if (const std::function<void(int)> done = std::exchange(readAllDone_, nullptr)) done(readAllAnswered_);
}

// The backup transfer sees every reply. Read-all moves on only for the parameter it is waiting
// for; a reply for any other parameter leaves it waiting.
void ConfigPage::answered(const protocol::Parameter& parameter) {
  backups_->answered(parameter);
  if (readingAll_ && rows_[readAllAt_].parameter == &parameter) {
    // After the reply has been handled: the next request goes from the event loop.
    QTimer::singleShot(0, this, [this, &parameter] {
      if (readingAll_ && rows_[readAllAt_].parameter == &parameter) readAllNext(true);
    });
  }
}

// The audit entry is an action, with no held or sent value.
void ConfigPage::tare() {
  port_.sendRequest(protocol::kTaring);
  if (onChange) onChange({QStringLiteral("tare"), true, {}, {}});
}

void ConfigPage::calibrateInput() {
  port_.sendRequest(protocol::kInputCalibration);
  if (onChange) onChange({QStringLiteral("calibrate"), true, {}, {}});
}

// The held value is the last reply's text, or empty if the parameter never replied.
void ConfigPage::changed(const protocol::Parameter& parameter, const QString& sent) {
  if (!onChange) return;
  const auto held = held_.find(&parameter);
  onChange({QString::fromLatin1(parameter.name), false, held == held_.end() ? QString() : held->second, sent});
}

void ConfigPage::editClicked(ui::NumberEdit* box) { box->setInvalid(false); }

// Writes go whether connected or not; without a usable instrument nothing
// leaves the PC.
const ParameterRow* ConfigPage::rowOf(const ui::NumberEdit* box) const {
  for (const ParameterRow& r : rows_) {
    if (r.edit == box) return &r;
  }
  return nullptr;
}

// Without a command, the box turns red, its tooltip and the status bar say why, and nothing is
// sent.
void ConfigPage::send(ui::NumberEdit* box, const EditWrite& write) {
  const ParameterRow* r = rowOf(box);
  const QString caption = r != nullptr && r->caption != nullptr ? r->caption->text() : QString();
  const QString range = r != nullptr ? RangeText(*r->parameter, separator_) : QString();
  const QString typed = box->text().trimmed();
  if (!write.command) {
    box->setInvalid(true);
    // Why it is red, where the pointer and the eye go.
    const QString why = message(QStringLiteral("IDS_CONFIG_NOT_NUMBER")).arg(caption, typed, range);
    box->setToolTip(why);
    say(why);
    return;
  }
  box->setToolTip(QString());
  // The box shows the text that was sent, so a clamped value replaces what was typed.
  box->showValue(write.text);
  port_.sendCommand(*write.command);
  say(write.clamped ? message(QStringLiteral("IDS_CONFIG_CLAMPED")).arg(caption, typed, range, write.text)
                    : message(QStringLiteral("IDS_CONFIG_SENT")).arg(caption, write.text));
  if (r != nullptr) changed(*r->parameter, write.text);
}

void ConfigPage::writeFloat(ui::NumberEdit* box, std::uint8_t writeCode, float upper, float lower) {
  send(box, EncodeFloatWrite(box->text(), separator_, writeCode, upper, lower));
}

// The clicked row is ignored: the box is always the one for the parameter with kTensRangeRead as
// its read code.
void ConfigPage::writeRatedCapacity() {
  const protocol::Parameter& range = *protocol::FindParameterByReadCode(protocol::kTensRangeRead);
  ui::NumberEdit* box = row(range).edit;
  send(box, EncodeRatedCapacityWrite(box->text(), range.writeCode()));
}

void ConfigPage::writeList(QComboBox* list, std::uint8_t writeCode, int offset) {
  // When EncodeListWrite gives no command, nothing is sent or recorded. Otherwise every row that
  // uses this list is recorded, and a position past its choices is shown as its number plus the
  // offset.
  if (const std::optional<protocol::Command> command = EncodeListWrite(writeCode, list->currentIndex(), offset)) {
    port_.sendCommand(*command);
    const int position = list->currentIndex();
    for (const ParameterRow& r : rows_) {
      if (r.list != list) continue;
      changed(*r.parameter, position < r.parameter->choices.count()
                                ? QString::fromStdString(r.parameter->choices.text(position))
                                : QStringLiteral("(%1)").arg(position + offset));
    }
  }
}

}  // namespace vestrix::config
