#pragma once

#include "capture/captured_trace.h"
#include "capture/force_test_capture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vestrix::capture {

// A capture with each test's samples kept as the test ends (bounded, the
// oldest given up first), so that a report of a long batch still overlays
// its early tests: the Charts page's live capture and the command line's
// tests run it.
class CaptureRun {
 public:
  explicit CaptureRun(CaptureSettings settings = {}, std::size_t maxTraceSamples = TraceCollector::kMaxSamples)
      : capture_(settings), maxTraceSamples_(maxTraceSamples), traces_(maxTraceSamples) {}

  // One sample, with the counter's value where the traces keep it (the
  // test stand's travel); true when it ended a test.
  bool feed(std::int64_t timeMs, double value, std::optional<float> counter = std::nullopt) {
    const bool ended = capture_.feed(timeMs, value);
    traces_.feed(timeMs, value, capture_, ended, counter);
    return ended;
  }
  // The samples stopped: a test under way ends, interrupted (true when one did).
  bool interrupt() {
    if (!capture_.interrupt()) return false;
    traces_.testInterrupted(capture_);
    return true;
  }
  // New rules (ForceTestCapture::setSettings); true when they ended a test.
  bool setSettings(const CaptureSettings& settings) {
    if (!capture_.setSettings(settings)) return false;
    traces_.testInterrupted(capture_);
    return true;
  }
  void setPollPeriodMs(std::int64_t periodMs) { capture_.setPollPeriodMs(periodMs); }
  bool judgeOnResults(std::size_t index, bool passed) { return capture_.judgeOnResults(index, passed); }
  // No more samples: the traces still waiting for their time after the end
  // close with what they have.
  void finish() { traces_.finish(); }
  // A new batch: tests and traces forgotten, capture goes on.
  void clear() {
    capture_.clear();
    traces_ = TraceCollector(maxTraceSamples_);
  }

  // A batch taken before, kept through a restart: its tests, their rules
  // and their traces in place of those so far.
  void restore(std::vector<CapturedTest> tests, std::vector<CaptureSettings> ruleSets,
               std::vector<CapturedTrace> traces) {
    capture_.restore(std::move(tests), std::move(ruleSets));
    traces_ = TraceCollector(maxTraceSamples_);
    traces_.restore(std::move(traces));
  }

  const ForceTestCapture& capture() const { return capture_; }
  // The traces of the tests whose time after the end has passed, in order.
  const std::vector<CapturedTrace>& traces() const { return traces_.traces(); }

 private:
  ForceTestCapture capture_;
  std::size_t maxTraceSamples_;
  TraceCollector traces_;
};

}  // namespace vestrix::capture
