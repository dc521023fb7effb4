/*
 * Chooses tick positions and labels for value axes and time axes. For value axes, NiceStep picks
 * 1, 2 or 5 times a power of ten, NiceRange widens the ends to whole steps, and ValueTicks lists
 * each multiple with enough decimals for the step. Time axes work in milliseconds: TimeStep takes
 * the first fixed clock step that covers the span within maxTicks. TimeTicks walks whole steps of
 * local time, maps each back to an instant through the offset function, and labels it with
 * TimeLabel.
 */
#include "chart/axis_ticks.h"

#include "protocol/format_fixed.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>

namespace vestrix::chart {

namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

constexpr std::array<std::int64_t, 31> kTimeSteps = {1,
                                                     2,
                                                     5,
                                                     10,
                                                     20,
                                                     50,
                                                     100,
                                                     200,
                                                     500,
                                                     kSecond,
                                                     2 * kSecond,
                                                     5 * kSecond,
                                                     10 * kSecond,
                                                     15 * kSecond,
                                                     30 * kSecond,
                                                     kMinute,
                                                     2 * kMinute,
                                                     5 * kMinute,
                                                     10 * kMinute,
                                                     15 * kMinute,
                                                     30 * kMinute,
                                                     kHour,
                                                     2 * kHour,
                                                     3 * kHour,
                                                     6 * kHour,
                                                     12 * kHour,
                                                     kDay,
                                                     2 * kDay,
                                                     7 * kDay,
                                                     14 * kDay,
                                                     28 * kDay};

// Rounds toward minus infinity for a positive b: FloorDiv(-1, 1000) is -1, where -1 / 1000 is 0.
// This keeps local times before the epoch in the right day and step.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

QString Two(std::int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString TimeLabel(std::int64_t local, std::int64_t step, QChar separator, bool elapsed) {
  // An elapsed time is the count itself, so its hours can go past 24; otherwise it is the
  // milliseconds since local midnight.
  const std::int64_t ofDay = elapsed ? local : local - FloorDiv(local, kDay) * kDay;
  // A tick at midnight, or any tick when the steps are days or longer, is labelled with the date
  // instead of a time.
  if (!elapsed && (ofDay == 0 || step >= kDay)) {
    const QDate date = QDate(1970, 1, 1).addDays(FloorDiv(local, kDay));
    // Over weeks and months the year is part of the date.
    if (step >= 7 * kDay) return QStringLiteral("%1-%2-%3").arg(date.day()).arg(date.month()).arg(date.year());
    return QStringLiteral("%1-%2").arg(date.day()).arg(date.month());
  }
  const std::int64_t h = ofDay / kHour;
  const std::int64_t m = ofDay / kMinute % 60;
  QString label = QStringLiteral("%1:%2").arg(h).arg(Two(m));
  if (step >= kMinute) return label;
  label += QLatin1Char(':') + Two(ofDay / kSecond % 60);
  if (step >= kSecond) return label;
  // Steps of 100 to 999 ms show 1 decimal, 10 to 99 ms show 2, and shorter steps show 3. For
  // example, 50 ms into the second at a 10 ms step gives "050", which is cut to "05".
  const int decimals = step >= 100 ? 1 : step >= 10 ? 2 : 3;
  const QString fraction = QStringLiteral("%1").arg(ofDay % kSecond, 3, 10, QLatin1Char('0'));
  return label + separator + fraction.left(decimals);
}

}  // namespace

double NiceStep(double range, int maxTicks) {
  // A range that is not positive, is NaN or is infinite gets a step of 1.
  if (!(range > 0) || !std::isfinite(range)) return 1;
  const double rough = range / std::max(maxTicks, 1);
  // For example, a range of 37 over 5 ticks gives rough 7.4 and power 1; factors 1, 2 and 5 fall
  // short, so the step is 10. A range of 12 gives rough 2.4 and a step of 5.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    // The tolerance keeps a rough value of exactly 2 × power, carried a hair above by rounding,
    // from jumping to 5.
    if (factor * power >= rough * (1 - 1e-12)) return factor * power;
  }
  return 10 * power;
}

