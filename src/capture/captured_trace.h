#pragma once

#include "capture/force_test_capture.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace vestrix::capture {

// A test's kept samples (the times before and after it included), its
// times counted from the test's start, so that the tests of a batch lie
// over each other.
struct CapturedTrace {
  int number = 0;
  std::vector<std::int64_t> timesMs;  // from the start: negative before it
  std::vector<float> values;          // as measured (compression's below zero)
  std::vector<float> counts;          // the counter's, where it was kept: one a value

  bool operator==(const CapturedTrace&) const = default;
};

// The kept samples of the tests of a capture, cut out of the stream of
// samples as the capture finds the tests: fed every sample after the
// capture was, it keeps only what a test under way or still to come may
// need, and each test's trace once its time after the end has passed.
// The traces it holds are bounded: beyond kMaxSamples in all, the oldest
// traces lose their samples (their numbers stay).
class TraceCollector {
 public:
  static constexpr std::size_t kMaxSamples = 20'000'000;

  explicit TraceCollector(std::size_t maxSamples = kMaxSamples) : maxSamples_(maxSamples) {}

  // A sample, after capture.feed() took it (endedTest: it ended a test),
  // with the counter's value when the traces keep it.
  void feed(std::int64_t timeMs, double value, const ForceTestCapture& capture, bool endedTest,
            std::optional<float> counter = std::nullopt);
  // The capture interrupted a test (the samples stopped): what came after
  // its end is all it gets.
  void testInterrupted(const ForceTestCapture& capture);
  // No more samples: the traces waiting for their time after the end
  // close with what they have.
  void finish();

  const std::vector<CapturedTrace>& traces() const { return traces_; }
  // Traces taken before (a batch kept through a restart) ahead of those
  // to come, within the bound as ever.
  void restore(std::vector<CapturedTrace> traces);

 private:
  struct Sample {
    std::int64_t timeMs;
    float value;
    float counter;
  };
  struct Pending {
    CapturedTest test;
  };
  void close(const CapturedTest& test);
  void keepBound();
  void trim(std::int64_t latestMs, const ForceTestCapture& capture);

  std::size_t maxSamples_;
  bool counted_ = false;       // the samples came with the counter's values
  std::size_t held_ = 0;       // samples in the traces
  std::size_t firstHeld_ = 0;  // the oldest trace that still holds samples
  std::deque<Sample> recent_;
  std::vector<Pending> pending_;
  std::vector<CapturedTrace> traces_;
};

// A test's trace out of samples kept elsewhere: the samples of its kept
// time, read through a function that gives a sample's time and value by
// index over [0, count), in time order.
template <typename At>
CapturedTrace TraceOf(const CapturedTest& test, std::size_t first, std::size_t count, At at) {
  CapturedTrace trace;
  trace.number = test.number;
  for (std::size_t i = first; i < count; ++i) {
    const auto [time, value] = at(i);
    if (time > test.keptToMs) break;
    trace.timesMs.push_back(time - test.startMs);
    trace.values.push_back(static_cast<float>(value));
  }
  return trace;
}

}  // namespace vestrix::capture
