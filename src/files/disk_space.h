#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace vestrix::files {

// The space of a disk as its user may use it, in bytes.
struct VolumeSpace {
  std::int64_t free = 0;  // what this user may still write (quotas and reserves counted)
  std::int64_t total = 0;
};

// The disk that holds path (a file, followed through symbolic links, or a
// folder), asked straight of the system: one call, no list of mounts read
// and no volume manager asked, so that a query once a second costs nothing
// worth measuring. Nothing when the system cannot say (no such path).
std::optional<VolumeSpace> QueryVolumeSpace(const QString& path);

}  // namespace vestrix::files
