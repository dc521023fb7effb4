/*
 * Repositions the tracked children whenever the parent is resized, adding fixed shares of the
 * parent's growth beyond its laid-out size to each child's recorded geometry.
 */
#include "ui/stretch.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vestrix::ui {

Stretch::Stretch(QWidget* parent, QSize laidOutFor) : QObject(parent), parent_(parent), laidOutFor_(laidOutFor) {
  parent->installEventFilter(this);
}

void Stretch::follow(QWidget* child, Follow how) {
  children_.push_back({child, child->geometry(), how});
  // Applied at once, so a child followed after the parent has grown moves immediately.
  apply();
}

bool Stretch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent_ && event->type() == QEvent::Resize) apply();
  // Returning false lets the resize still reach the parent.
  return false;
}

void Stretch::apply() {
  // A parent smaller than laidOutFor_ gives zero growth, so the children keep their laid-out
  // geometry.
  const int dx = std::max(0, parent_->width() - laidOutFor_.width());
  const int dy = std::max(0, parent_->height() - laidOutFor_.height());
  // Rounded to the nearest pixel: a share of 0.5 of 101 pixels is 51.
  const auto share = [](double part, int growth) { return static_cast<int>(std::lround(part * growth)); };
  for (const Child& child : children_) {
    // Children deleted since being followed are null through QPointer and are skipped.
    if (child.widget == nullptr) continue;
    const QRect& r = child.laidOut;
    child.widget->setGeometry(r.x() + share(child.how.moveX, dx), r.y() + share(child.how.moveY, dy),
                              r.width() + share(child.how.growX, dx), r.height() + share(child.how.growY, dy));
  }
}

}  // namespace vestrix::ui
