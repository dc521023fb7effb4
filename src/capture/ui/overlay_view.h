#pragma once

#include "capture/ui/batch_overlay.h"

#include <QWidget>

#include <optional>

namespace vestrix::capture {

// The batch overlay as a page view: a click on a test's curve chooses that
// test; the pointer reads both axes (on the chosen test's curve, its
// nearest sample). It repaints only when what it shows changed.
class OverlayView : public QWidget {
  Q_OBJECT

 public:
  explicit OverlayView(QWidget* parent = nullptr);

  BatchOverlay& overlay() { return overlay_; }
  // After a change to the overlay's data or texts.
  void changed() { update(); }
  void setChosen(int number);
  // A line over the figure saying why it is empty ("" none).
  void setNote(const QString& note);
  const QString& note() const { return note_; }
  // What the pointer reads, as shown ("" when it is not over the figure).
  const QString& reading() const { return reading_; }
  int repaints() const { return repaints_; }

 signals:
  // A click near a test's curve: its number.
  void testChosen(int number);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  BatchOverlay overlay_;
  QString note_;
  QString reading_;
  std::optional<QPointF> readAt_;  // in pixels
  int repaints_ = 0;
};

}  // namespace vestrix::capture
