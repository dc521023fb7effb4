/*
 * Reads a file whole, but only one that exists, is a regular file and holds at most maxBytes;
 * otherwise it reports missing or an error and leaves content empty.
 */
#include "files/small_file.h"

#include <QFile>
#include <QFileInfo>

namespace vestrix::files {

SmallFile ReadSmallFile(const QString& path, qint64 maxBytes) {
  SmallFile read;
  const QFileInfo info(path);
  if (!info.exists()) {
    read.missing = true;
    return read;
  }
  if (!info.isFile()) {
    read.error = QStringLiteral("not a regular file");
    return read;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    read.error = file.errorString();
    return read;
  }
  // A path that opens as sequential (a pipe or device) is refused too, before any read waits on
  // it.
  if (file.isSequential() || file.size() > maxBytes) {
    read.error = file.isSequential() ? QStringLiteral("not a regular file") : QStringLiteral("too large");
    return read;
  }
  // One byte beyond the limit tells a file that grew meanwhile.
  read.content = file.read(maxBytes + 1);
  if (read.content.size() > maxBytes) {
    read.content.clear();
    read.error = QStringLiteral("too large");
  } else if (file.error() != QFileDevice::NoError) {
    // A read error drops the partial bytes, so content is either whole or empty.
    read.content.clear();
    read.error = file.errorString();
  }
  return read;
}

}  // namespace vestrix::files
