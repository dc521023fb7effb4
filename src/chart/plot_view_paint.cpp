/*
 * Paints the plot widget and builds the text of its pointer readout. Each paint first gathers one
 * column of samples per pixel for every series. It then rescales the value axes from those
 * columns, because every later `yOfValue` call reads `values_` or `rightValues_`. Layers go down
 * in order: grid, labels and titles, highlight, frame, then limit band and levels, series, peaks,
 * zoom rectangle, fixed cursor, and last the readout box, so later layers cover earlier ones.
 * `paintEvent` clears `readoutBox_` and `firstTimeLabelLeft_` and sets them again while drawing,
 * so after a paint they describe that paint.
 */
#include "chart/cursor_difference.h"
#include "chart/plot_view.h"
#include "protocol/format_fixed.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// The drawing of the plot: its axes, guides, series, peaks and readout.

namespace vestrix::chart {

namespace {

const QColor kGrid(225, 225, 225);
// Translucent (alpha 110 of 255), so the series under the highlighted span stay visible.
const QColor kHighlight(255, 230, 150, 110);
const QColor kLimitBand(120, 200, 120, 40);
const QColor kLimitLine(40, 140, 40);
const QColor kLevelLine(150, 150, 150);
const QColor kPeakMark(200, 30, 30);

// Formats a time as hours, two-digit minutes and seconds, the separator, then three-digit
// milliseconds; hours are not padded. Wall time gets the local UTC offset and is wrapped into one
// day, while elapsed time is not wrapped, so its hours can pass 23. Example: 3723004 ms elapsed
// gives 1:02:03.004 with a '.' separator.
QString ClockText(std::int64_t wall, bool elapsed, QChar separator) {
  std::int64_t ofDay = elapsed ? wall : wall + LocalUtcOffsetMs(wall);
  // The double modulo keeps negative local times inside the day: -1000 % 86400000 is -1000, adding
  // a day and taking the modulo again gives 86399000, which is 23:59:59.000.
  if (!elapsed) ofDay = ((ofDay % 86400000) + 86400000) % 86400000;
  const std::int64_t h = ofDay / 3600000;
  return QStringLiteral("%1:%2:%3%4%5")
      .arg(h)
      .arg(ofDay / 60000 % 60, 2, 10, QLatin1Char('0'))
      .arg(ofDay / 1000 % 60, 2, 10, QLatin1Char('0'))
      .arg(separator)
      .arg(ofDay % 1000, 3, 10, QLatin1Char('0'));
}

// An automatic range for the columns of the series chosen, kept while the
// data fits and fills a fair part of it: the axis does not twitch with
// every sample.
void AutoRange(ValueRange& range, const std::array<Decimated, history::SampleHistory::kMaxSeries>& columns,
               const std::function<bool(std::size_t)>& chosen, int ticks) {
  // Infinite start values let any finite column replace them; when no chosen column is finite,
  // `low` stays infinite and the check below returns.
  double low = INFINITY;
  double high = -INFINITY;
  for (std::size_t s = 0; s < columns.size(); ++s) {
    if (!chosen(s)) continue;
    for (const Column& c : columns[s].columns) {
      if (!c.finite) continue;
      low = std::min(low, double{c.min});
      high = std::max(high, double{c.max});
    }
  }
  if (!std::isfinite(low)) return;  // nothing to scale by: the range stays
  const ValueRange nice = NiceRange(low, high, ticks);
  // The range is kept only if the data lies inside it and either spans at least a quarter of it or
  // would get a nice range at least half as wide. Example: range 0..100 with data 30..60 gives
  // 30*4=120 ≥ 100, so it stays.
  const bool fits = range.low <= low && high <= range.high;
  const bool fills = (high - low) * 4 >= range.high - range.low || (nice.high - nice.low) * 2 >= range.high - range.low;
  // Otherwise the range jumps to the nice range of the data, both to grow and to shrink.
  if (!(fits && fills)) range = nice;
}

}  // namespace

// The tick count is the plot height divided by `kValueTickSpacing`, with a minimum of two. Right
// axes are rescaled before the early returns, so zooming or fixing the left axis never freezes
// them. For the left axis, a zoom wins over a fixed range, and a fixed range wins over the
// automatic one.
void PlotView::updateAutoRange(const std::array<Decimated, kMaxSeries>& columns) {
  const int ticks = std::max(2, plotRect().height() / kValueTickSpacing);
  // The right axes are always automatic, each by its own series; the left one as asked.
  std::array<bool, kMaxSeries> onRight{};
  for (std::size_t s = 0; s < onRight.size(); ++s) {
    onRight[s] = onRightAxis(s);
    // Each right axis scales by its own series alone, whether or not that series is visible.
    if (onRight[s])
      AutoRange(
          rightValues_[s], columns, [s](std::size_t k) { return k == s; }, ticks);
  }
  if (zoomedValues_) {
    values_ = *zoomedValues_;
    return;
  }
  if (fixedValues_) {
    values_ = *fixedValues_;
    return;
  }
  AutoRange(
      values_, columns, [&](std::size_t s) { return visible_[s] && !onRight[s]; }, ticks);
}

void PlotView::paintEvent(QPaintEvent*) {
  // Counts every paint.
  ++repaints_;
  // Cleared first, so a paint that draws no readout or no time label leaves them empty or at -1.
  readoutBox_ = QRect();
  firstTimeLabelLeft_ = -1;
  QPainter painter(this);
  const QRect plot = plotRect();
  painter.fillRect(rect(), palette().window());
  painter.fillRect(plot, Qt::white);

  std::array<Decimated, kMaxSeries> columns;
  const ColumnMapping m = mapping();
  // In live mode the refreshed cached columns are taken for every series. Otherwise only visible
  // series are decimated afresh from the history, and hidden ones keep empty default columns.
  if (history_ != nullptr && !history_->empty() && live_) {
    refreshLiveColumns();
    for (int s = 0; s < history_->seriesCount(); ++s) columns[static_cast<std::size_t>(s)] = liveColumns_.series(s);
  } else if (history_ != nullptr) {
    for (int s = 0; s < history_->seriesCount(); ++s) {
      if (visible_[static_cast<std::size_t>(s)]) columns[static_cast<std::size_t>(s)] = Decimate(*history_, s, m);
    }
  }
  // Must come before any drawing, since the ticks and every y position depend on the ranges it
  // sets.
  updateAutoRange(columns);

  painter.setFont(font());
  const QFontMetrics metrics = painter.fontMetrics();
  // Value axis: 1-2-5 steps.
  for (const ValueTick& tick :
       ValueTicks(values_.low, values_.high, std::max(2, plot.height() / kValueTickSpacing), separator_)) {
    // Rounded so grid lines fall on whole pixels and stay one pixel sharp.
    const int y = static_cast<int>(std::lround(yOfValue(tick.value)));
    painter.setPen(kGrid);
    painter.drawLine(plot.left(), y, plot.right(), y);
    painter.setPen(palette().color(QPalette::WindowText));
    // The label fills the left margin less 4 pixels, right-aligned against the plot and centred on
    // its grid line.
    painter.drawText(QRect(plot.left() - kLeftMargin, y - metrics.height() / 2, kLeftMargin - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, tick.label);
  }
  // Each right axis in its series' colour, side by side, without a grid of its own.
  int axisLeft = plot.right() + 1;
  // Right axes pack side by side from the first pixel past the plot, each `kRightAxisWidth` wide.
  // `axisLeft` only advances for axes that are shown, so there are no gaps.
  for (std::size_t s = 0; s < right_.size(); ++s) {
    if (!onRightAxis(s)) continue;
    painter.setPen(colours_[s]);
    painter.drawLine(axisLeft, plot.top(), axisLeft, plot.bottom());
    for (const ValueTick& tick : ValueTicks(rightValues_[s].low, rightValues_[s].high,
                                            std::max(2, plot.height() / kValueTickSpacing), separator_)) {
      // Placed by the series' own range, not by the left axis.
      const int y = static_cast<int>(std::lround(yOfValue(tick.value, rightValues_[s])));
      painter.drawLine(axisLeft, y, axisLeft + 3, y);
      painter.drawText(QRect(axisLeft + 5, y - metrics.height() / 2, kLeftMargin - 6, metrics.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, tick.label);
    }
    // Its title upright, reading downwards, beyond its labels.
    painter.save();
    // After turning 90 degrees, the text rectangle's height runs leftwards on screen, so the title
    // fills the last `kTitleWidth` pixels of this axis's strip.
    painter.translate(axisLeft + kRightAxisWidth, plot.center().y());
    painter.rotate(90);
    painter.drawText(QRect(-plot.height() / 2, 0, plot.height(), kTitleWidth), Qt::AlignCenter, axisTitles_[s]);
    painter.restore();
    axisLeft += kRightAxisWidth;
  }
  painter.setPen(palette().color(QPalette::WindowText));
  // The left title takes the colour of `leftSeries()` only when that index is set in `right_`;
  // otherwise it keeps the text colour.
  if (const QString& title = leftTitle(); !title.isEmpty()) {
    const int left = leftSeries();
    if (left >= 0 && right_[static_cast<std::size_t>(left)]) painter.setPen(colours_[static_cast<std::size_t>(left)]);
    painter.save();
    painter.translate(0, plot.center().y());
    // Turning -90 degrees at x = 0 makes the title read upwards in the first `kTitleWidth` pixels
    // of the left margin.
    painter.rotate(-90);
    painter.drawText(QRect(-plot.height() / 2, 0, plot.height(), kTitleWidth), Qt::AlignCenter, title);
    painter.restore();
    // Reset, so time labels never inherit a series colour.
    painter.setPen(palette().color(QPalette::WindowText));
  }
  // Time axis: local clock time in seconds, minutes or hours as the span needs.
  const std::int64_t from = m.startOf(m.first);
  // Ticks are chosen in wall-clock time (sample time plus `wallOffsetMs`) and moved back into
  // sample time for `xOfTime`.
  const std::int64_t to = m.startOf(m.first + m.width);
  // Elapsed time gets no local offset, so its ticks fall on whole elapsed units.
  const auto offset = [this](std::int64_t wall) { return base_.elapsed ? 0 : LocalUtcOffsetMs(wall); };
  for (const TimeTick& tick :
       TimeTicks(from + base_.wallOffsetMs, to + base_.wallOffsetMs, std::max(1, plot.width() / kTimeTickSpacing),
                 offset, separator_, base_.elapsed)) {
    const int x = static_cast<int>(std::lround(xOfTime(tick.timeMs - base_.wallOffsetMs)));
    if (x < plot.left() || x > plot.right()) continue;
    painter.setPen(kGrid);
    painter.drawLine(x, plot.top(), x, plot.bottom());
    painter.setPen(palette().color(QPalette::WindowText));
    // A label that would reach under the value labels is left out.
    const int w = metrics.horizontalAdvance(tick.label);
    // The grid line is still drawn; only a centred label whose left half would pass the plot's
    // left edge is dropped.
    if (x - w / 2 < plot.left()) continue;
    // Shifted left where needed, so the label never passes the widget's right edge.
    const int left = std::min(x - w / 2, width() - w);
    // Remembers the left edge of the first label actually drawn.
    if (firstTimeLabelLeft_ < 0) firstTimeLabelLeft_ = left;
    painter.drawText(left, plot.bottom() + 3 + metrics.ascent(), tick.label);
  }
  if (highlight_) {
    const double left = std::max<double>(xOfTime(highlight_->first), plot.left());
    // Clipped to the plot; `right()` is inclusive, hence the +1.
    const double right = std::min<double>(xOfTime(highlight_->second), plot.right() + 1);
    if (right > left) painter.fillRect(QRectF(left, plot.top(), right - left, plot.height()), kHighlight);
  }
  painter.setPen(palette().color(QPalette::Mid));
  // Shrunk by one pixel, because a one-pixel pen draws one pixel past the rectangle's right and
  // bottom edges.
  painter.drawRect(plot.adjusted(0, 0, -1, -1));

  painter.save();
  // Clips guides, series, peaks, zoom and cursor to the plot. The clip is restored before the
  // readout.
  painter.setClipRect(plot);
  drawGuides(painter);
  for (int s = 0; s < kMaxSeries; ++s) {
    // Each series is drawn on `rangeOf` its own index, which picks the left range or its
    // right-axis range.
    if (history_ != nullptr && s < history_->seriesCount() && visible_[static_cast<std::size_t>(s)]) {
      drawSeries(painter, columns[static_cast<std::size_t>(s)], colours_[static_cast<std::size_t>(s)],
                 rangeOf(static_cast<std::size_t>(s)));
    }
  }
  drawPeaks(painter);
  if (const QRect zoom = zoomRectangle(); !zoom.isEmpty()) {
    painter.setPen(QPen(QColor(60, 60, 200), 1, Qt::DashLine));
    painter.fillRect(zoom, QColor(60, 60, 200, 30));
    painter.drawRect(zoom.adjusted(0, 0, -1, -1));
  }
  if (fixedCursor_) {
    const double x = xOfTime(*fixedCursor_);
    painter.setPen(QPen(QColor(60, 60, 200), 1));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  }
  painter.restore();
  // The readout is drawn last, over everything, and only while the pointer position is known.
  if (pointerX_) drawReadout(painter, columns);
}

// Under the series: the band within the limits, the limits, the levels.
void PlotView::drawGuides(QPainter& painter) const {
  const QRect plot = plotRect();
  const PlotGuides& g = guides_;
  // The band needs both limits. Its top comes from the upper limit because y grows downwards.
  if (g.lowerLimit && g.upperLimit) {
    const double top = yOfValue(*g.upperLimit);
    const double bottom = yOfValue(*g.lowerLimit);
    painter.fillRect(QRectF(plot.left(), top, plot.width(), bottom - top), kLimitBand);
  }
  // Skips a guide that is not set. All guides use the left axis range.
  const auto line = [&](const std::optional<double>& value, QColor colour, Qt::PenStyle style) {
    if (!value) return;
    const double y = yOfValue(*value);
    painter.setPen(QPen(colour, 1, style));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  };
  line(g.lowerLimit, kLimitLine, Qt::DashLine);
  line(g.upperLimit, kLimitLine, Qt::DashLine);
  line(g.startLevel, kLevelLine, Qt::DotLine);
  line(g.endLevel, kLevelLine, Qt::DotLine);
}

// Over the series: each peak in view, a marker and its value.
void PlotView::drawPeaks(QPainter& painter) const {
  // Leaves the painter untouched when there are no peaks.
  if (guides_.peaks.empty()) return;
  const QRect plot = plotRect();
  const QFontMetrics metrics = painter.fontMetrics();
  painter.setBrush(kPeakMark);
  for (const PlotGuides::Peak& peak : guides_.peaks) {
    const double x = xOfTime(peak.time);
    // Peaks outside the plot's width, or with no finite value, are skipped; the vertical direction
    // is left to the clip.
    if (x < plot.left() || x > plot.right() || !std::isfinite(peak.value)) continue;
    const double y = yOfValue(peak.value);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(x, y), 3, 3);
    painter.setPen(kPeakMark);
    const int w = metrics.horizontalAdvance(peak.text);
    // Beside the marker, inside the plot; above it unless that leaves the plot.
    const double left = std::clamp(x + 5, double(plot.left()) + 2, double(plot.right()) - w - 2);
    // The baseline sits 5 pixels plus the descent above the marker. If the text's top would then
    // rise above the plot, the label goes 5 pixels plus the ascent below it instead.
    const double base = y - 5 - metrics.descent() < plot.top() + metrics.ascent() ? y + 5 + metrics.ascent()
                                                                                  : y - 5 - metrics.descent();
    painter.drawText(QPointF(left, base), peak.text);
  }
  // Reset, so the later `drawRect` calls (zoom, readout) are not filled red.
  painter.setBrush(Qt::NoBrush);
}

// Column k is drawn at the pixel centre `plot.left() + k + 0.5` as a vertical line from min to
// max. It is joined to the previous column by a line from that column's last value to this one's
// first. All lines are gathered and drawn in one call.
void PlotView::drawSeries(QPainter& painter, const Decimated& d, QColor colour, const ValueRange& range) const {
  // Shadows the member, so every y below uses this series' range.
  const auto yOfValue = [&](double value) { return this->yOfValue(value, range); };
  const QRect plot = plotRect();
  std::vector<QLineF> lines;
  lines.reserve(d.columns.size() * 2);
  std::optional<QPointF> previous;
  // Starts broken, so the first column is joined to nothing unless the sample before the view
  // gives a starting point.
  bool broken = true;
  if (d.before && !d.before->breaks && std::isfinite(d.before->value)) {
    previous = QPointF(xOfTime(d.before->time), yOfValue(d.before->value));
    broken = false;
  }
  for (std::size_t k = 0; k < d.columns.size(); ++k) {
    const Column& c = d.columns[k];
    if (!c.finite) {
      // A run of non-finite columns carries a break if any of them is broken.
      broken = broken || c.broken;
      continue;
    }
    const double x = plot.left() + static_cast<double>(k) + 0.5;
    // A broken column is joined neither from the previous one here nor to the next one, since
    // `broken` takes its flag below.
    if (previous && !broken && !c.broken) lines.emplace_back(*previous, QPointF(x, yOfValue(c.first)));
    const double top = yOfValue(c.max);
    const double bottom = yOfValue(c.min);
    // The max gives the top because y grows downwards. `top + 1` makes a column holding one value
    // still show one pixel.
    lines.emplace_back(x, top, x, std::max(bottom, top + 1));  // a lone value still shows
    previous = QPointF(x, yOfValue(c.last));
    broken = c.broken;
  }
  // Joins the last column to the first sample past the view, under the same break rules as the
  // start.
  if (previous && !broken && d.after && !d.after->breaks && std::isfinite(d.after->value)) {
    lines.emplace_back(*previous, QPointF(xOfTime(d.after->time), yOfValue(d.after->value)));
  }
  painter.setPen(QPen(colour, 1));
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

// All lines read the one sample nearest the pointer's time, so they describe one instant. The
// first line is its clock time; then each visible series gives a value with its unit in the series
// colour. With a fixed cursor, the time difference and one value difference per visible series
// follow.
std::vector<std::pair<QString, QColor>> PlotView::readoutLines(int x) const {
  std::vector<std::pair<QString, QColor>> lines;
  // No history gives no lines, so `drawReadout` draws only the dashed pointer line.
  if (history_ == nullptr || history_->empty()) return lines;
  const QColor text = palette().color(QPalette::WindowText);
  const std::size_t i = history_->nearest(timeAtX(x));
  lines.emplace_back(ClockText(history_->time(i) + base_.wallOffsetMs, base_.elapsed, separator_), text);
  for (int s = 0; s < history_->seriesCount(); ++s) {
    const auto k = static_cast<std::size_t>(s);
    if (!visible_[k]) continue;
    const QString value = protocol::FormatFixed(history_->value(s, i), 15, 4, separator_);
    lines.emplace_back(units_[k].isEmpty() ? value : value + QLatin1Char(' ') + units_[k], colours_[k]);
  }
  if (!fixedCursor_) return lines;
  // From the second cursor's sample to the pointer's.
  const std::size_t a = history_->nearest(*fixedCursor_);
  const auto at = [&](std::size_t j, int s) { return CursorPoint{history_->time(j), history_->value(s, j)}; };
  // Only the times matter here, so series 0's points serve.
  lines.emplace_back(TimeDifferenceText(Difference(at(a, 0), at(i, 0)).seconds, separator_), text);
  for (int s = 0; s < history_->seriesCount(); ++s) {
    const auto k = static_cast<std::size_t>(s);
    if (!visible_[k]) continue;
    lines.emplace_back(ValueDifferenceText(Difference(at(a, s), at(i, s)), units_[k], separator_), colours_[k]);
  }
  return lines;
}

// The same lines as the painted readout, joined by newlines, without colours.
QString PlotView::readoutAt(int x) const {
  QStringList texts;
  for (const auto& line : readoutLines(x)) texts << line.first;
  return texts.join(QLatin1Char('\n'));
}

void PlotView::drawReadout(QPainter& painter, const std::array<Decimated, kMaxSeries>& columns) const {
  const QRect plot = plotRect();
  // A pointer over the margins draws nothing, and `readoutBox_` stays empty.
  if (*pointerX_ < plot.left() || *pointerX_ > plot.right()) return;
  painter.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
  painter.drawLine(*pointerX_, plot.top(), *pointerX_, plot.bottom());
  const std::vector<std::pair<QString, QColor>> lines = readoutLines(*pointerX_);
  if (lines.empty()) return;
  const QFontMetrics metrics = painter.fontMetrics();
  int w = 0;
  for (const auto& line : lines) w = std::max(w, metrics.horizontalAdvance(line.first));
  // The extra 6 pixels pad 3 above the first line and 3 below the last.
  const int h = metrics.height() * static_cast<int>(lines.size()) + 6;
  int left = *pointerX_ + 8;
  // The box goes 8 pixels right of the pointer; if that would pass the plot's right edge, it flips
  // to the left. Example: pointer 590, w = 100, plot right 600 gives left = 474, so the box spans
  // 474..581.
  if (left + w + 8 > plot.right()) left = *pointerX_ - 8 - w - 8;
  // At the top, or at the bottom where it covers less of the curves (a
  // peak is at the top).
  const auto covered = [&](const QRect& box) {
    // Counts the pixel columns of visible series whose min-to-max span meets the box widened by 6
    // pixels above and below.
    int count = 0;
    for (std::size_t s = 0; s < columns.size(); ++s) {
      if (!visible_[s]) continue;
      const std::vector<Column>& c = columns[s].columns;
      for (int x = std::max(box.left(), plot.left()); x <= std::min(box.right(), plot.right()); ++x) {
        // Column index equals the pixel's offset from the plot's left edge.
        const std::size_t k = static_cast<std::size_t>(x - plot.left());
        if (k >= c.size() || !c[k].finite) continue;
        // Within a few pixels of the box is as good as under it.
        if (yOfValue(c[k].max, rangeOf(s)) <= box.bottom() + 6 && yOfValue(c[k].min, rangeOf(s)) >= box.top() - 6) {
          ++count;
        }
      }
    }
    return count;
  };
  const QRect top(left, plot.top() + 4, w + 8, h);
  const QRect bottom(left, plot.bottom() - 4 - h, w + 8, h);
  // The bottom is chosen only when it covers strictly fewer columns; a tie keeps the top.
  const QRect box = covered(bottom) < covered(top) ? bottom : top;
  // Kept after the paint as the last readout's rectangle.
  readoutBox_ = box;
  painter.fillRect(box, QColor(255, 255, 255, 230));
  painter.setPen(QColor(120, 120, 120));
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  int y = box.top() + 3 + metrics.ascent();
  for (const auto& [text, colour] : lines) {
    painter.setPen(colour);
    painter.drawText(box.left() + 4, y, text);
    y += metrics.height();
  }
}

}  // namespace vestrix::chart
