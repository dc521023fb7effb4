#include "files/disk_space.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace vestrix::files {

std::optional<VolumeSpace> QueryVolumeSpace(const QString& path) {
  // The system asks for a folder: a file's is its own folder's disk.
  const QFileInfo info(path);
  if (!info.exists()) return std::nullopt;
  const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
  std::wstring native = QDir::toNativeSeparators(folder).toStdWString();
  if (native.empty() || native.back() != L'\\') native += L'\\';  // as a share's root needs it
  ULARGE_INTEGER available{}, total{};
  if (!::GetDiskFreeSpaceExW(native.c_str(), &available, &total, nullptr)) return std::nullopt;
  return VolumeSpace{static_cast<std::int64_t>(available.QuadPart), static_cast<std::int64_t>(total.QuadPart)};
}

}  // namespace vestrix::files
