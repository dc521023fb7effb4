/*
 * Checks TraceCollector, which follows ForceTestCapture sample by sample and keeps one trace for
 * each test. A trace runs from the test's kept-from time to its kept-to time, with times counted
 * from the test's start. Stream drives both with a 10 ms clock, and the capture always sees a
 * sample before the collector, which reads its state and whether that sample ended a test.
 * finish() emits a test whose time after is still open, and testInterrupted() emits one cut short.
 * A sample bound makes the oldest traces give up their samples.
 */
#include "capture/captured_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vestrix::capture {
namespace {

// A pull every second: rest, then up to 100 and back, 10 ms a sample.
struct Stream {
  ForceTestCapture capture;
  TraceCollector collector;
  std::int64_t now = 0;

  explicit Stream(CaptureSettings rules, std::size_t maxSamples = TraceCollector::kMaxSamples)
      : capture(rules), collector(maxSamples) {}
  // The collector must come after the capture, since it reads the capture's tests and the ended
  // flag for this same sample.
  void feed(double value) {
    const bool ended = capture.feed(now, value);
    collector.feed(now, value, capture, ended);
    now += 10;
  }
  // Sixty samples, 600 ms in all: 20 at rest, ten steps up to the peak, ten back down to 0, then
  // 20 at rest.
  void pull(double peak) {
    for (int i = 0; i < 20; ++i) feed(0);
    for (int i = 1; i <= 10; ++i) feed(peak * i / 10);
    for (int i = 9; i >= 0; --i) feed(peak * i / 10);
    for (int i = 0; i < 20; ++i) feed(0);
  }
};

TEST(TraceCollector, EachTestFromItsTimeBeforeToItsTimeAfterCountedFromItsStart) {
  CaptureSettings rules;
  // Fifty milliseconds before is five samples at 10 ms, hence a first time of -50.
  rules.preSeconds = 0.05;
  rules.postSeconds = 0.03;
  Stream s(rules);
  s.pull(100);
  s.pull(200);
  s.collector.finish();
  ASSERT_EQ(s.capture.tests().size(), 2u);
  ASSERT_EQ(s.collector.traces().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const CapturedTest& t = s.capture.tests()[i];
    const CapturedTrace& trace = s.collector.traces()[i];
    EXPECT_EQ(trace.number, t.number);
    ASSERT_FALSE(trace.timesMs.empty());
    // Aligned at the start: the sample that rose through the start level is at 0.
    EXPECT_EQ(trace.timesMs.front(), t.keptFromMs - t.startMs);
    EXPECT_EQ(trace.timesMs.front(), -50);
    EXPECT_EQ(trace.timesMs.back(), t.keptToMs - t.startMs);
    EXPECT_EQ(trace.timesMs.size(), trace.values.size());
    EXPECT_EQ(*std::max_element(trace.values.begin(), trace.values.end()), static_cast<float>(t.peak));
  }
}

// The counter's values, where they come, stay beside the force's, one a
// sample; without them a trace has none.
TEST(TraceCollector, KeepsTheCounterBesideTheForceWhereItComes) {
  for (const bool counted : {true, false}) {
    ForceTestCapture capture;
    TraceCollector collector;
    for (std::int64_t i = 0; i < 200; ++i) {
      // The force is 100 from sample 50 (500 ms) to sample 99, so the test starts where the
      // counter reads 1000 + 50.
      const double force = i >= 50 && i < 100 ? 100 : 0;
      const bool ended = capture.feed(i * 10, force);
      collector.feed(i * 10, force, capture, ended, counted ? std::optional<float>(1000 + i) : std::nullopt);
    }
    collector.finish();
    ASSERT_EQ(collector.traces().size(), 1u);
    const CapturedTrace& trace = collector.traces().front();
    if (!counted) {
      EXPECT_TRUE(trace.counts.empty());
      continue;
    }
    ASSERT_EQ(trace.counts.size(), trace.values.size());
    // At the test's start (time 0) the counter read 1050.
    for (std::size_t k = 0; k < trace.counts.size(); ++k) {
      // For example, the sample 50 ms before the start reads 1045.
      EXPECT_EQ(trace.counts[k], 1050 + trace.timesMs[k] / 10);
    }
  }
}

TEST(TraceCollector, ATestAtTheEndOfTheSamplesKeepsWhatCameAfterIt) {
  CaptureSettings rules;
  rules.postSeconds = 10;  // more than will come
  Stream s(rules);
  s.pull(100);
  EXPECT_TRUE(s.collector.traces().empty());  // its time after is still to come
  s.collector.finish();
  ASSERT_EQ(s.collector.traces().size(), 1u);
  // The last sample fed came at now - 10, since feed advances the clock after each sample.
  EXPECT_EQ(s.collector.traces()[0].timesMs.back(), s.now - 10 - s.capture.tests()[0].startMs);
}

TEST(TraceCollector, AnInterruptedTestKeepsItsSamplesSoFar) {
  Stream s(CaptureSettings{});
  for (int i = 0; i < 5; ++i) s.feed(0);
  for (int i = 0; i < 5; ++i) s.feed(50);
  ASSERT_TRUE(s.capture.interrupt());
  s.collector.testInterrupted(s.capture);
  ASSERT_EQ(s.collector.traces().size(), 1u);
  EXPECT_EQ(s.collector.traces()[0].values.back(), 50.0f);
  // Five rest samples fill 0 to 40 ms and the test starts at 50 ms, so its last sample at 90 ms
  // lies 40 ms after the start.
  EXPECT_EQ(s.collector.traces()[0].timesMs.back(), 40);
}

TEST(TraceCollector, HoldsNoMoreThanItsBoundTheOldestGivingUpTheirSamples) {
  CaptureSettings rules;
  rules.preSeconds = 0;
  rules.postSeconds = 0;
  // With no time before or after, each trace holds only its test's own samples, and a bound of 50
  // cannot hold all ten.
  Stream s(rules, 50);
  for (int i = 0; i < 10; ++i) s.pull(100);
  s.collector.finish();
  const std::vector<CapturedTrace>& traces = s.collector.traces();
  ASSERT_EQ(traces.size(), 10u);
  std::size_t held = 0;
  for (const CapturedTrace& t : traces) held += t.values.size();
  EXPECT_LE(held, 50u);
  EXPECT_TRUE(traces.front().values.empty());
  EXPECT_FALSE(traces.back().values.empty());
  // An emptied trace stays listed under its number.
  EXPECT_EQ(traces.front().number, 1);
}

}  // namespace
}  // namespace vestrix::capture
