#include "capture/force_test_capture.h"

#include <algorithm>
#include <cmath>

namespace vestrix::capture {

namespace {

std::int64_t Milliseconds(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1000)); }

// Compression is captured as the pull it mirrors: its values and levels
// turned over, its results turned back.
double Sign(const CaptureSettings& s) { return s.direction == Direction::Compression ? -1.0 : 1.0; }

}  // namespace

// The samples are the instrument's floats: 650.30 is 650.2999877929688 as
// a double, below a typed limit of 650.3. Both at float precision, a peak
// that reads as the limit is the limit.
Verdict Judge(double peak, const CaptureSettings& s) {
  if (!s.lowerLimit && !s.upperLimit) return Verdict::None;
  const auto measured = [](double v) { return static_cast<float>(v); };
  const float p = measured(peak);
  const bool within =
      (!s.lowerLimit || p >= measured(*s.lowerLimit)) && (!s.upperLimit || p <= measured(*s.upperLimit));
  return within ? Verdict::Pass : Verdict::Fail;
}

void Batch::add(const CapturedTest& t) {
  ++tests;
  if (t.verdict == Verdict::Pass) ++passed;
  if (t.verdict == Verdict::Fail) ++failed;
  if (t.end == EndReason::Interrupted) {
    ++interrupted;
  } else {
    peaks.add(t.peak);
    longestMs = std::max(longestMs, t.endMs - t.startMs);
  }
}

bool ForceTestCapture::setSettings(const CaptureSettings& settings) {
  if (settings == settings_) return false;
  const bool turned = settings.direction != settings_.direction;
  settings_ = settings;
  // Armed by the old levels is not armed by the new ones.
  armed_ = false;
  if (!turned || !open_) return false;
  close(lastMs_, EndReason::Interrupted, 0);
  return true;
}

void ForceTestCapture::countMissed(std::int64_t timeMs) {
  if (pollPeriodMs_ > 0 && timeMs > open_->lastMs) {
    const std::int64_t polls = (timeMs - open_->lastMs + pollPeriodMs_ / 2) / pollPeriodMs_;
    if (polls > 1) open_->test.missed += static_cast<std::uint64_t>(polls - 1);
  }
  open_->lastMs = timeMs;
}

bool ForceTestCapture::feed(std::int64_t timeMs, double value) {
  if (!since_) since_ = timeMs;
  lastMs_ = timeMs;
  const double k = Sign(settings_);
  const double rest = std::min(k * settings_.startLevel, k * settings_.endLevel);
  if (open_) {
    if (!step(timeMs, value)) return false;
    // The sample that ended a test may already re-arm capture, never start
    // the next test itself.
    armed_ = k * value < rest;
    return true;
  }
  if (!std::isfinite(value)) return false;
  if (k * value < rest) {
    armed_ = true;
  } else if (armed_ && k * value >= k * settings_.startLevel) {
    armed_ = false;
    testSettings_ = settings_;
    open_ = Open{};
    CapturedTest& t = open_->test;
    t.startMs = t.peakMs = timeMs;
    t.keptFromMs = std::max(*since_, timeMs - Milliseconds(testSettings_.preSeconds));
    open_->values.add(k * value);
    open_->lastMs = timeMs;
  }
  return false;
}

// A sample of a test under way; true when it ended the test. A break is
// told before the end level: a value that snaps from the peak to rest is a
// break.
bool ForceTestCapture::step(std::int64_t timeMs, double measured) {
  CapturedTest& t = open_->test;
  const CaptureSettings& s = testSettings_;
  countMissed(timeMs);
  if (!std::isfinite(measured)) {
    ++t.skipped;
    return false;
  }
  const double k = Sign(s);
  const double value = k * measured;
  // What ends the test is not part of it.
  const double peak = open_->values.greatest();
  if (s.breakPercent > 0 && peak > 0 && value <= peak * (1 - s.breakPercent / 100)) {
    close(timeMs, EndReason::Break, (peak - value) / peak * 100);
    return true;
  }
  if (value < k * s.endLevel) {
    close(timeMs, EndReason::EndLevel, 0);
    return true;
  }
  if (s.longestSeconds > 0 && timeMs - t.startMs >= Milliseconds(s.longestSeconds)) {
    close(timeMs, EndReason::Longest, 0);
    return true;
  }
  if (value > peak) t.peakMs = timeMs;
  open_->values.add(value);
  return false;
}

bool ForceTestCapture::interrupt() {
  armed_ = false;
  since_.reset();
  if (!open_) return false;
  close(lastMs_, EndReason::Interrupted, 0);
  return true;
}

void ForceTestCapture::close(std::int64_t endMs, EndReason reason, double breakDrop) {
  CapturedTest t = open_->test;
  const RunningStats& v = open_->values;
  t.number = batch_.tests + 1;
  t.endMs = endMs;
  t.keptToMs = endMs + Milliseconds(testSettings_.postSeconds);
  const double k = Sign(testSettings_);
  t.peak = k * v.greatest();
  t.lowest = k * v.least();
  t.mean = k * v.mean();
  t.deviation = v.deviation();
  t.samples = v.count();
  t.end = reason;
  t.breakDropPercent = breakDrop;
  // A test cut off is not judged: its peak may be still to come.
  t.verdict = reason == EndReason::Interrupted ? Verdict::None : Judge(t.peak, testSettings_);
  const auto known = std::find(ruleSets_.begin(), ruleSets_.end(), testSettings_);
  t.ruleSet = static_cast<int>(known - ruleSets_.begin());
  if (known == ruleSets_.end()) ruleSets_.push_back(testSettings_);
  open_.reset();
  batch_.add(t);
  tests_.push_back(t);
}

void ForceTestCapture::clear() {
  tests_.clear();
  ruleSets_.clear();
  batch_ = {};
}

bool ForceTestCapture::judgeOnResults(std::size_t index, bool passed) {
  CapturedTest& t = tests_.at(index);
  const Verdict verdict = !passed ? Verdict::Fail : t.verdict == Verdict::None ? Verdict::Pass : t.verdict;
  if (t.end == EndReason::Interrupted || verdict == t.verdict) return false;
  t.verdict = verdict;
  batch_ = Batch{};
  for (const CapturedTest& t : tests_) batch_.add(t);
  return true;
}

void ForceTestCapture::restore(std::vector<CapturedTest> tests, std::vector<CaptureSettings> ruleSets) {
  clear();
  ruleSets_ = std::move(ruleSets);
  for (CapturedTest& t : tests) {
    if (t.ruleSet < 0 || t.ruleSet >= static_cast<int>(ruleSets_.size())) continue;
    batch_.add(t);
    tests_.push_back(std::move(t));
  }
}

}  // namespace vestrix::capture
