#pragma once

#include <QChar>
#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace vestrix::chart {

// The colours the figures share with the plot.
inline const QColor kFigureGrid(225, 225, 225);
inline const QColor kFigureLimitBand(120, 200, 120, 40);
inline const QColor kFigureLimitLine(40, 140, 40);
inline const QColor kFigureFail(200, 30, 30);

// Keeps a painter's pen, brush and clip as they were around a figure.
class SavedPainter {
 public:
  explicit SavedPainter(QPainter& painter);
  ~SavedPainter();
  SavedPainter(const SavedPainter&) = delete;
  SavedPainter& operator=(const SavedPainter&) = delete;

 private:
  QPainter& painter_;
};

// A figure's frame: where its data goes inside an area and how its two
// ranges map onto it (y grows upwards).
struct FigureAxes {
  QRectF plot;
  double xFrom = 0;
  double xTo = 1;
  double yLow = 0;
  double yHigh = 1;

  double x(double value) const { return plot.left() + (value - xFrom) / (xTo - xFrom) * plot.width(); }
  double y(double value) const { return plot.bottom() - (value - yLow) / (yHigh - yLow) * plot.height(); }
  double xAt(double pixel) const { return xFrom + (pixel - plot.left()) / plot.width() * (xTo - xFrom); }
};

// Lays out a figure in an area: room for the value labels and the titles,
// the ranges widened to whole steps of 1, 2 or 5 (a flat range gets room
// around it), a white plot with a grid and a frame, the ticks labelled in
// the decimal separator, the titles below and upright on the left.
// An axis that counts (tests) has whole numbers for ticks.
enum class Counting { None, X, Y };
FigureAxes DrawFigureAxes(QPainter& painter, const QRect& area, double xFrom, double xTo, double yLow, double yHigh,
                          const QString& xTitle, const QString& yTitle, QChar separator,
                          Counting counting = Counting::None);

// The band between the limits shaded and each limit that is set as a
// dashed line, across the plot (horizontal) or up it (vertical: the limits
// on the x axis).
void DrawLimits(QPainter& painter, const FigureAxes& axes, const double* lower, const double* upper,
                bool vertical = false);

}  // namespace vestrix::chart
