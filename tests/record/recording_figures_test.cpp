/*
 * Checks the figures shown while recording: when a disk counts as low on space, how many seconds
 * the free space lasts at a run's rate, and how byte sizes and durations read as text. Each check
 * runs a table of cases through one function and prints the inputs of any case that fails.
 */
#include "record/recording_figures.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace vestrix::record {
namespace {

constexpr std::int64_t kGiB = std::int64_t{1} << 30;

struct SpaceCase {
  DiskSpace disk;
  bool low;
};

// 1 GiB or 1 % of the disk, whichever is larger; unknown is never low.
TEST(RecordingFigures, LowOnSpace) {
  const SpaceCase cases[] = {
      {{-1, -1}, false},
      {{kGiB - 1, 50 * kGiB}, true},
      {{kGiB, 50 * kGiB}, false},
      {{5 * kGiB, 1000 * kGiB}, true},  // 1 % of 1000 GiB is 10 GiB
      {{10 * kGiB, 1000 * kGiB}, false},
      {{kGiB / 2, -1}, true},  // size unknown: the 1 GiB rule alone
      {{0, 0}, true},
  };
  // The streamed free and total values name which case failed.
  for (const SpaceCase& c : cases) EXPECT_EQ(LowOnSpace(c.disk), c.low) << c.disk.free << " of " << c.disk.total;
}

struct LeftCase {
  std::int64_t free, written, elapsedMs, seconds;
};

TEST(RecordingFigures, SecondsLeftAtTheRunsRate) {
  // Worked case: 100 bytes in 10000 ms is 10 B/s, so 1000 free bytes last 100 s; under 1000 ms
  // elapsed gives -1.
  const LeftCase cases[] = {
      {1000, 100, 10000, 100},                                                         // 10 B/s
      {1000, 0, 10000, -1},                                                            // nothing written yet
      {1000, 100, 999, -1},                                                            // too soon to tell
      {-1, 100, 10000, -1},                                                            // free space unknown
      {0, 100, 10000, 0},      {std::int64_t{1} << 62, 1, 1000000, 9000000000000000},  // bounded, no overflow
  };
  for (const LeftCase& c : cases) {
    EXPECT_EQ(SecondsLeft(c.free, c.written, c.elapsedMs), c.seconds) << c.free << " " << c.written;
  }
}

TEST(RecordingFigures, SizesAndDurationsAsPeopleReadThem) {
  // 999950 bytes rounds to 1000,0 kB at one decimal, so it is shown as 1,0 MB instead.
  const std::pair<std::int64_t, const char*> sizes[] = {
      {0, "0 B"},           {999, "999 B"},     {1000, "1,0 kB"},         {2345, "2,3 kB"},
      {999949, "999,9 kB"}, {999950, "1,0 MB"}, {40100000000, "40,1 GB"}, {std::int64_t{1} << 62, "4611,7 PB"},
  };
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(ByteSize(bytes, QLatin1Char(',')), text) << bytes;
  EXPECT_EQ(ByteSize(2345, QLatin1Char('.')), "2.3 kB");
  EXPECT_EQ(Duration(0), "0:00:00");
  EXPECT_EQ(Duration(245), "0:04:05");
  // Hours are not wrapped at 24, so 312 hours stay 312.
  EXPECT_EQ(Duration(312 * 3600 + 9), "312:00:09");
  EXPECT_EQ(Duration(-5), "0:00:00");
}

}  // namespace
}  // namespace vestrix::record
