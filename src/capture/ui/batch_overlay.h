#pragma once

#include "capture/captured_trace.h"
#include "chart/figure_axes.h"

#include <QChar>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace vestrix::capture {

// The tests of a batch drawn over each other, aligned at their starts (or,
// against the displacement, at the crosshead's place at each start), as
// an oscilloscope's persistence shows a repeated signal: each pixel as
// dark as the number of tests that pass through it, so that the common
// course is dark and an odd test a faint line of its own; the limits band
// under them and the chosen test on top. The traces are drawn into an
// image once and kept while they and the size stay the same.
class BatchOverlay {
 public:
  // mmPerCount not 0: the horizontal axis is the displacement (the counter
  // from each test's start, times the scale) in place of the time; a trace
  // without the counter's values is left out then.
  void setTraces(std::vector<capture::CapturedTrace> traces, double mmPerCount = 0);
  const std::vector<capture::CapturedTrace>& traces() const { return traces_; }
  double mmPerCount() const { return mmPerCount_; }
  void setLimits(std::optional<double> lower, std::optional<double> upper);
  // The test drawn on top (0: none).
  void setChosen(int number) { chosen_ = number; }
  int chosen() const { return chosen_; }
  // The axes' titles and the decimal separator of their labels.
  void setTexts(const QString& timeTitle, const QString& valueTitle, QChar separator);
  QChar separator() const { return separator_; }

  // Draws it all into an area; the density image is made anew only when the
  // traces or the plot's size changed.
  void draw(QPainter& painter, const QRect& area);
  // The test whose curve passes nearest a point of the last drawing (within
  // a few pixels); 0 for none.
  int numberAt(const QPointF& point) const;
  // Of the last drawing.
  const chart::FigureAxes& axes() const { return axes_; }
  // How often the density image was made (for tests and benchmarks).
  int densityRenders() const { return densityRenders_; }

  // A test's curve: its horizontal values (seconds or mm) and its values.
  struct Curve {
    int number = 0;
    std::vector<double> x;
    std::vector<float> v;
  };
  // The curves of traces: against the time, or the displacement.
  static std::vector<Curve> CurvesOf(const std::vector<capture::CapturedTrace>& traces, double mmPerCount);
  // The density image of curves over axes, in a colour.
  static QImage Density(const std::vector<Curve>& curves, const chart::FigureAxes& axes, QColor colour);
  // The point of the chosen test nearest a point of the last drawing, in
  // the axes' units; none when no test is chosen or it is not drawn.
  std::optional<QPointF> chosenPointNear(const QPointF& point) const;

 private:
  std::vector<capture::CapturedTrace> traces_;
  double mmPerCount_ = 0;
  std::vector<Curve> curves_;
  std::optional<double> lower_;
  std::optional<double> upper_;
  int chosen_ = 0;
  QString timeTitle_;
  QString valueTitle_;
  QChar separator_ = QLatin1Char('.');
  // The ranges of the traces and limits, in seconds and values.
  double tFrom_ = 0, tTo_ = 1, vLow_ = 0, vHigh_ = 1;
  chart::FigureAxes axes_;
  QImage density_;
  chart::FigureAxes densityAxes_;
  bool densityValid_ = false;
  int densityRenders_ = 0;
};

}  // namespace vestrix::capture
