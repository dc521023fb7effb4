/*
 * Places a saved window back on the current screens: it stays where it was if a grabbable part of
 * its title strip lies on some screen, otherwise it is clamped into the nearest screen.
 */
#include "ui/on_screen.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vestrix::ui {

namespace {

// The strip of the title bar a user grabs to move the window.
constexpr int kTitleHeight = 24;
constexpr int kGrabWidth = 80;

std::int64_t DistanceSquared(const QRect& a, const QRect& b) {
  // The gap along each axis is zero where the rectangles overlap; QRect's right() is inclusive, so
  // side-by-side rectangles give 1. Squaring is done in 64 bits.
  const std::int64_t dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
  const std::int64_t dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
  return dx * dx + dy * dy;
}

}  // namespace

QPoint OnScreen(const QRect& frame, const std::vector<QRect>& screens) {
  if (screens.empty()) return frame.topLeft();
  const QRect title(frame.left(), frame.top(), frame.width(), kTitleHeight);
  for (const QRect& screen : screens) {
    const QRect seen = title.intersected(screen);
    // A frame narrower than kGrabWidth needs its whole width seen: a frame 60 pixels wide needs
    // 60.
    if (seen.width() >= std::min(kGrabWidth, frame.width()) && seen.height() > 0) return frame.topLeft();
  }
  const QRect* nearest = &screens.front();
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (const QRect& screen : screens) {
    const std::int64_t d = DistanceSquared(frame, screen);
    // The strict < makes a tie go to the earliest screen, the primary first.
    if (d < best) {
      best = d;
      nearest = &screen;
    }
  }
  const QRect& s = *nearest;
  // max() keeps the left edge on screen when the frame is too wide: on a screen spanning 0..1919,
  // a frame 2000 wide gets max(0, -80) = 0, so x = 0.
  const int x = std::clamp(frame.left(), s.left(), std::max(s.left(), s.right() + 1 - frame.width()));
  const int y = std::clamp(frame.top(), s.top(), std::max(s.top(), s.bottom() + 1 - frame.height()));
  return {x, y};
}

}  // namespace vestrix::ui
