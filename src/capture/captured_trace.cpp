#include "capture/captured_trace.h"

#include <algorithm>
#include <cmath>

namespace vestrix::capture {

void TraceCollector::feed(std::int64_t timeMs, double value, const ForceTestCapture& capture, bool endedTest,
                          std::optional<float> counter) {
  counted_ = counted_ || counter.has_value();
  recent_.push_back({timeMs, static_cast<float>(value), counter.value_or(0.0f)});
  if (endedTest && !capture.tests().empty()) pending_.push_back({capture.tests().back()});
  // A test's trace is whole once a sample came after its kept time.
  while (!pending_.empty() && pending_.front().test.keptToMs < timeMs) {
    close(pending_.front().test);
    pending_.erase(pending_.begin());
  }
  trim(timeMs, capture);
}

void TraceCollector::testInterrupted(const ForceTestCapture& capture) {
  if (!capture.tests().empty()) pending_.push_back({capture.tests().back()});
  finish();
}

void TraceCollector::restore(std::vector<CapturedTrace> traces) {
  traces_ = std::move(traces);
  pending_.clear();
  held_ = 0;
  firstHeld_ = 0;
  for (const CapturedTrace& t : traces_) held_ += t.values.size();
  keepBound();
}

void TraceCollector::finish() {
  for (const Pending& p : pending_) close(p.test);
  pending_.clear();
}

void TraceCollector::close(const CapturedTest& test) {
  const auto first = std::lower_bound(recent_.begin(), recent_.end(), test.keptFromMs,
                                      [](const Sample& s, std::int64_t t) { return s.timeMs < t; });
  const std::size_t begin = static_cast<std::size_t>(first - recent_.begin());
  traces_.push_back(TraceOf(test, begin, recent_.size(), [this](std::size_t i) {
    return std::pair<std::int64_t, double>{recent_[i].timeMs, recent_[i].value};
  }));
  if (counted_) {
    CapturedTrace& trace = traces_.back();
    trace.counts.reserve(trace.values.size());
    for (std::size_t i = begin; i < begin + trace.values.size(); ++i) trace.counts.push_back(recent_[i].counter);
  }
  held_ += traces_.back().values.size();
  keepBound();
}

// Bounded: the oldest traces give up their samples first.
void TraceCollector::keepBound() {
  while (held_ > maxSamples_ && firstHeld_ + 1 < traces_.size()) {
    CapturedTrace& old = traces_[firstHeld_++];
    held_ -= old.values.size();
    old.timesMs = {};
    old.values = {};
    old.counts = {};
  }
}

// What may still be needed: the time before a test that starts with the
// next sample, the test under way and the tests waiting for their time
// after the end.
void TraceCollector::trim(std::int64_t latestMs, const ForceTestCapture& capture) {
  const double pre = capture.settings().preSeconds;
  std::int64_t keep = latestMs - static_cast<std::int64_t>(std::ceil(std::max(pre, 0.0) * 1000.0)) - 1;
  if (const std::optional<std::int64_t> open = capture.openKeptFrom()) keep = std::min(keep, *open);
  for (const Pending& p : pending_) keep = std::min(keep, p.test.keptFromMs);
  while (!recent_.empty() && recent_.front().timeMs < keep) recent_.pop_front();
}

}  // namespace vestrix::capture
