#pragma once

#include <QByteArray>
#include <QString>

namespace vestrix::files {

struct SmallFile {
  QByteArray content;
  bool missing = false;  // nothing of that name
  QString error;         // why it was not read ("" when it was, or is missing)
};

// Reads a file whole when it is a regular one of at most maxBytes (through
// a symbolic link). A FIFO, a device or a folder is refused before it is
// opened, so nothing waits on one.
SmallFile ReadSmallFile(const QString& path, qint64 maxBytes);

}  // namespace vestrix::files
