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

void BatchOverlay::setTraces(std::vector<capture::CapturedTrace> traces) {
  traces_ = std::move(traces);
  densityValid_ = false;
  double tFrom = std::numeric_limits<double>::infinity(), tTo = -tFrom, vLow = tFrom, vHigh = -tFrom;
  for (const capture::CapturedTrace& t : traces_) {
    if (t.timesMs.empty()) continue;
    tFrom = std::min(tFrom, t.timesMs.front() / 1000.0);
    tTo = std::max(tTo, t.timesMs.back() / 1000.0);
    for (float v : t.values) {
      if (!std::isfinite(v)) continue;
      vLow = std::min(vLow, double(v));
      vHigh = std::max(vHigh, double(v));
    }
  }
  if (!(tTo >= tFrom)) tFrom = 0, tTo = 1;
  if (!(vHigh >= vLow)) vLow = 0, vHigh = 1;
  tFrom_ = tFrom;
  tTo_ = tTo;
  vLow_ = vLow;
  vHigh_ = vHigh;
}

void BatchOverlay::setLimits(std::optional<double> lower, std::optional<double> upper) {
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
QImage BatchOverlay::Density(const std::vector<capture::CapturedTrace>& traces, const chart::FigureAxes& axes,
                             QColor colour) {
  const int w = std::max(1, static_cast<int>(std::floor(axes.plot.width())));
  const int h = std::max(1, static_cast<int>(std::floor(axes.plot.height())));
  std::vector<std::uint16_t> counts(static_cast<std::size_t>(w) * h, 0);
  std::vector<std::uint32_t> stamps(static_cast<std::size_t>(w) * h, 0);
  const double sx = w / (axes.xTo - axes.xFrom);
  const double sy = h / (axes.yHigh - axes.yLow);
  std::uint32_t stamp = 0;
  const auto plot = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const std::size_t i = static_cast<std::size_t>(y) * w + x;
    if (stamps[i] == stamp) return;
    stamps[i] = stamp;
    if (counts[i] < 0xffff) ++counts[i];
  };
  for (const capture::CapturedTrace& t : traces) {
    ++stamp;
    bool have = false;
    int px = 0, py = 0;
    for (std::size_t k = 0; k < t.values.size(); ++k) {
      const float v = t.values[k];
      if (!std::isfinite(v)) {
        have = false;
        continue;
      }
      const double fx = (t.timesMs[k] / 1000.0 - axes.xFrom) * sx;
      const double fy = (axes.yHigh - v) * sy;
      const int x = static_cast<int>(std::clamp(fx, -1.0, double(w)));
      const int y = static_cast<int>(std::clamp(fy, -1.0, double(h)));
      if (!have) {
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
  axes_ = chart::DrawFigureAxes(painter, area, tFrom_, tTo_, low, high, timeTitle_, valueTitle_, separator_);
  chart::DrawLimits(painter, axes_, lower_ ? &*lower_ : nullptr, upper_ ? &*upper_ : nullptr);
  const bool sameAxes = densityAxes_.plot.size() == axes_.plot.size() && densityAxes_.xFrom == axes_.xFrom &&
                        densityAxes_.xTo == axes_.xTo && densityAxes_.yLow == axes_.yLow &&
                        densityAxes_.yHigh == axes_.yHigh;
  if (!densityValid_ || !sameAxes) {
    density_ = Density(traces_, axes_, kTraceColour);
    densityAxes_ = axes_;
    densityValid_ = true;
    ++densityRenders_;
  }
  painter.drawImage(axes_.plot.topLeft(), density_);
  // A zero line, where the values cross it: both directions share it.
  if (axes_.yLow < 0 && axes_.yHigh > 0) {
    painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
    painter.drawLine(QPointF(axes_.plot.left(), axes_.y(0)), QPointF(axes_.plot.right(), axes_.y(0)));
  }
  for (const capture::CapturedTrace& t : traces_) {
    if (t.number != chosen_ || t.values.empty()) continue;
    QPainterPath path;
    bool have = false;
    for (std::size_t k = 0; k < t.values.size(); ++k) {
      if (!std::isfinite(t.values[k])) {
        have = false;
        continue;
      }
      const QPointF p(axes_.x(t.timesMs[k] / 1000.0), axes_.y(t.values[k]));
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

int BatchOverlay::numberAt(const QPointF& point) const {
  if (!axes_.plot.adjusted(-kPickPixels, -kPickPixels, kPickPixels, kPickPixels).contains(point)) return 0;
  const double time = axes_.xAt(point.x()) * 1000.0;
  int best = 0;
  double bestDistance = kPickPixels;
  for (const capture::CapturedTrace& t : traces_) {
    const auto& times = t.timesMs;
    if (times.empty() || time < double(times.front()) || time > double(times.back())) continue;
    const std::size_t k = static_cast<std::size_t>(
        std::upper_bound(times.begin(), times.end(), static_cast<std::int64_t>(std::floor(time))) - times.begin());
    // The segment the time lies on (its two ends as the nearest samples).
    const std::size_t a = k == 0 ? 0 : k - 1;
    const std::size_t b = std::min(k, times.size() - 1);
    const float va = t.values[a], vb = t.values[b];
    if (!std::isfinite(va) || !std::isfinite(vb)) continue;
    const double share = times[b] == times[a] ? 0 : (time - double(times[a])) / double(times[b] - times[a]);
    const double value = va + (vb - va) * share;
    // Steep segments: the distance to either end counts as well.
    double distance = std::abs(axes_.y(value) - point.y());
    const double ya = axes_.y(va), yb = axes_.y(vb);
    if (point.y() >= std::min(ya, yb) && point.y() <= std::max(ya, yb)) {
      distance = std::min(distance, std::abs(axes_.x(times[a] / 1000.0) - point.x()));
    }
    if (distance < bestDistance) {
      bestDistance = distance;
      best = t.number;
    }
  }
  return best;
}

}  // namespace vestrix::capture
