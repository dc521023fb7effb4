/*
 * Keeps the plot's view state: whether it follows the newest samples live or shows a stopped
 * range, which series sit on the left or a right value axis, and how pixels map to times and
 * values. Live, mapping() puts the newest sample in the last pixel column, and historyChanged()
 * appends to the cached live columns and repaints through a single-shot timer. Stopped, the wheel,
 * drags, the zoom rectangle and keys change from_, to_ and values_. Each such step is first pushed
 * by rememberView() so Backspace can undo it, and is then bounded by clampView(). The axes are
 * cached in a mutable member and worked out again when visibility, the right-axis choice or the
 * history's series count changes.
 */
#include "chart/plot_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vestrix::chart {

namespace {

// The spans of "all kept": the least of them that holds it all, so
// that the view changes scale now and then, not with every sample.
std::int64_t EverythingSpan(std::int64_t kept) {
  // Doubles from 10000 until it holds the kept span, e.g. kept 25000 gives 10000, 20000, then
  // 40000; the 2^40 bound ends the loop for any span.
  std::int64_t span = 10000;
  while (span < kept && span < (std::int64_t{1} << 40)) span *= 2;
  return span;
}

}  // namespace

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A click gives it the keys (Home: the whole).
  setFocusPolicy(Qt::ClickFocus);
  // Single-shot, so scheduleRepaint() can see from isActive() that a repaint is already due and
  // not start another.
  repaintTimer_.setSingleShot(true);
  connect(&repaintTimer_, &QTimer::timeout, this, [this] { update(); });
}

void PlotView::setHistory(const history::SampleHistory* history, TimeBase base) {
  history_ = history;
  assignAxes();
  base_ = base;
  fixedCursor_.reset();  // it stood at a sample of the other history
  undo_.clear();
  // The cached live columns were built from the old history, so refreshLiveColumns() must rebuild
  // them.
  liveValid_ = false;
  update();
}

void PlotView::setSeriesColour(int series, QColor colour) { colours_[static_cast<std::size_t>(series)] = colour; }

void PlotView::setSeriesOnRightAxis(int series, bool right) {
  right_[static_cast<std::size_t>(series)] = right;
  assignAxes();
  update();
}

void PlotView::setSeriesAxisTitle(int series, const QString& title) {
  axisTitles_[static_cast<std::size_t>(series)] = title;
  update();
}

// Worked out when what is shown changes, not at each point drawn: the
// frame (and so every point's place) depends on it.
const PlotView::Axes& PlotView::axes() const {
  // seriesCount starts at -1, so the first call always assigns; without a history the count is
  // taken as kMaxSeries.
  if (axes_.seriesCount != std::min(history_ != nullptr ? history_->seriesCount() : kMaxSeries, kMaxSeries)) {
    assignAxes();
  }
  return axes_;
}

void PlotView::assignAxes() const {
  const int count = std::min(history_ != nullptr ? history_->seriesCount() : kMaxSeries, kMaxSeries);
  axes_ = {};
  axes_.seriesCount = count;
  // First pass: the first visible series not asked onto the right takes the left axis.
  for (int s = 0; s < count && axes_.left < 0; ++s) {
    const auto k = static_cast<std::size_t>(s);
    if (visible_[k] && !right_[k]) axes_.left = s;
  }
  // Fallback when every visible series asked for the right: the first visible takes the left. E.g.
  // series 1 and 2 visible, both on the right: 1 goes left, only 2 gets a right axis, rightCount
  // is 1.
  for (int s = 0; s < count && axes_.left < 0; ++s) {
    if (visible_[static_cast<std::size_t>(s)]) axes_.left = s;
  }
  for (int s = 0; s < count; ++s) {
    const auto k = static_cast<std::size_t>(s);
    // The left series is never also counted on the right, so it takes no right axis of its own.
    axes_.right[k] = visible_[k] && right_[k] && s != axes_.left;
    axes_.rightCount += axes_.right[k] ? 1 : 0;
  }
}

const QString& PlotView::leftTitle() const {
  const int left = axes().left;
  // A series of its own kind on the left has its own title; the force the page's.
  return left >= 0 && right_[static_cast<std::size_t>(left)] ? axisTitles_[static_cast<std::size_t>(left)]
                                                             : valueTitle_;
}

void PlotView::setSeriesVisible(int series, bool visible) {
  visible_[static_cast<std::size_t>(series)] = visible;
  assignAxes();
  update();
}

void PlotView::setDecimalSeparator(QChar separator) {
  separator_ = separator;
  update();
}

void PlotView::showLive(std::int64_t spanMs) {
  live_ = true;
  // A negative span is treated as 0, everything kept.
  liveSpanMs_ = std::max<std::int64_t>(spanMs, 0);
  zoomedValues_.reset();
  undo_.clear();  // the steps were of the view that stood still
  update();
}