ValueRange NiceRange(double low, double high, int maxTicks) {
  if (!std::isfinite(low) || !std::isfinite(high) || low > high) return {0, 1};
  if (low == high) {
    // A single value gets room of a tenth of its size on each side, or 1 around zero. For example,
    // 50 becomes 45 to 55 before the ends are rounded to steps.
    const double room = low == 0 ? 1 : std::abs(low) * 0.1;
    low -= room;
    high += room;
  }
  const double step = NiceStep(high - low, maxTicks);
  // For example, 3 to 37 over 5 ticks has a step of 10 and becomes 0 to 40.
  return {std::floor(low / step) * step, std::ceil(high / step) * step};
}

std::vector<ValueTick> ValueTicks(double low, double high, int maxTicks, QChar separator) {
  std::vector<ValueTick> ticks;
  if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) return ticks;
  const double step = NiceStep(high - low, maxTicks);
  // For example, a step of 0.05 has a log of about -1.3, which gives 2 decimals, and a step of 10
  // gives 0. The 1e-9 keeps a step of 0.1, whose log may land just under -1, at 1 decimal.
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  // Each value is an integer k times the step, so rounding error does not build up tick by tick.
  // The tolerances keep an end that sits on a multiple within rounding.
  for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; k += 1) {
    const double value = k * step;
    ticks.push_back({value, protocol::FormatFixed(value, 15, decimals, separator)});
    if (ticks.size() > 1000) break;  // a range the steps cannot cover: never endless
  }
  return ticks;
}

std::int64_t TimeStep(std::int64_t span, int maxTicks) {
  for (const std::int64_t step : kTimeSteps) {
    // For example, a span of 90 s over 5 ticks passes 10 s (50 s) and 15 s (75 s), and takes 30 s
    // (150 s).
    if (span <= step * std::max(maxTicks, 1)) return step;
  }
  // Beyond four weeks a tick: whole multiples of four weeks.
  const std::int64_t month = kTimeSteps.back();
  // For example, 300 days over 5 ticks is 60 days a tick; 60 / 28 is 2, plus 1 gives 3, so the
  // step is 84 days.
  return (span / std::max(maxTicks, 1) / month + 1) * month;
}

std::vector<TimeTick> TimeTicks(std::int64_t from, std::int64_t to, int maxTicks,
                                const std::function<std::int64_t(std::int64_t)>& utcOffsetMs, QChar separator,
                                bool elapsed) {
  std::vector<TimeTick> ticks;
  // A span of zero still gets its step and a tick where the instant falls on one.
  if (to < from) return ticks;
  const std::int64_t step = TimeStep(to - from, maxTicks);
  const auto offset = [&](std::int64_t t) { return elapsed ? 0 : utcOffsetMs(t); };
  // Whole steps of the local clock, each at its own instant: across a change
  // of daylight saving the offset changes on the way. A local time the
  // change skips has no tick.
  const std::int64_t first = FloorDiv(from + offset(from) + step - 1, step) * step;
  const std::int64_t last = to + offset(to);
  for (std::int64_t local = first; local <= last; local += step) {
    const std::int64_t guess = local - offset(from);
    const std::int64_t at = local - offset(guess);
    // An instant is kept only when it maps back to the same local time and lies within from to to.
    // A local time the clock skips fails the round trip.
    if (at + offset(at) != local || at < from || at > to) continue;
    // When the clock goes back, a local time can map to an instant not after the last tick's;
    // skipping it keeps the ticks increasing.
    if (!ticks.empty() && at <= ticks.back().timeMs) continue;
    ticks.push_back({at, TimeLabel(local, step, separator, elapsed)});
    if (ticks.size() > 10000) break;  // never endless
  }
  return ticks;
}

std::int64_t LocalUtcOffsetMs(std::int64_t timeMs) {
  // offsetFromUtc is in seconds and is scaled here to milliseconds; it follows the system's time
  // zone at that instant.
  return std::int64_t{QDateTime::fromMSecsSinceEpoch(timeMs).offsetFromUtc()} * kSecond;
}

}  // namespace vestrix::chart
