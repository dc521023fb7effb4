#include "clock/iso_time.h"

#include <QDateTime>

namespace vestrix::clock {

QByteArray IsoText(std::int64_t wallMs, bool utc) {
  if (utc) return QDateTime::fromMSecsSinceEpoch(wallMs, Qt::UTC).toString(Qt::ISODateWithMs).toUtf8();
  // The PC's zone at that moment, as an offset: the same instant anywhere.
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(wallMs);
  return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs).toUtf8();
}

}  // namespace vestrix::clock
