/*
 * Draws a batch of traces on top of one another as a density image, in which a pixel's opacity
 * grows with the number of traces that cross it, and draws the chosen test's trace over that image
 * as a solid line. setTraces builds the curves and the data bounds, and draw lays out the axes,
 * including any limits, and redraws the density only when the axes or data have changed. numberAt
 * and chosenPointNear depend on the axes from the last draw, so they are only meaningful after
 * draw has run.
 */
#include "capture/ui/batch_overlay.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vestrix::capture {

namespace {

const QColor kTraceColour(20, 60, 160);
const QColor kChosenColour(230, 120, 0);
constexpr double kPickPixels = 6;

}  // namespace

std::vector<BatchOverlay::Curve> BatchOverlay::CurvesOf(const std::vector<capture::CapturedTrace>& traces,
                                                        double mmPerCount) {
  std::vector<Curve> curves;
  curves.reserve(traces.size());
  for (const capture::CapturedTrace& t : traces) {
    // A trace whose times and values differ in length is dropped, as is one with missing counts
    // when displacement is drawn.
    if (t.timesMs.size() != t.values.size()) continue;
    Curve c{t.number, std::vector<double>(t.values.size()), t.values};
    // A scale of 0 draws the values against time in seconds; any other scale draws them against
    // displacement in millimetres.
    if (mmPerCount == 0) {
      for (std::size_t k = 0; k < t.timesMs.size(); ++k) c.x[k] = t.timesMs[k] / 1000.0;
    } else {
      if (t.counts.size() != t.values.size() || t.counts.empty()) continue;
      // Zero where the test starts (its first sample at or after time 0).
      const auto start = std::lower_bound(t.timesMs.begin(), t.timesMs.end(), std::int64_t{0}) - t.timesMs.begin();
      const double zero = t.counts[static_cast<std::size_t>(
          std::min<std::ptrdiff_t>(start, static_cast<std::ptrdiff_t>(t.counts.size()) - 1))];
      for (std::size_t k = 0; k < t.counts.size(); ++k) c.x[k] = (t.counts[k] - zero) * mmPerCount;
    }
    curves.push_back(std::move(c));
  }
  return curves;
}

void BatchOverlay::setTraces(std::vector<capture::CapturedTrace> traces, double mmPerCount) {
  traces_ = std::move(traces);
  mmPerCount_ = mmPerCount;
  curves_ = CurvesOf(traces_, mmPerCount);
  densityValid_ = false;
  double tFrom = std::numeric_limits<double>::infinity(), tTo = -tFrom, vLow = tFrom, vHigh = -tFrom;
  for (const Curve& c : curves_) {
    for (std::size_t k = 0; k < c.v.size(); ++k) {
      if (!std::isfinite(c.v[k]) || !std::isfinite(c.x[k])) continue;
      tFrom = std::min(tFrom, c.x[k]);
      tTo = std::max(tTo, c.x[k]);
      vLow = std::min(vLow, double(c.v[k]));
      vHigh = std::max(vHigh, double(c.v[k]));
    }
  }
  // With no finite point the bounds stay at +inf and -inf and the comparison fails, so the axis
  // falls back to 0 to 1; the negated form also catches NaN.
  if (!(tTo >= tFrom)) tFrom = 0, tTo = 1;
  if (!(vHigh >= vLow)) vLow = 0, vHigh = 1;
  tFrom_ = tFrom;
  tTo_ = tTo;
  vLow_ = vLow;
  vHigh_ = vHigh;
}

void BatchOverlay::setLimits(std::optional<double> lower, std::optional<double> upper) {
  // Setting the same limits again keeps the cached density.
  if (lower == lower_ && upper == upper_) return;
  lower_ = lower;
  upper_ = upper;
  densityValid_ = false;  // the value axis may take them in
}

void BatchOverlay::setTexts(const QString& timeTitle, const QString& valueTitle, QChar separator) {
  timeTitle_ = timeTitle;
  valueTitle_ = valueTitle;
  separator_ = separator;
}

