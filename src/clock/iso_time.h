#pragma once

#include <QByteArray>

#include <cstdint>

namespace vestrix::clock {

// A moment of the PC's clock in ISO 8601 with the zone's offset then
// ("2026-12-10T09:00:02.015+01:00"), or in UTC ("2026-12-10T08:00:02.015Z").
QByteArray IsoText(std::int64_t wallMs, bool utc = false);

}  // namespace vestrix::clock
