#include "measure/ui/display_page.h"

#include "protocol/message_codes.h"
#include "ui/placement.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace vestrix::measure {

namespace {

ValueField* Field(QWidget* page, const char* name, QRect geometry, int fontHeight, QColor colour) {
  auto* field = ui::Place<ValueField>(page, name, geometry.x(), geometry.y(), geometry.width(), geometry.height());
  field->setText(kNoValue);
  field->setTextColour(colour);
  QFont font(QStringLiteral("Tahoma"));
  font.setBold(true);
  font.setPixelSize(fontHeight);
  field->setFont(font);
  return field;
}

}  // namespace

DisplayPage::DisplayPage(protocol::CommandPort& port, QWidget* parent) : QWidget(parent), port_(port) {
  setObjectName(QStringLiteral("TabSheet1"));
  const QColor windowText = palette().color(QPalette::WindowText);
  const QColor green(0, 128, 0);
  const QColor darkBlue(0, 64, 128);
  const QColor maroon(128, 0, 0);
  // Each quantity's field where the page has always had it.
  const auto place = [&](Quantity quantity, const char* name, QRect geometry, int fontHeight, QColor colour) {
    ValueField* field = Field(this, name, geometry, fontHeight, colour);
    field->setTextSource([this, quantity] {
      return latest_ ? QuantityText(quantity, latest_->sample, latest_->separator) : QString(kNoValue);
    });
    fields_[static_cast<std::size_t>(quantity)] = field;
  };
  place(Quantity::Date, "DateLabel", {124, 36, 161, 24}, 13, windowText);
  place(Quantity::Time, "TimeLabel", {424, 37, 170, 24}, 13, windowText);
  place(Quantity::Tens, "TensLabel", {105, 93, 489, 75}, 60, green);
  place(Quantity::Counter, "EncLabel", {105, 174, 489, 75}, 60, green);
  place(Quantity::Analog, "ULabel", {105, 255, 489, 75}, 60, green);
  place(Quantity::Min, "MinLabel", {153, 355, 281, 48}, 35, darkBlue);
  place(Quantity::Max, "MaxLabel", {153, 409, 281, 48}, 35, darkBlue);
  place(Quantity::Out1, "Pk1Label", {153, 463, 113, 24}, 13, maroon);
  place(Quantity::Out2, "Pk2Label", {153, 493, 113, 24}, 13, maroon);
  resetButton_ = ui::Place<QPushButton>(this, "BitBtn4", 440, 355, 154, 102);
  resetButton_->setText(QStringLiteral("Reset (MIN, MAX)"));
  connect(resetButton_, &QPushButton::clicked, this, [this] { onResetClicked(); });

  ui::PlaceLabel(this, "Label8", QStringLiteral("Date of measurement"), 14, 41);
  ui::PlaceLabel(this, "Label9", QStringLiteral("Time of measurement"), 315, 41);
  inputCaptions_ = {ui::PlaceLabel(this, "Label14", QStringLiteral("Tensometric input"), 14, 134),
                    ui::PlaceLabel(this, "Label15", QStringLiteral("Counter input"), 19, 215),
                    ui::PlaceLabel(this, "Label16", QStringLiteral("Analog input"), 19, 296)};
  wrapInputCaptions();
  ui::PlaceLabel(this, "Label10", QStringLiteral("Minimum value (MIN)"), 14, 376);
  ui::PlaceLabel(this, "Label11", QStringLiteral("Maximum value (MAX)"), 14, 430);
  ui::PlaceLabel(this, "Label12", QStringLiteral("Relay 1"), 14, 467);
  ui::PlaceLabel(this, "Label13", QStringLiteral("Relay 2"), 14, 497);

  for (ValueField* f : fields_) {
    if (f != nullptr) f->setPaced(true);
  }
  // The frame clock keeps running while the values change (a live
  // instrument: every frame) and stops at the first frame with nothing new:
  // started and stopped at every frame, its timer would be set up and torn
  // down with the system five times a second.
  frame_.setInterval(kFrameMs);
  connect(&frame_, &QTimer::timeout, this, [this] {
    if (!flushFields() || !isVisible() || window()->isMinimized()) frame_.stop();
  });
}

void DisplayPage::wrapInputCaptions() {
  // One word a line, whatever the language: as wide as the longest word.
  for (QLabel* label : inputCaptions_) {
    int width = 0;
    for (const QString& word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      width = std::max(width, label->fontMetrics().horizontalAdvance(word));
    }
    label->setWordWrap(true);
    label->setFixedWidth(width + 2);
    label->adjustSize();
  }
}

void DisplayPage::show(const protocol::MeasurementSample& sample, QChar decimalSeparator) {
  Shown now{{sample.year, sample.month, sample.day, sample.hour, sample.minute, sample.second}, decimalSeparator, {}};
  const bool sameClock = shown_ && shown_->clock == now.clock;
  const bool sameSeparator = shown_ && shown_->separator == decimalSeparator;
  latest_ = Latest{sample, decimalSeparator};  // before a field is told: it may read it at once
  for (const QuantityRow& row : Quantities()) {
    ValueField* shown = field(row.quantity);
    if (shown == nullptr) continue;
    const auto i = static_cast<std::size_t>(row.quantity);
    bool same = false;
    if (row.text == TextRule::Date || row.text == TextRule::Time) {
      same = sameClock;
    } else {
      now.values[i] = row.value(sample);
      same = sameSeparator && shown_->values[i] == now.values[i];  // a NaN is never the same
    }
    if (!same) shown->invalidate();
  }
  shown_ = now;
  paceFields();
}

void DisplayPage::show(const DisplayTexts& t) {
  shown_.reset();  // the texts given were not made from a measurement
  for (const QuantityRow& row : Quantities()) {
    if (ValueField* shown = field(row.quantity)) shown->setText(t[row.quantity]);
  }
  paceFields();
}

void DisplayPage::paceFields() {
  // Out of sight nothing is painted; a page brought back is painted whole,
  // with the latest texts.
  if (frame_.isActive() || !isVisible() || window()->isMinimized()) return;
  frame_.start();
}

void DisplayPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (watchedWindow_ != window()) {
    if (watchedWindow_ != nullptr) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window();
    watchedWindow_->installEventFilter(this);
  }
  flushFields();
}

bool DisplayPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::WindowStateChange && !window()->isMinimized()) {
    flushFields();
  }
  return QWidget::eventFilter(watched, event);
}

bool DisplayPage::flushFields() {
  bool changed = false;
  for (ValueField* f : fields_) {
    if (f != nullptr) changed = f->flush() || changed;
  }
  return changed;
}

void DisplayPage::resetMinMax() { port_.sendRequest(protocol::kResetMinMax); }

}  // namespace vestrix::measure