void PlotView::showRange(std::int64_t from, std::int64_t to) {
  live_ = false;
  from_ = from;
  // A reversed or empty range is widened to the least span.
  to_ = std::max(to, from + kLeastSpanMs);
  clampView();
  update();
}

std::int64_t PlotView::widestSpan() const {
  const std::int64_t kept =
      history_ != nullptr && !history_->empty() ? history_->time(history_->size() - 1) - history_->time(0) : 0;
  // The kept span plus a tenth, at least 10000: 50000 kept gives 55000.
  return std::max<std::int64_t>(kept + kept / 10, 10000);
}

void PlotView::clampView() {
  const std::int64_t span = std::clamp(to_ - from_, kLeastSpanMs, widestSpan());
  if (history_ != nullptr && !history_->empty()) {
    // Some of the data stays in sight, however far a drag goes.
    from_ = std::clamp(from_, history_->time(0) - span + 1, history_->time(history_->size() - 1));
  }
  to_ = from_ + span;
}

void PlotView::resetValueZoom() {
  zoomedValues_.reset();
  update();
}

void PlotView::setFixedValueRange(std::optional<ValueRange> range) {
  fixedValues_ = range;
  zoomedValues_.reset();
  // Clearing the fixed range leaves values_ as it stands.
  if (range) values_ = *range;
  update();
}

void PlotView::setHighlight(std::optional<std::pair<std::int64_t, std::int64_t>> range) {
  // Returning when nothing changed avoids a repaint.
  if (range == highlight_) return;
  highlight_ = range;
  update();
}

void PlotView::setFixedCursor(std::optional<std::int64_t> time) {
  if (time == fixedCursor_) return;
  fixedCursor_ = time;
  update();
}

void PlotView::setGuides(PlotGuides guides) {
  if (guides == guides_) return;
  guides_ = std::move(guides);
  update();
}

void PlotView::setValueTitle(const QString& title) {
  if (title == valueTitle_) return;
  valueTitle_ = title;
  liveValid_ = false;  // the plot's width may change with it
  update();
}

void PlotView::setSeriesUnit(int series, const QString& unit) {
  units_[static_cast<std::size_t>(series)] = unit;
  update();
}

QRect PlotView::plotRect() const {
  // E.g. width 800, a title and one right axis: left 72, right margin 80, plot width 648; max(1,
  // ...) keeps later divisions by the width and height from dividing by zero.
  const int left = kLeftMargin + (leftTitle().isEmpty() ? 0 : kTitleWidth);
  const int rightMargin = kRightMargin + rightAxes() * kRightAxisWidth;
  return QRect(left, kTopMargin, std::max(1, width() - left - rightMargin),
               std::max(1, height() - kTopMargin - kBottomMargin));
}

std::int64_t PlotView::liveSpan() const {
  if (liveSpanMs_ > 0) return liveSpanMs_;
  // Live span 0 with an empty history gives the 10000 span.
  if (history_ == nullptr || history_->empty()) return EverythingSpan(0);
  return EverythingSpan(history_->time(history_->size() - 1) - history_->time(0));
}

ColumnMapping PlotView::mapping() const {
  ColumnMapping m;
  m.width = plotRect().width();
  if (live_) {
    m.span = liveSpan();
    const std::int64_t newest = history_ != nullptr && !history_->empty() ? history_->time(history_->size() - 1) : 0;
    // So the newest sample falls in the last column, first + width - 1: width 600 and newest in
    // column 1000 give first 401.
    m.first = m.columnOf(newest) - m.width + 1;
  } else {
    m.origin = from_;
    m.span = to_ - from_;
  }
  return m;
}

std::int64_t PlotView::viewFrom() const {
  const ColumnMapping m = mapping();
  return m.startOf(m.first);
}

std::int64_t PlotView::viewTo() const {
  const ColumnMapping m = mapping();
  // The start of the column after the last, so the view covers every column whole.
  return m.startOf(m.first + m.width);
}

std::uint32_t PlotView::visibleMask() const {
  std::uint32_t mask = 0;
  // Bit s is set for each visible series; a change of it makes refreshLiveColumns() rebuild.
  for (int s = 0; s < kMaxSeries; ++s) mask |= visible_[static_cast<std::size_t>(s)] ? 1u << s : 0u;
  return mask;
}

void PlotView::historyChanged() {
  if (!live_ || history_ == nullptr || history_->empty()) return;
  // Out of sight nothing is kept up to date: the columns are made anew
  // when the plot is shown.
  if (!isVisible() || !liveValid_) {
    liveValid_ = false;
    if (isVisible()) scheduleRepaint();
    return;
  }
  // Only a new pixel column, or a new extent of the last one, changes the
  // picture.
  if (liveColumns_.append(*history_) != LiveColumns::Change::None) scheduleRepaint();
}

