/*
 * Keeps a pointer to the caller's tests, a copy of what the figures show of each, the limits and a
 * histogram, and paints the histogram and run chart side by side. setBatch rebuilds the histogram
 * and repaints only when those shown values or the limits changed. paintEvent reads the tests
 * through the pointer at each paint.
 */
#include "capture/ui/statistics_view.h"

#include <QPainter>

namespace vestrix::capture {

StatisticsView::StatisticsView(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void StatisticsView::setBatch(const std::vector<capture::CapturedTest>* tests, std::optional<double> lower,
                              std::optional<double> upper) {
  std::vector<Shown> shown;
  if (tests) {
    shown.reserve(tests->size());
    for (const capture::CapturedTest& t : *tests) shown.push_back({t.number, t.peak, t.verdict, t.end});
  }
  // The pointer is stored before the early return, so a vector replaced by one with equal contents
  // is still the one read later.
  tests_ = tests;
  if (shown == shown_ && lower == lower_ && upper == upper_) return;
  shown_ = std::move(shown);
  lower_ = lower;
  upper_ = upper;
  // A null tests pointer gives the histogram of no peaks.
  histogram_ = capture::PeakHistogram(tests ? capture::CompletedPeaks(*tests) : std::vector<double>{}, lower, upper);
  update();
}

void StatisticsView::setTexts(const PeakFigureTexts& texts, QChar separator) {
  texts_ = texts;
  separator_ = separator;
  update();
}

void StatisticsView::paintEvent(QPaintEvent*) {
  ++repaints_;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  const QRect area = rect().adjusted(4, 2, -4, -2);
  // For example, an area 800 px wide gives half 400: the histogram is 394 px wide at the left, and
  // the run chart starts 406 px in and is 394 px wide, leaving 12 px between them.
  const int half = area.width() / 2;
  DrawPeakHistogram(painter, QRect(area.left(), area.top(), half - 6, area.height()), histogram_, lower_, upper_,
                    texts_, separator_);
  // An empty batch stands in when no tests are set, so the run chart draws only its axes.
  static const std::vector<capture::CapturedTest> kNone;
  DrawPeakRunChart(painter, QRect(area.left() + half + 6, area.top(), area.width() - half - 6, area.height()),
                   tests_ ? *tests_ : kNone, lower_, upper_, texts_, separator_);
}

}  // namespace vestrix::capture
