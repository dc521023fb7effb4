#include "capture/ui/overlay_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace vestrix::capture {

OverlayView::OverlayView(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
}

void OverlayView::setChosen(int number) {
  if (number == overlay_.chosen()) return;
  overlay_.setChosen(number);
  update();
}

void OverlayView::paintEvent(QPaintEvent*) {
  ++repaints_;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  overlay_.draw(painter, rect().adjusted(4, 2, -4, -2));
}

void OverlayView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (const int number = overlay_.numberAt(event->position())) emit testChosen(number);
}

}  // namespace vestrix::capture