// Each pixel counts the traces that pass through it: a trace's segments
// are walked pixel by pixel, and a pixel it already counted (a stamp of the
// trace's index) is not counted again.
QImage BatchOverlay::Density(const std::vector<Curve>& curves, const chart::FigureAxes& axes, QColor colour) {
  const int w = std::max(1, static_cast<int>(std::floor(axes.plot.width())));
  const int h = std::max(1, static_cast<int>(std::floor(axes.plot.height())));
  std::vector<std::uint16_t> counts(static_cast<std::size_t>(w) * h, 0);
  std::vector<std::uint32_t> stamps(static_cast<std::size_t>(w) * h, 0);
  // Pixels for each data unit along each axis; the y axis grows downward from yHigh.
  const double sx = w / (axes.xTo - axes.xFrom);
  const double sy = h / (axes.yHigh - axes.yLow);
  // The stamps start at 0 and each curve gets a new number from 1 upward, so one curve passing
  // over a pixel many times counts it only once.
  std::uint32_t stamp = 0;
  const auto plot = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const std::size_t i = static_cast<std::size_t>(y) * w + x;
    if (stamps[i] == stamp) return;
    stamps[i] = stamp;
    // Counts stop at the 16-bit maximum instead of wrapping around.
    if (counts[i] < 0xffff) ++counts[i];
  };
  for (const Curve& c : curves) {
    ++stamp;
    bool have = false;
    int px = 0, py = 0;
    for (std::size_t k = 0; k < c.v.size(); ++k) {
      const float v = c.v[k];
      if (!std::isfinite(v) || !std::isfinite(c.x[k])) {
        have = false;
        continue;
      }
      const double fx = (c.x[k] - axes.xFrom) * sx;
      const double fy = (axes.yHigh - v) * sy;
      // Points are clamped to one pixel outside the image, so a line that leaves the plot still
      // walks toward its edge, and plot drops the pixels that fall outside.
      const int x = static_cast<int>(std::clamp(fx, -1.0, double(w)));
      const int y = static_cast<int>(std::clamp(fy, -1.0, double(h)));
      if (!have) {
        // The first point, and the first after a non-finite gap, is plotted on its own; no line is
        // drawn across the gap.
        plot(x, y);
      } else {
        // Bresenham from the last pixel to this one.
        int x0 = px, y0 = py;
        const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
        const int stepX = x0 < x ? 1 : -1, stepY = y0 < y ? 1 : -1;
        int error = dx + dy;
        for (;;) {
          plot(x0, y0);
          if (x0 == x && y0 == y) break;
          const int e2 = 2 * error;
          // This is integer Bresenham with dy kept negative, so each step moves in x, in y or in
          // both, until it reaches the end pixel.
          if (e2 >= dy) error += dy, x0 += stepX;
          if (e2 <= dx) error += dx, y0 += stepY;
        }
      }
      px = x, py = y;
      have = true;
    }
  }
  const std::uint16_t most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (most == 0) return image;
  // A single trace stays visible; the most-crossed pixels are opaque: a
  // colour for each count, made once.
  std::vector<QRgb> byCount(static_cast<std::size_t>(most) + 1);
  // The log scale maps count 1 to alpha 70 and the highest count to 255: with most = 3, count 1
  // gives 70 + 185 × 0.5 ≈ 162, and with most = 1 a single trace is fully opaque.
  const double scale = 1.0 / std::log1p(double(most));
  for (std::size_t c = 1; c < byCount.size(); ++c) {
    const int alpha = std::min(255, 70 + static_cast<int>(185 * std::log1p(double(c)) * scale));
    byCount[c] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), alpha));
  }
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint16_t* in = counts.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      if (in[x] != 0) row[x] = byCount[in[x]];
    }
  }
  return image;
}

