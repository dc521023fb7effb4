/*
 * Draws the frame of a figure inside a rectangle: axis ranges from NiceRange, grid, tick labels
 * and titles, and returns the plot area and ranges for placing data. DrawLimits shades and marks
 * limits on the same axes, and SavedPainter saves a painter's state for its own lifetime.
 */
#include "chart/figure_axes.h"

#include "chart/axis_ticks.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vestrix::chart {

namespace {

constexpr int kTickSpacing = 28;  // pixels between value ticks, at least

}  // namespace

SavedPainter::SavedPainter(QPainter& painter) : painter_(painter) { painter_.save(); }
SavedPainter::~SavedPainter() { painter_.restore(); }

FigureAxes DrawFigureAxes(QPainter& painter, const QRect& area, double xFrom, double xTo, double yLow, double yHigh,
                          const QString& xTitle, const QString& yTitle, QChar separator, Counting counting) {
  const bool integralX = counting == Counting::X;
  const QFontMetrics metrics = painter.fontMetrics();
  const int line = metrics.height();
  FigureAxes axes;
  // One value tick per 28 pixels of the height left after a line of text at top and bottom, and at
  // least two.
  int yTicks = std::max(2, (area.height() - 2 * line) / kTickSpacing);
  // Counts: no more ticks than whole numbers.
  if (counting == Counting::Y) yTicks = std::clamp(static_cast<int>(std::ceil(yHigh - yLow)), 1, yTicks);
  // For Counting::Y, a range of 0 to 3.2 allows at most ceil(3.2) = 4 ticks, fewer if the height
  // gives fewer.
  const ValueRange ys = NiceRange(yLow, yHigh, yTicks);
  axes.yLow = ys.low;
  axes.yHigh = ys.high;
  // A counted X keeps its given ends, widened to span at least one; any other X range goes through
  // NiceRange like Y, with one tick per 80 pixels.
  if (integralX) {
    axes.xFrom = xFrom;
    axes.xTo = std::max(xTo, xFrom + 1);
  } else {
    const ValueRange xs = NiceRange(xFrom, xTo, std::max(2, area.width() / 80));
    axes.xFrom = xs.low;
    axes.xTo = xs.high;
  }
  const std::vector<ValueTick> yLabels = ValueTicks(axes.yLow, axes.yHigh, yTicks, separator);
  int labelWidth = 0;
  for (const ValueTick& t : yLabels) labelWidth = std::max(labelWidth, metrics.horizontalAdvance(t.label));
  // The left margin holds a rotated title line, the widest value label and a 6-pixel gap; the
  // bottom holds the tick labels and the title.
  const int left = area.left() + (yTitle.isEmpty() ? 0 : line + 2) + labelWidth + 6;
  const int bottom = area.bottom() - (xTitle.isEmpty() ? 0 : line) - line - 4;
  // Half a line at the top and half the width of "0000" at the right leave room for end labels
  // centred on the frame; each side is at least 10 pixels.
  axes.plot = QRectF(left, area.top() + line / 2,
                     std::max(10, area.right() - left - metrics.horizontalAdvance(QStringLiteral("0000")) / 2),
                     std::max(10, bottom - area.top() - line / 2));
  const QRectF& plot = axes.plot;
  painter.fillRect(plot, Qt::white);
  const QColor text = painter.pen().color();
  for (const ValueTick& t : yLabels) {
    const double y = axes.y(t.value);
    painter.setPen(kFigureGrid);
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(text);
    painter.drawText(QRectF(plot.left() - labelWidth - 6, y - line / 2.0, labelWidth + 2, line),
                     Qt::AlignRight | Qt::AlignVCenter, t.label);
  }
  std::vector<ValueTick> xLabels;
  if (integralX) {
    // Whole numbers only: a step of at least one.
    const double step = std::max(1.0, NiceStep(axes.xTo - axes.xFrom, std::max(2, area.width() / 60)));
    // Starts at the first multiple of step at or after xFrom; the 1e-9 keeps a tick on xTo despite
    // rounding. Example: 1 to 7 with step 2 gives 2, 4, 6.
    for (double v = std::ceil(axes.xFrom / step) * step; v <= axes.xTo + 1e-9; v += step) {
      xLabels.push_back({v, QString::number(static_cast<long long>(std::llround(v)))});
    }
  } else {
    xLabels = ValueTicks(axes.xFrom, axes.xTo, std::max(2, area.width() / 80), separator);
  }
  for (const ValueTick& t : xLabels) {
    const double x = axes.x(t.value);
    painter.setPen(kFigureGrid);
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(text);
    const int w = metrics.horizontalAdvance(t.label);
    painter.drawText(QPointF(x - w / 2.0, plot.bottom() + 3 + metrics.ascent()), t.label);
  }
  painter.setPen(text);
  if (!xTitle.isEmpty()) {
    painter.drawText(QRectF(plot.left(), plot.bottom() + line + 4, plot.width(), line), Qt::AlignCenter, xTitle);
  }
  if (!yTitle.isEmpty()) {
    painter.save();
    // Rotating by -90 around the left edge at the plot's middle makes the title run upward,
    // centred on the plot's height.
    painter.translate(area.left(), plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), line), Qt::AlignCenter, yTitle);
    painter.restore();
  }
  painter.setPen(QColor(160, 160, 160));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);
  painter.setPen(text);
  return axes;
}

void DrawLimits(QPainter& painter, const FigureAxes& axes, const double* lower, const double* upper, bool vertical) {
  const QRectF& plot = axes.plot;
  painter.save();
  // The clip keeps the band and lines within the plot; save and restore take clip and pen away
  // again.
  painter.setClipRect(plot);
  if (lower && upper) {
    if (vertical) {
      painter.fillRect(QRectF(QPointF(axes.x(*lower), plot.top()), QPointF(axes.x(*upper), plot.bottom())),
                       kFigureLimitBand);
    } else {
      painter.fillRect(QRectF(QPointF(plot.left(), axes.y(*upper)), QPointF(plot.right(), axes.y(*lower))),
                       kFigureLimitBand);
    }
  }
  painter.setPen(QPen(kFigureLimitLine, 1.5, Qt::DashLine));
  for (const double* limit : {lower, upper}) {
    // The band needs both limits, but one limit alone still gets its dashed line.
    if (!limit) continue;
    if (vertical) {
      painter.drawLine(QPointF(axes.x(*limit), plot.top()), QPointF(axes.x(*limit), plot.bottom()));
    } else {
      painter.drawLine(QPointF(plot.left(), axes.y(*limit)), QPointF(plot.right(), axes.y(*limit)));
    }
  }
  painter.restore();
}

}  // namespace vestrix::chart