void PlotView::refreshLiveColumns() {
  const ColumnMapping m = liveColumns_.mapping();
  const bool full = history_->size() == history_->capacity();
  // The cache fits only with the same span and width, and not once the history is at capacity with
  // its oldest kept sample later than the first column's start, because those columns then show
  // samples the history no longer holds.
  const bool fits = liveValid_ && m.span == liveSpan() && m.width == plotRect().width() &&
                    !(full && history_->time(0) > m.startOf(m.first));
  if (!fits || liveColumns_.mask() != visibleMask()) {
    liveColumns_.reset(*history_, liveSpan(), plotRect().width(), visibleMask());
    liveValid_ = true;
  }
}

void PlotView::scheduleRepaint() {
  if (repaintTimer_.isActive()) return;
  // Never more often than the screen shows a new picture.
  const double hz = screen() != nullptr ? screen()->refreshRate() : 60.0;
  // The refresh rate is clamped to 10..240 Hz: 60 Hz gives ceil(16.67) = 17 ms, and no screen is
  // taken as 60 Hz.
  repaintTimer_.start(static_cast<int>(std::ceil(1000.0 / std::clamp(hz, 10.0, 240.0))));
}

void PlotView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Columns are not kept up to date while hidden, so showing the plot forces a rebuild; a resize
  // does the same because the width changes.
  liveValid_ = false;
}

void PlotView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  liveValid_ = false;
}

double PlotView::xOfTime(std::int64_t time) const {
  const QRect plot = plotRect();
  const std::int64_t from = viewFrom();
  const std::int64_t to = viewTo();
  // The max keeps the division safe when from equals to.
  return plot.left() + static_cast<double>(time - from) * plot.width() / std::max<std::int64_t>(to - from, 1);
}

std::int64_t PlotView::timeAtX(double x) const {
  const QRect plot = plotRect();
  const std::int64_t from = viewFrom();
  const std::int64_t to = viewTo();
  // The inverse of xOfTime, rounded to the nearest whole time.
  return from + static_cast<std::int64_t>(std::llround((x - plot.left()) * (to - from) / plot.width()));
}

double PlotView::yOfValue(double value, const ValueRange& range) const {
  const QRect plot = plotRect();
  // height - 1 maps high onto plot.top(); the clamp keeps values far outside the range within
  // 10000 pixels of the plot for the painter.
  const double y = plot.bottom() - (value - range.low) / (range.high - range.low) * (plot.height() - 1);
  return std::clamp(y, plot.top() - 10000.0, plot.bottom() + 10000.0);
}

void PlotView::wheelEvent(QWheelEvent* event) {
  if (live_) {
    event->ignore();
    return;
  }
  // A wheel that only scrolls sideways still zooms.
  const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
  // One notch of 120 gives 0.8 (in), -120 gives 1.25 (out).
  const double factor = std::pow(0.8, delta / 120.0);
  rememberView();
  if (event->modifiers() & Qt::ShiftModifier) {
    // Values, around the value under the pointer.
    const QRect plot = plotRect();
    const double at =
        values_.low + (plot.bottom() - event->position().y()) / (plot.height() - 1) * (values_.high - values_.low);
    // Never narrower than the values' own precision, nor wider than any value.
    const double span = values_.high - values_.low;
    // At least 1e-9 of the value under the pointer (of 1 near zero), at most 1e15.
    const double wanted = std::clamp(span * factor, std::max(1.0, std::abs(at)) * 1e-9, 1e15);
    // A flat span keeps its range rather than dividing by zero.
    const double scale = span > 0 ? wanted / span : 1;
    // Both edges move by the same scale towards at, so the value under the pointer stays at its
    // pixel.
    zoomedValues_ = ValueRange{at - (at - values_.low) * scale, at + (values_.high - at) * scale};
    values_ = *zoomedValues_;
  } else {
    zoomTime(factor, event->position().x());
  }
  event->accept();
  update();
  emit viewChanged();
}

// Time, around the time at a point of the plot.
void PlotView::zoomTime(double factor, double x) {
  const std::int64_t at = timeAtX(x);
  const double span = std::max<double>((to_ - from_) * factor, kLeastSpanMs);
  const QRect plot = plotRect();
  // The pointer's share of the width keeps its time at the same x: share 0.25 and span 8000 put
  // from_ 2000 before at.
  const double share = (x - plot.left()) / plot.width();
  from_ = at - static_cast<std::int64_t>(std::llround(span * share));
  to_ = from_ + static_cast<std::int64_t>(std::llround(span));
  clampView();
}

