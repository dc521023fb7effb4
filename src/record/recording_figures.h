#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

namespace vestrix::record {

// The space of the disk a record file is on; -1 where it is not known.
struct DiskSpace {
  std::int64_t free = -1;
  std::int64_t total = -1;
};

// A disk is low on space under 1 GiB free or under 1 % of it, whichever is
// larger. Unknown space is not low.
bool LowOnSpace(const DiskSpace& disk);

// Seconds until the free space is used up at the rate of the run so far:
// -1 while too little has been written to tell (under a second or nothing).
std::int64_t SecondsLeft(std::int64_t freeBytes, std::int64_t bytesWritten, std::int64_t elapsedMs);

// A size as people read it: "512 B", "2.3 kB", "40.1 GB" (powers of 1000),
// with the given decimal separator.
QString ByteSize(std::int64_t bytes, QChar separator);

// A duration as h:mm:ss ("0:04:05", "312:00:09").
QString Duration(std::int64_t seconds);

}  // namespace vestrix::record
