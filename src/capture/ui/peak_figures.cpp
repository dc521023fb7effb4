/*
 * Draws the batch's two figures into a given painter and area. The histogram's x axis spans its
 * bins and its y axis reaches its largest count. It fills each non-empty bin, in the fail colour
 * when the bin's middle lies beyond a limit. The run chart keeps the tests that were not
 * interrupted and have a finite peak. It widens the value range to take in the limits and control
 * limits, then draws the mean, the control lines, the joined path, the points and the rings.
 */
#include "capture/ui/peak_figures.h"

#include "capture/result_statistics.h"
#include "chart/figure_axes.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vestrix::capture {

namespace {

const QColor kBar(70, 110, 190);
const QColor kPoint(20, 60, 160);
const QColor kMean(120, 120, 120);
const QColor kControl(150, 60, 170);  // the control limits, and the peaks beyond them

// DrawLimits takes pointers, null for no limit. The pointer is into the optional argument, so it
// is valid only during the call that owns that argument.
const double* Pointer(const std::optional<double>& v) { return v ? &*v : nullptr; }

}  // namespace

void DrawPeakHistogram(QPainter& painter, const QRect& area, const capture::Histogram& h, std::optional<double> lower,
                       std::optional<double> upper, const PeakFigureTexts& texts, QChar separator) {
  const chart::SavedPainter saved(painter);
  // With no bins, the axis spans 0 to 1, so empty axes are still drawn.
  const double from = h.counts.empty() ? 0 : h.from;
  const double to = h.counts.empty() ? 1 : h.to();
  const chart::FigureAxes axes = chart::DrawFigureAxes(painter, area, from, to, 0, std::max(1, h.most()), texts.peak,
                                                       texts.tests, separator, chart::Counting::Y);
  chart::DrawLimits(painter, axes, Pointer(lower), Pointer(upper), true);
  painter.save();
  // Clipping keeps bars that fall outside the axes' range inside the plot.
  painter.setClipRect(axes.plot);
  for (std::size_t i = 0; i < h.counts.size(); ++i) {
    if (h.counts[i] == 0) continue;
    const double left = h.from + h.width * static_cast<double>(i);
    const double middle = left + h.width / 2;
    // A bin is judged by its middle. For example, with bins from 10 of width 2, bin 0's middle is
    // 11; with a lower limit of 11.5, that bin is drawn in the fail colour.
    const bool outside = (lower && middle < *lower) || (upper && middle > *upper);
    // The 1 px inset on each side leaves a gap between neighbouring bars.
    const QRectF bar(QPointF(axes.x(left) + 1, axes.y(h.counts[i])), QPointF(axes.x(left + h.width) - 1, axes.y(0)));
    painter.fillRect(bar, outside ? chart::kFigureFail : kBar);
  }
  painter.restore();
}

void DrawPeakRunChart(QPainter& painter, const QRect& area, const std::vector<capture::CapturedTest>& tests,
                      std::optional<double> lower, std::optional<double> upper, const PeakFigureTexts& texts,
                      QChar separator) {
  const chart::SavedPainter saved(painter);
  // These defaults (values 0 to 1, test 1 to 1) give the axes a range when no test counts.
  double low = 0, high = 1, sum = 0;
  int count = 0, first = 1, last = 1;
  std::vector<double> peaks;
  std::vector<const capture::CapturedTest*> drawn;
  for (const capture::CapturedTest& t : tests) {
    if (t.end == capture::EndReason::Interrupted || !std::isfinite(t.peak)) continue;
    // The first counted test replaces the 0 to 1 defaults, so the range is that of the peaks
    // alone.
    if (count == 0) low = high = t.peak, first = t.number;
    low = std::min(low, t.peak);
    high = std::max(high, t.peak);
    sum += t.peak;
    last = t.number;
    ++count;
    peaks.push_back(t.peak);
    // drawn matches peaks place for place. The positions StatisticsOf reports in beyondControl
    // index peaks, and drawn maps them back to the tests for the rings.
    drawn.push_back(&t);
  }
  // The individuals chart's control limits, from the moving range.
  const capture::ResultStatistics control = capture::StatisticsOf(peaks);
  // Widening the range keeps every limit line inside the plot, not off its edge.
  for (const std::optional<double>& limit : {lower, upper, control.lowerControl, control.upperControl}) {
    if (limit) low = std::min(low, *limit), high = std::max(high, *limit);
  }
  // Half a test of room at each end keeps the first and last points off the edges. For example,
  // tests 3 to 7 span 2.5 to 7.5.
  const chart::FigureAxes axes = chart::DrawFigureAxes(painter, area, first - 0.5, last + 0.5, low, high, texts.test,
                                                       texts.peak, separator, chart::Counting::X);
  chart::DrawLimits(painter, axes, Pointer(lower), Pointer(upper));
  // With no test counted, only the axes and limits are drawn.
  if (count == 0) return;
  painter.save();
  painter.setClipRect(axes.plot);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kMean, 1, Qt::DotLine));
  const double mean = axes.y(sum / count);
  painter.drawLine(QPointF(axes.plot.left(), mean), QPointF(axes.plot.right(), mean));
  painter.setPen(QPen(kControl, 1, Qt::DashDotLine));
  for (const std::optional<double>& limit : {control.lowerControl, control.upperControl}) {
    if (limit) painter.drawLine(QPointF(axes.plot.left(), axes.y(*limit)), QPointF(axes.plot.right(), axes.y(*limit)));
  }
  QPainterPath path;
  bool started = false;
  for (const capture::CapturedTest& t : tests) {
    if (t.end == capture::EndReason::Interrupted || !std::isfinite(t.peak)) continue;
    const QPointF p(axes.x(t.number), axes.y(t.peak));
    // The first kept point starts the path and each later one joins it, so a skipped test is
    // bridged, not left as a gap.
    started ? path.lineTo(p) : path.moveTo(p);
    started = true;
  }
  painter.setPen(QPen(kPoint, 1));
  painter.drawPath(path);
  // Points only while they stay apart.
  const double radius = std::clamp(axes.plot.width() / (4.0 * count), 0.0, painter.fontMetrics().height() / 5.0);
  if (radius >= 1) {
    painter.setPen(Qt::NoPen);
    for (const capture::CapturedTest& t : tests) {
      if (t.end == capture::EndReason::Interrupted || !std::isfinite(t.peak)) continue;
      painter.setBrush(t.verdict == capture::Verdict::Fail ? chart::kFigureFail : kPoint);
      painter.drawEllipse(QPointF(axes.x(t.number), axes.y(t.peak)), radius, radius);
    }
  }
  // A peak beyond the control limits ringed, however many points there are.
  painter.setPen(QPen(kControl, 1.5));
  painter.setBrush(Qt::NoBrush);
  // A ring has a radius of at least 4 px and lies 2 px outside its point, so it shows even when
  // the points are not drawn.
  const double ring = std::max(radius, 2.0) + 2;
  for (std::size_t place : control.beyondControl) {
    painter.drawEllipse(QPointF(axes.x(drawn[place]->number), axes.y(drawn[place]->peak)), ring, ring);
  }
  painter.restore();
}

}  // namespace vestrix::capture