void PlotView::rememberView() {
  // The oldest step is dropped so at most kUndoSteps are kept.
  if (undo_.size() == kUndoSteps) undo_.erase(undo_.begin());
  undo_.push_back({from_, to_, zoomedValues_});
}

bool PlotView::undoViewStep() {
  // A live view has no stopped steps to return to.
  if (live_ || undo_.empty()) return false;
  const ViewStep step = undo_.back();
  undo_.pop_back();
  from_ = step.from;
  to_ = step.to;
  zoomedValues_ = step.values;
  if (zoomedValues_) values_ = *zoomedValues_;
  clampView();
  update();
  emit viewChanged();
  return true;
}

QRect PlotView::zoomRectangle() const {
  if (!zoomFrom_ || !zoomTo_) return {};
  return QRect(*zoomFrom_, *zoomTo_).normalized().intersected(plotRect());
}

void PlotView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
    // The second cursor, at the sample nearest the click.
    if (history_ != nullptr && !history_->empty()) {
      // The cursor stands at the nearest kept sample, not at the clicked time.
      setFixedCursor(history_->time(history_->nearest(timeAtX(event->position().x()))));
    }
    return;
  }
  if (!live_ && event->button() == Qt::LeftButton) {
    rememberView();
    dragFrom_ = event->position().toPoint();
    // Panning works from the start point and its from_, so each move is relative to the press, not
    // cumulative.
    dragFromTime_ = from_;
  }
  if (!live_ && event->button() == Qt::RightButton) zoomFrom_ = event->position().toPoint();
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
  pointerX_ = event->position().toPoint().x();
  if (zoomFrom_) zoomTo_ = event->position().toPoint();
  if (dragFrom_ && !live_) {
    const std::int64_t span = to_ - from_;
    const double dx = event->position().x() - dragFrom_->x();
    // Dragging right shows earlier times: span 6000, plot width 600 and dx 100 move from_ back by
    // 1000.
    from_ = dragFromTime_ - static_cast<std::int64_t>(std::llround(dx * span / plotRect().width()));
    to_ = from_ + span;
    clampView();
    emit viewChanged();
  }
  update();
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
  dragFrom_.reset();
  if (!zoomFrom_ || event->button() != Qt::RightButton) return;
  zoomTo_ = event->position().toPoint();
  const QRect r = zoomRectangle();
  zoomFrom_.reset();
  zoomTo_.reset();
  update();
  // Under 4 pixels either way counts as a click; the view and its undo list stay as they were.
  if (live_ || r.width() < 4 || r.height() < 4) return;  // a click, not a rectangle
  rememberView();
  const QRect plot = plotRect();
  // The inverse of yOfValue for the current values_.
  const auto valueAt = [&](int y) {
    return values_.low + double(plot.bottom() - y) / (plot.height() - 1) * (values_.high - values_.low);
  };
  const std::int64_t from = timeAtX(r.left());
  // right() + 1 includes the rectangle's last pixel column; the span is at least the least span.
  const std::int64_t to = std::max(timeAtX(r.right() + 1), from + kLeastSpanMs);
  from_ = from;
  to_ = to;
  // The bottom edge gives the low value, the top the high.
  zoomedValues_ = ValueRange{valueAt(r.bottom()), valueAt(r.top())};
  values_ = *zoomedValues_;
  clampView();
  emit viewChanged();
}

void PlotView::mouseDoubleClickEvent(QMouseEvent*) { emit liveRequested(); }

void PlotView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && fixedCursor_) {
    setFixedCursor(std::nullopt);
    return;
  }
  if (live_) {
    QWidget::keyPressEvent(event);
    return;
  }
  const QRect plot = plotRect();
  // A pan step is a tenth of the span, at least 1.
  const std::int64_t step = std::max<std::int64_t>((to_ - from_) / 10, 1);
  switch (event->key()) {
    case Qt::Key_Backspace: undoViewStep(); return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      rememberView();
      zoomTime(0.8, plot.center().x());
      break;
    case Qt::Key_Minus:
      rememberView();
      zoomTime(1.25, plot.center().x());
      break;
    case Qt::Key_Left:
      rememberView();
      from_ -= step;
      to_ -= step;
      clampView();
      break;
    case Qt::Key_Right:
      rememberView();
      from_ += step;
      to_ += step;
      clampView();
      break;
    // Other keys go to QWidget so parents can handle them.
    default: QWidget::keyPressEvent(event); return;
  }
  update();
  emit viewChanged();
}

void PlotView::leaveEvent(QEvent*) {
  // Without a pointer position no readout is shown at the next paint.
  pointerX_.reset();
  update();
}

}  // namespace vestrix::chart
