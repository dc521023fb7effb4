#include "files/disk_space.h"

#include <QFile>

#include <cerrno>

#include <sys/statvfs.h>

namespace vestrix::files {

std::optional<VolumeSpace> QueryVolumeSpace(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  struct statvfs disk {};
  int result = 0;
  do {
    result = ::statvfs(native.constData(), &disk);
  } while (result != 0 && errno == EINTR);
  if (result != 0) return std::nullopt;
  // Blocks available to an unprivileged user: the root reserve is not ours.
  const auto block = static_cast<std::int64_t>(disk.f_frsize);
  return VolumeSpace{static_cast<std::int64_t>(disk.f_bavail) * block,
                     static_cast<std::int64_t>(disk.f_blocks) * block};
}

}  // namespace vestrix::files
