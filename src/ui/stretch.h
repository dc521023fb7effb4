#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace vestrix::ui {

// How a child follows its parent's growth beyond the size it was laid out
// for, as shares of the growth: moved right by moveX of it, made wider by
// growX, and the same down. {0,0,0,0} stays where it was placed.
struct Follow {
  double moveX = 0;
  double growX = 0;
  double moveY = 0;
  double growY = 0;
};

// A page's size in the main window at the window's first size.
inline constexpr QSize kPageSize{623, 571};

inline constexpr Follow kGrowBoth{0, 1, 0, 1};
inline constexpr Follow kGrowWide{0, 1, 0, 0};
inline constexpr Follow kStickRight{1, 0, 0, 0};

// Pages are laid out in fixed pixels for the window's first size; this lets
// the widgets that hold data take what a larger window gives, while the rest
// keeps its place. A parent smaller than its laid-out size keeps the layout.
class Stretch : public QObject {
 public:
  Stretch(QWidget* parent, QSize laidOutFor);

  // The child's geometry as it stands now is its laid-out one.
  void follow(QWidget* child, Follow how);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void apply();

  struct Child {
    QPointer<QWidget> widget;
    QRect laidOut;
    Follow how;
  };
  QWidget* parent_;
  QSize laidOutFor_;
  std::vector<Child> children_;
};

}  // namespace vestrix::ui
