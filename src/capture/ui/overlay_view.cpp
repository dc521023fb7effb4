/*
 * Paints the batch overlay held in overlay_ and answers the pointer. A left click on a curve emits
 * testChosen with that test's number. Moving over the plot builds a reading of both axes, shown at
 * the top right with a ring at the point read, and leaving the widget clears it. Each setter and
 * handler compares before it calls update, so a repaint (counted in repaints_) comes only when the
 * chosen test, the note, the reading or its point changed.
 */
#include "capture/ui/overlay_view.h"

#include "protocol/format_fixed.h"

#include <QMouseEvent>
#include <QPainter>

namespace vestrix::capture {

OverlayView::OverlayView(QWidget* parent) : QWidget(parent) {
  // paintEvent fills nothing itself, so the background role's colour is filled in behind the
  // overlay.
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
  // Without tracking, mouseMoveEvent would only come while a button is held, and the reading would
  // follow drags alone.
  setMouseTracking(true);
}

void OverlayView::setChosen(int number) {
  if (number == overlay_.chosen()) return;
  overlay_.setChosen(number);
  update();
}

void OverlayView::setNote(const QString& note) {
  if (note == note_) return;
  note_ = note;
  update();
}

void OverlayView::paintEvent(QPaintEvent*) {
  ++repaints_;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  // The overlay is drawn 4 px in from the sides and 2 px from the top and bottom. The axes read
  // next come from this draw, so the note and reading are placed against the plot area just
  // painted.
  overlay_.draw(painter, rect().adjusted(4, 2, -4, -2));
  const QRectF plot = overlay_.axes().plot;
  if (!note_.isEmpty()) {
    painter.drawText(plot.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, note_);
  }
  if (!reading_.isEmpty() && readAt_) {
    painter.setPen(QPen(QColor(230, 120, 0), 1));
    painter.drawEllipse(*readAt_, 4, 4);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(plot.adjusted(6, 4, -6, -4), Qt::AlignRight | Qt::AlignTop, reading_);
  }
}

void OverlayView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A number of 0 is taken as no curve near the click, and nothing is emitted.
  if (const int number = overlay_.numberAt(event->position())) emit testChosen(number);
}

void OverlayView::mouseMoveEvent(QMouseEvent* event) {
  const chart::FigureAxes& axes = overlay_.axes();
  const QPointF at = event->position();
  QString reading;
  std::optional<QPointF> readAt;
  // A plot of zero height would divide by zero in the value below. For example, with the plot's
  // bottom at 200, a height of 100, yLow 0, yHigh 50 and the pointer at y 150, the value is (200 -
  // 150) / 100 * 50 = 25.
  if (axes.plot.contains(at) && axes.plot.height() > 0) {
    // On the chosen test's curve its nearest sample; elsewhere the axes.
    QPointF value(axes.xAt(at.x()),
                  axes.yLow + (axes.plot.bottom() - at.y()) / axes.plot.height() * (axes.yHigh - axes.yLow));
    // The ring marks the pointer itself unless a sample of the chosen curve is found.
    readAt = at;
    if (const std::optional<QPointF> point = overlay_.chosenPointNear(at)) {
      value = *point;
      // When a sample is found, the ring moves to that sample's own pixel, not the pointer's.
      readAt = QPointF(axes.x(point->x()), axes.y(point->y()));
    }
    const QChar separator = overlay_.separator();
    // x is shown with 3 decimals and y with 4, each formatted in a 15-wide field and trimmed, for
    // example "12.500; 3.1416".
    reading = protocol::FormatFixed(value.x(), 15, 3, separator).trimmed() + QStringLiteral("; ") +
              protocol::FormatFixed(value.y(), 15, 4, separator).trimmed();
  }
  // While the pointer moves but stays snapped to the same sample, both values are unchanged and no
  // repaint follows.
  if (reading == reading_ && readAt == readAt_) return;
  reading_ = reading;
  readAt_ = readAt;
  update();
}

void OverlayView::leaveEvent(QEvent*) {
  if (reading_.isEmpty()) return;
  reading_.clear();
  readAt_.reset();
  update();
}

}  // namespace vestrix::capture
