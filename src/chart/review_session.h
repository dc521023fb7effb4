#pragma once

#include "capture/force_test_capture.h"
#include "chart/chart_series.h"
#include "chart/charts_host.h"
#include "chart/plot_view.h"
#include "history/sample_history.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace vestrix::chart {

// A record file under review: its samples, the clock they were read by, its
// runs without the clock columns, and its tests as the live rules take them.
class ReviewSession {
 public:
  explicit ReviewSession(ChartsHost& host) : host_(host) {}

  // Reads a file with a progress dialog over `parent` that can cancel, and
  // says in the status bar how it went. True when the file is now under
  // review; otherwise what was under review before stays.
  bool load(const QString& path, QWidget* parent);
  // Back to the live view: nothing is under review.
  void end();

  bool active() const { return history_ != nullptr; }
  const history::SampleHistory* history() const { return history_.get(); }
  const TimeBase& base() const { return base_; }
  // The file under review ("" when none).
  const QString& path() const { return path_; }
  // Which of the file's series (the page's file series, in order) it holds.
  const SeriesPresence& present() const { return present_; }

  // The file's tests, captured over all its samples by these rules (none
  // when the capture is not armed).
  void captureTests(const capture::CaptureSettings& rules, bool armed);
  const capture::ForceTestCapture& tests() const { return tests_; }
  capture::ForceTestCapture& tests() { return tests_; }

 private:
  ChartsHost& host_;
  std::unique_ptr<history::SampleHistory> history_;
  TimeBase base_;
  QString path_;
  SeriesPresence present_ = AllPresent();
  std::vector<std::pair<std::int64_t, std::int64_t>> undated_;  // the file's runs without the clock
  capture::ForceTestCapture tests_;
};

}  // namespace vestrix::chart
