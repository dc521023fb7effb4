#pragma once

#include "capture/force_test_capture.h"
#include "capture/peak_histogram.h"
#include "capture/ui/peak_figures.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace vestrix::capture {

// The batch's figures as a page view: the histogram of the peaks on the
// left, their run chart on the right.
class StatisticsView : public QWidget {
  Q_OBJECT

 public:
  explicit StatisticsView(QWidget* parent = nullptr);

  // The tests (kept by the caller while shown) and the limits they are
  // judged by; a repaint only when something changed.
  void setBatch(const std::vector<capture::CapturedTest>* tests, std::optional<double> lower,
                std::optional<double> upper);
  void setTexts(const PeakFigureTexts& texts, QChar separator);
  const capture::Histogram& histogram() const { return histogram_; }
  int repaints() const { return repaints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const std::vector<capture::CapturedTest>* tests_ = nullptr;
  // What the figures show of each test: a repaint only when it changed.
  struct Shown {
    int number;
    double peak;
    capture::Verdict verdict;
    capture::EndReason end;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> shown_;
  std::optional<double> lower_;
  std::optional<double> upper_;
  capture::Histogram histogram_;
  PeakFigureTexts texts_;
  QChar separator_ = QLatin1Char('.');
  int repaints_ = 0;
};

}  // namespace vestrix::capture
