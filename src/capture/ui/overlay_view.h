#pragma once

#include "capture/ui/batch_overlay.h"

#include <QWidget>

namespace vestrix::capture {

// The batch overlay as a page view: a click on a test's curve chooses that
// test. It repaints only when what it shows changed.
class OverlayView : public QWidget {
  Q_OBJECT

 public:
  explicit OverlayView(QWidget* parent = nullptr);

  BatchOverlay& overlay() { return overlay_; }
  // After a change to the overlay's data or texts.
  void changed() { update(); }
  void setChosen(int number);
  int repaints() const { return repaints_; }

 signals:
  // A click near a test's curve: its number.
  void testChosen(int number);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  BatchOverlay overlay_;
  int repaints_ = 0;
};

}  // namespace vestrix::capture
