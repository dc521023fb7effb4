#pragma once

#include "capture/force_test_capture.h"
#include "history/sample_history.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace vestrix::history {

// The usual time between the samples of a history's runs (the median of
// the first ten thousand intervals within a run); 0 for fewer than two.
std::int64_t TypicalInterval(const SampleHistory& history);

// The tests in a kept history (a record file read back), taken as the live
// ones are: from the first series, a run's end interrupting a test under
// way, and the end of the samples too. Missed polls are counted against
// the usual time between its samples; a test that starts in an undated
// span (a run recorded without the PC's clock) has no date.
capture::ForceTestCapture CaptureHistory(const SampleHistory& history, const capture::CaptureSettings& rules,
                                         const std::vector<std::pair<std::int64_t, std::int64_t>>& undatedSpans);

}  // namespace vestrix::history
