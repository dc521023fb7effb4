/*
 * Stores samples in column vectors that grow up to the capacity and are then reused as a ring.
 * head_ marks the oldest slot, and slot() and indexOfSlot() convert between age index and storage
 * slot. Each append writes one slot, then summarise folds it into its 64-slot block's min, max and
 * flag word. Times are kept as offsets from the first sample, so clear resets started_ and the
 * next append picks a new epoch.
 */
#include "history/sample_history.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vestrix::history {

namespace {

// A block's flag word has two bits per series: series k uses bit 2k for finite and bit 2k+1 for
// broken, so five series use ten bits.
constexpr std::uint16_t FiniteBit(int series) { return static_cast<std::uint16_t>(1u << (2 * series)); }
constexpr std::uint16_t BrokenBit(int series) { return static_cast<std::uint16_t>(2u << (2 * series)); }

}  // namespace

SampleHistory::SampleHistory(int seriesCount, std::size_t capacity)
    : seriesCount_(std::clamp(seriesCount, 1, kMaxSeries)), capacity_(std::max<std::size_t>(capacity, 1)) {
  // Grown as samples come, up to the capacity: a history that is never fed
  // costs nothing.
}

void SampleHistory::clear() {
  head_ = 0;
  size_ = 0;
  started_ = false;
  timeLow_.clear();
  timeHigh_.clear();
  for (int s = 0; s < kMaxSeries; ++s) {
    values_[s].clear();
    blockMin_[s].clear();
    blockMax_[s].clear();
  }
  blockFlags_.clear();
}

void SampleHistory::append(std::int64_t timeMs, const float* values, bool gapBefore) {
  if (!started_) {
    started_ = true;
    epoch_ = timeMs;
    latest_ = timeMs;
  }
  // Clamping to latest_ keeps stored times non-decreasing, which lowerBound's binary search relies
  // on: 5000 followed by 4000 stores 5000 twice.
  latest_ = std::max(latest_, timeMs);
  const auto relative = static_cast<std::uint64_t>(std::min(latest_ - epoch_, kMaxRelativeTime));
  std::size_t s;
  // While filling, every column grows by one, and a block entry is added at slots 0, 64, 128 and
  // so on. Once full, the slot at head_ is overwritten: with capacity 3, the fourth sample goes to
  // slot 0 and head_ becomes 1.
  if (size_ < capacity_) {
    s = size_++;
    timeLow_.push_back(0);
    timeHigh_.push_back(0);
    for (int k = 0; k < seriesCount_; ++k) values_[k].push_back(0);
    if (s % kBlock == 0) {
      for (int k = 0; k < seriesCount_; ++k) {
        blockMin_[k].push_back(0);
        blockMax_[k].push_back(0);
      }
      blockFlags_.push_back(0);
    }
  } else {
    s = head_;  // the oldest goes
    head_ = head_ + 1 == capacity_ ? 0 : head_ + 1;
  }
  timeLow_[s] = static_cast<std::uint32_t>(relative);
  // Bits 32 to 38 of the offset go in the low seven bits, and the gap flag goes in the top bit.
  timeHigh_[s] = static_cast<std::uint8_t>((relative >> 32) & 0x7F) | (gapBefore ? kGapBit : 0);
  for (int k = 0; k < seriesCount_; ++k) values_[k][s] = values[k];
  summarise(s);
}

void SampleHistory::summarise(std::size_t s) {
  const std::size_t block = s / kBlock;
  std::uint16_t& flags = blockFlags_[block];
  if (s % kBlock == 0) flags = 0;  // the block begins anew with this slot
  const bool gap = (timeHigh_[s] & kGapBit) != 0;
  for (int k = 0; k < seriesCount_; ++k) {
    const float v = values_[k][s];
    float& lo = blockMin_[k][block];
    float& hi = blockMax_[k][block];
    // Writing a block's first slot resets its min and max. After the ring wraps, the block
    // therefore summarises only the slots rewritten since, which blockAt accounts for.
    if (s % kBlock == 0) {
      lo = std::numeric_limits<float>::infinity();
      hi = -std::numeric_limits<float>::infinity();
    }
    // Non-finite values stay out of min and max but mark the series broken; a gap marks every
    // series broken.
    if (std::isfinite(v)) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      flags |= FiniteBit(k);
    }
    if (gap || !std::isfinite(v)) flags |= BrokenBit(k);
  }
}

std::int64_t SampleHistory::time(std::size_t index) const {
  const std::size_t s = slot(index);
  return epoch_ + static_cast<std::int64_t>((std::uint64_t{timeHigh_[s] & 0x7Fu} << 32) | timeLow_[s]);
}

bool SampleHistory::breaks(int series, std::size_t index) const {
  return gapBefore(index) || !std::isfinite(value(series, index));
}

std::size_t SampleHistory::lowerBound(std::int64_t timeMs) const {
  std::size_t low = 0;
  std::size_t high = size_;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (time(middle) < timeMs) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

std::size_t SampleHistory::nearest(std::int64_t timeMs) const {
  const std::size_t after = lowerBound(timeMs);
  if (after == size_) return size_ - 1;
  // Ties go to the earlier sample: times 100 and 200 queried at 150 give index 0.
  if (after > 0 && timeMs - time(after - 1) <= time(after) - timeMs) return after - 1;
  return after;
}

SampleHistory::BlockSpan SampleHistory::blockAt(std::size_t index) const {
  const std::size_t s = slot(index);
  const std::size_t blockStart = s - s % kBlock;
  const std::size_t blockEnd = std::min(blockStart + kBlock, capacity_);
  // The block last written to holds, after the newest sample, the oldest
  // ones from before the ring came round: its summary covers only the new.
  const std::size_t newest = slot(size_ - 1);
  // Take capacity 100 after 130 appends: the newest slot is 29 and head_ is 30. Slot 10 (index 80)
  // gives [70, 100), summarised. Slot 40 (index 10) gives [0, 34), covering the stale slots 30 to
  // 63, not summarised.
  if (newest / kBlock == s / kBlock && size_ == capacity_ && blockEnd != newest + 1) {
    if (s <= newest) return {indexOfSlot(blockStart), index + (newest - s) + 1, true};
    return {index - (s - newest - 1), indexOfSlot(blockEnd - 1) + 1, false};
  }
  const std::size_t begin = indexOfSlot(blockStart);
  return {begin, std::min(begin + (blockEnd - blockStart), size_), true};
}

SampleHistory::BlockSummary SampleHistory::summary(int series, std::size_t index) const {
  const std::size_t block = slot(index) / kBlock;
  const std::uint16_t flags = blockFlags_[block];
  return {blockMin_[series][block], blockMax_[series][block], (flags & FiniteBit(series)) != 0,
          (flags & BrokenBit(series)) != 0};
}

double SampleHistory::bytesPerSample() const {
  // With five series this is 4 + 1 + 20 = 25 bytes a sample, plus a (40 + 2) / 64 share of a
  // block, about 25.66 in all.
  const double sample = sizeof(std::uint32_t) + sizeof(std::uint8_t) + seriesCount_ * sizeof(float);
  const double block = 2.0 * seriesCount_ * sizeof(float) + sizeof(std::uint16_t);
  return sample + block / kBlock;
}

}  // namespace vestrix::history
