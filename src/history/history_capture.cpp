/*
 * Finds the tests in a kept sample history by replaying its first series through a
 * ForceTestCapture, using the median sample interval as the poll period, then marks as undated
 * each test that starts inside an undated span.
 */
#include "history/history_capture.h"

#include <algorithm>

namespace vestrix::history {

std::int64_t TypicalInterval(const SampleHistory& h) {
  constexpr std::size_t kIntervals = 10000;
  std::vector<std::int64_t> intervals;
  for (std::size_t i = 1; i < h.size() && intervals.size() < kIntervals; ++i) {
    if (!h.gapBefore(i)) intervals.push_back(h.time(i) - h.time(i - 1));
  }
  if (intervals.empty()) return 0;
  const auto middle = intervals.begin() + static_cast<std::ptrdiff_t>(intervals.size() / 2);
  // nth_element puts the median at index size/2, which is the upper middle for an even count:
  // intervals 10, 20, 30, 40 give 30.
  std::nth_element(intervals.begin(), middle, intervals.end());
  return *middle;
}

capture::ForceTestCapture CaptureHistory(const SampleHistory& h, const capture::CaptureSettings& rules,
                                         const std::vector<std::pair<std::int64_t, std::int64_t>>& undatedSpans) {
  capture::ForceTestCapture capture(rules);
  capture.setPollPeriodMs(TypicalInterval(h));
  for (std::size_t i = 0; i < h.size(); ++i) {
    if (h.gapBefore(i)) capture.interrupt();  // a run of the file ended
    capture.feed(h.time(i), h.value(0, i));
  }
  // Closes a test still open at the last sample, the same way a run's end does.
  capture.interrupt();
  for (std::size_t i = 0; i < capture.tests().size(); ++i) {
    const capture::CapturedTest& t = capture.tests()[i];
    const bool undated = std::any_of(undatedSpans.begin(), undatedSpans.end(), [&](const auto& span) {
      return t.startMs >= span.first && t.startMs <= span.second;
    });
    if (undated) capture.markUndated(i);
  }
  return capture;
}

}  // namespace vestrix::history