void BatchOverlay::draw(QPainter& painter, const QRect& area) {
  const chart::SavedPainter saved(painter);
  double low = vLow_, high = vHigh_;
  for (const std::optional<double>& limit : {lower_, upper_}) {
    if (limit) low = std::min(low, *limit), high = std::max(high, *limit);
  }
  // The value axis is widened to take in the limits, so a limit outside the data is still drawn.
  axes_ = chart::DrawFigureAxes(painter, area, tFrom_, tTo_, low, high, timeTitle_, valueTitle_, separator_);
  chart::DrawLimits(painter, axes_, lower_ ? &*lower_ : nullptr, upper_ ? &*upper_ : nullptr);
  // The density image is pixel-exact, so any change to the plot size or the axis ranges calls for
  // a new one.
  const bool sameAxes = densityAxes_.plot.size() == axes_.plot.size() && densityAxes_.xFrom == axes_.xFrom &&
                        densityAxes_.xTo == axes_.xTo && densityAxes_.yLow == axes_.yLow &&
                        densityAxes_.yHigh == axes_.yHigh;
  if (!densityValid_ || !sameAxes) {
    density_ = Density(curves_, axes_, kTraceColour);
    densityAxes_ = axes_;
    densityValid_ = true;
    // Counts how many times the density has been made.
    ++densityRenders_;
  }
  painter.drawImage(axes_.plot.topLeft(), density_);
  // A zero line, where the values cross it: both directions share it.
  if (axes_.yLow < 0 && axes_.yHigh > 0) {
    painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
    painter.drawLine(QPointF(axes_.plot.left(), axes_.y(0)), QPointF(axes_.plot.right(), axes_.y(0)));
  }
  for (const Curve& c : curves_) {
    // Only the chosen test's trace is drawn; a chosen number that no curve has draws nothing.
    if (c.number != chosen_ || c.v.empty()) continue;
    QPainterPath path;
    bool have = false;
    for (std::size_t k = 0; k < c.v.size(); ++k) {
      if (!std::isfinite(c.v[k]) || !std::isfinite(c.x[k])) {
        have = false;
        continue;
      }
      const QPointF p(axes_.x(c.x[k]), axes_.y(c.v[k]));
      have ? path.lineTo(p) : path.moveTo(p);
      have = true;
    }
    painter.save();
    painter.setClipRect(axes_.plot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kChosenColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
  }
}

namespace {

// The distance in pixels from a point to the segment between two others.
double ToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
  const QPointF d = b - a;
  const double length = QPointF::dotProduct(d, d);
  // The projection is clamped to the segment; a zero-length segment measures to its end point.
  const double share = length == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, d) / length, 0.0, 1.0);
  const QPointF nearest = a + share * d;
  return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

}  // namespace

// Any curve, also one that turns back (a crosshead returning): the
// nearest of its segments, in pixels.
int BatchOverlay::numberAt(const QPointF& point) const {
  // Outside the plot plus the pick margin there is nothing to pick, and 0 is returned.
  if (!axes_.plot.adjusted(-kPickPixels, -kPickPixels, kPickPixels, kPickPixels).contains(point)) return 0;
  int best = 0;
  double bestDistance = kPickPixels;
  for (const Curve& c : curves_) {
    std::optional<QPointF> last;
    for (std::size_t k = 0; k < c.v.size(); ++k) {
      if (!std::isfinite(c.v[k]) || !std::isfinite(c.x[k])) {
        last.reset();
        continue;
      }
      const QPointF here(axes_.x(c.x[k]), axes_.y(c.v[k]));
      // The first finite point has no segment before it, so it is measured as a single point.
      const double distance = ToSegment(point, last.value_or(here), here);
      // A curve must come nearer than 6 pixels; with a strict comparison, a tie keeps the curve
      // found first.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = c.number;
      }
      last = here;
    }
  }
  return best;
}

// Gives the nearest finite sample of the chosen curve in data units (x, value), with no distance
// limit; nothing when that curve is missing or has no finite sample.
std::optional<QPointF> BatchOverlay::chosenPointNear(const QPointF& point) const {
  std::optional<QPointF> best;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const Curve& c : curves_) {
    if (c.number != chosen_) continue;
    for (std::size_t k = 0; k < c.v.size(); ++k) {
      if (!std::isfinite(c.v[k]) || !std::isfinite(c.x[k])) continue;
      const double distance = std::hypot(axes_.x(c.x[k]) - point.x(), axes_.y(c.v[k]) - point.y());
      if (distance < bestDistance) {
        bestDistance = distance;
        best = QPointF(c.x[k], c.v[k]);
      }
    }
  }
  return best;
}

}  // namespace vestrix::capture
