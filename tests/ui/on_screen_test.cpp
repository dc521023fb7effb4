// A window saved on a screen that is gone comes back onto a present one.
#include "ui/on_screen.h"

#include <gtest/gtest.h>

namespace vestrix::ui {
namespace {

TEST(OnScreen, AWindowWhoseTitleBarCanBeGrabbedStaysWhereItWas) {
  const std::vector<QRect> screens = {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 984)};
  struct Case {
    QRect frame;
    QPoint expected;
  };
  for (const Case& c : {
           // On the primary screen, on the second one, across both: as it was.
           Case{QRect(100, 50, 633, 622), QPoint(100, 50)},
           Case{QRect(2100, 300, 633, 622), QPoint(2100, 300)},
           Case{QRect(1800, 10, 633, 622), QPoint(1800, 10)},
           // Its bottom off screen, its title bar on it: as it was.
           Case{QRect(100, 900, 633, 622), QPoint(100, 900)},
           // Saved on a third screen, right of both, now unplugged: into the nearest.
           Case{QRect(3500, 100, 633, 622), QPoint(3200 - 633, 100)},
           // Left of everything, below everything.
           Case{QRect(-2000, -40, 633, 622), QPoint(0, 0)},
           Case{QRect(300, 1500, 633, 622), QPoint(300, 1040 - 622)},
           // Only a sliver of the title bar showing, too little to grab.
           Case{QRect(3150, 100, 633, 622), QPoint(3200 - 633, 100)},
           Case{QRect(-600, 100, 633, 622), QPoint(0, 100)},
       }) {
    EXPECT_EQ(OnScreen(c.frame, screens), c.expected) << c.frame.x() << "," << c.frame.y();
  }
}

TEST(OnScreen, AWindowLargerThanTheScreenStartsAtItsCorner) {
  EXPECT_EQ(OnScreen(QRect(5000, 5000, 900, 800), {QRect(0, 0, 800, 600)}), QPoint(0, 0));
  EXPECT_EQ(OnScreen(QRect(7, 9, 900, 800), {}), QPoint(7, 9));
}

}  // namespace
}  // namespace vestrix::ui
