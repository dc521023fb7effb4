#pragma once

#include "measure/display_texts.h"
#include "measure/ui/value_field.h"
#include "protocol/command.h"
#include "protocol/measurement_sample.h"
#include "ui/window_page.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace vestrix::measure {

// The Display page: the instrument's date and time, the three inputs, MIN
// and MAX and the relays, as the latest measurement gives them, and the
// button that resets the instrument's MIN and MAX.
// The fields' texts follow every measurement, made when they are read or
// painted; the fields are repainted at most once a frame, and not at all
// while the page is out of sight: at the 15 ms poll painting and making
// texts no one sees were most of what the connected program cost.
class DisplayPage : public QWidget, public ui::WindowPage {
  Q_OBJECT

 public:
  explicit DisplayPage(protocol::CommandPort& port, QWidget* parent = nullptr);

  // How often the fields are repainted at most while values change: five
  // times a second, as a bench meter's display; each frame costs about as
  // much as all the polls between two frames.
  static constexpr int kFrameMs = 200;

  void show(const protocol::MeasurementSample& sample, QChar decimalSeparator);
  void show(const DisplayTexts& texts);
  // Repaints the fields whose texts changed since they were last painted;
  // whether any had.
  bool flushFields();
  // Whether the frame clock runs: only while the values change in sight.
  bool framing() const { return frame_.isActive(); }
  // The three input captions, one word a line (again after a new language).
  void wrapInputCaptions();
  void languageChanged() override { wrapInputCaptions(); }
  // Asks the instrument to reset its MIN and MAX (while connected).
  void resetMinMax();
  // What the reset button calls: resetMinMax, unless the window routes it
  // through its handler (which calls back).
  std::function<void()> onResetClicked = [this] { resetMinMax(); };

  // The field of a quantity.
  ValueField* field(Quantity quantity) const { return fields_[static_cast<std::size_t>(quantity)]; }
  ValueField* dateField() const { return field(Quantity::Date); }
  ValueField* tensField() const { return field(Quantity::Tens); }
  ValueField* counterField() const { return field(Quantity::Counter); }

 private:
  protocol::CommandPort& port_;
  std::array<ValueField*, kQuantities> fields_{};
  QPushButton* resetButton_;
  std::array<QLabel*, 3> inputCaptions_;
  QTimer frame_;
  // What the texts shown were made from: most repeat from one measurement
  // to the next (MIN, MAX, the relays, the date, the time within its
  // second) and are made anew only when what they show changed.
  struct Shown {
    std::array<int, 6> clock;
    QChar separator;
    std::array<double, kQuantities> values;
  };
  std::optional<Shown> shown_;
  // The latest measurement: each field makes its text from it when the
  // text is read or painted.
  struct Latest {
    protocol::MeasurementSample sample;
    QChar separator;
  };
  std::optional<Latest> latest_;

  QPointer<QWidget> watchedWindow_;  // whose restore from minimised is watched

  void paceFields();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vestrix::measure
