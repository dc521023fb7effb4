#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

namespace vestrix::ui {

// Where a window saved at a place goes now that the screens may have
// changed (a monitor unplugged, another resolution): where it was when
// enough of its title bar lies on a screen to grab it there; otherwise
// into the screen nearest to it, whole where it fits. screens: their
// available areas, the primary first; none: the place as it was.
QPoint OnScreen(const QRect& frame, const std::vector<QRect>& screens);

}  // namespace vestrix::ui
