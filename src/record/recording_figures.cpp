/*
 * Computes the figures shown about a recording run: whether a disk is low on space, how long until
 * it fills, and readable sizes and durations. Each function depends only on its arguments, and
 * negative inputs stand for unknown, giving false, -1 or a clamped zero.
 */
#include "record/recording_figures.h"

#include <algorithm>
#include <array>

namespace vestrix::record {

bool LowOnSpace(const DiskSpace& disk) {
  if (disk.free < 0) return false;
  constexpr std::int64_t kGiB = std::int64_t{1} << 30;
  // The threshold is the larger of 1 GiB and 1 % of the total; a negative total counts as 0. On a
  // 500 GiB disk the threshold is 5 GiB.
  return disk.free < std::max(kGiB, std::max<std::int64_t>(disk.total, 0) / 100);
}

std::int64_t SecondsLeft(std::int64_t freeBytes, std::int64_t bytesWritten, std::int64_t elapsedMs) {
  if (freeBytes < 0 || bytesWritten <= 0 || elapsedMs < 1000) return -1;
  // free / (written / elapsed), in an order that neither overflows nor rounds to nothing.
  const long double seconds = static_cast<long double>(freeBytes) * elapsedMs / bytesWritten / 1000;
  // The cap keeps the cast to int64 in range.
  return static_cast<std::int64_t>(std::min<long double>(seconds, 9.0e15L));
}

QString ByteSize(std::int64_t bytes, QChar separator) {
  if (bytes < 1000) return QStringLiteral("%1 B").arg(std::max<std::int64_t>(bytes, 0));
  constexpr std::array<const char*, 5> kUnits = {"kB", "MB", "GB", "TB", "PB"};
  double value = static_cast<double>(bytes) / 1000;
  std::size_t unit = 0;
  // 999.95 would print as 1000.0: the next unit instead.
  while (value >= 999.95 && unit + 1 < kUnits.size()) {
    value /= 1000;
    ++unit;
  }
  return QStringLiteral("%1 %2").arg(QString::number(value, 'f', 1).replace(QLatin1Char('.'), separator),
                                     QLatin1String(kUnits[unit]));
}

QString Duration(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(seconds, 0);
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600)
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace vestrix::record
