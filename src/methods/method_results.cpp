/*
 * Writes a method's result choices and limits to JSON and reads them back. The enum fields go
 * through small name tables with NameOf and ValueOf. Numbers go through ReadNumber, which leaves
 * the current value in place when its key is missing. Limits are written only for figure columns
 * that have a bound, keyed by figures::kFigureKeys. ReadResults starts from defaults, fills in
 * what the object holds, and ends with ResultsProblem, the check every method must pass.
 */
#include "methods/method_results.h"

#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace vestrix::methods {

namespace {

using figures::FiguresChoice;
using figures::ResultLimits;

constexpr std::array<std::pair<figures::WorkTo, const char*>, 2> kWorkTo = {
    {{figures::WorkTo::Peak, "peak"}, {figures::WorkTo::End, "end"}}};
constexpr std::array<std::pair<figures::WindowBy, const char*>, 3> kWindowBy = {
    {{figures::WindowBy::PeakShare, "peakShare"},
     {figures::WindowBy::Force, "force"},
     {figures::WindowBy::Displacement, "displacement"}}};

QJsonValue Optional(const std::optional<double>& v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }

// A value missing from the table falls back to the first entry's name, so writing always produces
// a word that ValueOf can read back.
template <typename E, std::size_t N>
const char* NameOf(const std::array<std::pair<E, const char*>, N>& names, E e) {
  for (const auto& [value, name] : names) {
    if (value == e) return name;
  }
  return names[0].second;
}

// Each word is compared as a JSON string value, so a value that is not a string matches nothing
// and gives nullopt.
template <typename E, std::size_t N>
std::optional<E> ValueOf(const std::array<std::pair<E, const char*>, N>& names, const QJsonValue& v) {
  for (const auto& [value, name] : names) {
    if (v == QJsonValue(QLatin1String(name))) return value;
  }
  return std::nullopt;
}

// A number of the object: undefined keeps *out; null clears it when it may
// be none. Why not, or "".
QString ReadNumber(const QJsonObject& o, const char* key, std::optional<double>* out, bool mayBeNone) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined()) return {};
  // Null clears the value only where it may be none; for a required number it falls through and
  // fails as not a number.
  if (v.isNull() && mayBeNone) {
    out->reset();
    return {};
  }
  if (!v.isDouble() || !std::isfinite(v.toDouble())) {
    return QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key));
  }
  *out = v.toDouble();
  return {};
}

QString ReadLimits(const QJsonValue& value, ResultLimits* limits) {
  if (value.isUndefined()) return {};
  if (!value.isObject()) return QStringLiteral("\"limits\" is not an object");
  const QJsonObject o = value.toObject();
  // Every key must name a figure column. Columns absent from the object keep the limits they had,
  // which ReadResults has already cleared.
  for (auto it = o.begin(); it != o.end(); ++it) {
    std::optional<std::size_t> column;
    // The whole key list is scanned; if the key matches an entry, column holds that entry's index.
    for (std::size_t c = 0; c < figures::kFigureKeys.size(); ++c) {
      if (it.key() == QLatin1String(figures::kFigureKeys[c])) column = c;
    }
    if (!column) return QStringLiteral("\"limits\" has \"%1\", which is no result").arg(it.key().left(80));
    if (!it.value().isObject()) return QStringLiteral("the limits of \"%1\" are not an object").arg(it.key());
    const QJsonObject pair = it.value().toObject();
    figures::ResultLimit& l = (*limits)[*column];
    // Within a column, a missing bound stays unset and null clears it.
    for (const auto& [key, out] : {std::pair{"lower", &l.lower}, std::pair{"upper", &l.upper}}) {
      const QString error = ReadNumber(pair, key, out, true);
      if (!error.isEmpty()) return QStringLiteral("the limits of \"%1\": ").arg(it.key()) + error;
    }
  }
  return {};
}

}  // namespace

// The limits object is always written, even when empty. Only columns with at least one bound go
// into it, and an absent column reads back as unlimited.
QJsonObject ResultsObject(const FiguresChoice& c, const ResultLimits& limits) {
  QJsonObject o;
  o.insert(QStringLiteral("rateFromPercent"), c.rateFromPercent);
  o.insert(QStringLiteral("rateToPercent"), c.rateToPercent);
  o.insert(QStringLiteral("workTo"), QLatin1String(NameOf(kWorkTo, c.workTo)));
  o.insert(QStringLiteral("stiffnessBy"), QLatin1String(NameOf(kWindowBy, c.stiffnessBy)));
  o.insert(QStringLiteral("stiffnessFrom"), c.stiffnessFrom);
  o.insert(QStringLiteral("stiffnessTo"), c.stiffnessTo);
  o.insert(QStringLiteral("forceAtSeconds"), Optional(c.forceAtSeconds));
  o.insert(QStringLiteral("forceAtMm"), Optional(c.forceAtMm));
  o.insert(QStringLiteral("mmAtForce"), Optional(c.mmAtForce));
  QJsonObject judged;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    if (!limits[i].lower && !limits[i].upper) continue;
    judged.insert(QLatin1String(figures::kFigureKeys[i]),
                  QJsonObject{{QStringLiteral("lower"), Optional(limits[i].lower)},
                              {QStringLiteral("upper"), Optional(limits[i].upper)}});
  }
  o.insert(QStringLiteral("limits"), judged);
  return o;
}

QString ReadResults(const QJsonValue& value, FiguresChoice* choice, ResultLimits* limits) {
  *choice = FiguresChoice{};
  *limits = ResultLimits{};
  if (value.isUndefined()) return {};
  if (!value.isObject()) return QStringLiteral("\"results\" is not an object");
  const QJsonObject o = value.toObject();
  const std::array<std::pair<const char*, double*>, 4> shares = {{{"rateFromPercent", &choice->rateFromPercent},
                                                                  {"rateToPercent", &choice->rateToPercent},
                                                                  {"stiffnessFrom", &choice->stiffnessFrom},
                                                                  {"stiffnessTo", &choice->stiffnessTo}}};
  // The four window numbers are plain doubles. Each is copied into an optional that already holds
  // its current value, and mayBeNone is false, so the dereference below always finds a value.
  for (const auto& [key, out] : shares) {
    std::optional<double> v = *out;
    const QString error = ReadNumber(o, key, &v, false);
    if (!error.isEmpty()) return error;
    *out = *v;
  }
  // The three reading points may be none: null clears a point, and a missing key leaves it unset
  // after the reset above.
  for (const auto& [key, out] :
       {std::pair{"forceAtSeconds", &choice->forceAtSeconds}, std::pair{"forceAtMm", &choice->forceAtMm},
        std::pair{"mmAtForce", &choice->mmAtForce}}) {
    const QString error = ReadNumber(o, key, out, true);
    if (!error.isEmpty()) return error;
  }
  const QJsonValue workTo = o.value(QStringLiteral("workTo"));
  if (!workTo.isUndefined()) {
    const std::optional<figures::WorkTo> w = ValueOf(kWorkTo, workTo);
    if (!w) return QStringLiteral("\"workTo\" is \"peak\" or \"end\"");
    choice->workTo = *w;
  }
  const QJsonValue by = o.value(QStringLiteral("stiffnessBy"));
  if (!by.isUndefined()) {
    const std::optional<figures::WindowBy> b = ValueOf(kWindowBy, by);
    if (!b) return QStringLiteral("\"stiffnessBy\" is \"peakShare\", \"force\" or \"displacement\"");
    choice->stiffnessBy = *b;
  }
  const QString error = ReadLimits(o.value(QStringLiteral("limits")), limits);
  // A limits error is returned as it stands; otherwise the whole choice is checked, so a file
  // cannot hold a combination the program would not keep.
  return error.isEmpty() ? ResultsProblem(*choice, *limits) : error;
}

QString ResultsProblem(const FiguresChoice& c, const ResultLimits& limits) {
  const auto share = [](double v) { return v >= 0 && v <= 100; };
  // Example: shares 10 and 90 pass, while 90 and 10 or 50 and 50 fail, because the first must be
  // strictly below the second. A NaN fails share because it fails both comparisons.
  if (!share(c.rateFromPercent) || !share(c.rateToPercent) || !(c.rateFromPercent < c.rateToPercent)) {
    return QStringLiteral("the loading rate's shares of the peak are 0 to 100, the first below the second");
  }
  const bool byShare = c.stiffnessBy == figures::WindowBy::PeakShare;
  // The stiffness bounds must be finite and increasing for every window kind. Only a peak-share
  // window is held to 0 to 100; a force or displacement window may be any finite increasing pair,
  // such as 200 to 500.
  if (!std::isfinite(c.stiffnessFrom) || !std::isfinite(c.stiffnessTo) || !(c.stiffnessFrom < c.stiffnessTo) ||
      (byShare && (!share(c.stiffnessFrom) || !share(c.stiffnessTo)))) {
    return QStringLiteral("the stiffness's window starts below its end (shares of the peak 0 to 100)");
  }
  for (const std::optional<double>& v : {c.forceAtSeconds, c.forceAtMm, c.mmAtForce}) {
    if (v && !std::isfinite(*v)) return QStringLiteral("a point a result is read at is not a finite number");
  }
  // Only the time point must not be negative; the force and displacement points may be negative.
  if (c.forceAtSeconds && *c.forceAtSeconds < 0) return QStringLiteral("\"forceAtSeconds\" is before the start");
  for (std::size_t i = 0; i < limits.size(); ++i) {
    const figures::ResultLimit& l = limits[i];
    if ((l.lower && !std::isfinite(*l.lower)) || (l.upper && !std::isfinite(*l.upper))) {
      return QStringLiteral("a limit of \"%1\" is not a finite number").arg(QLatin1String(figures::kFigureKeys[i]));
    }
    // Equal bounds pass: lower 5 with upper 5 is accepted, while lower 6 with upper 5 is refused.
    if (l.lower && l.upper && *l.lower > *l.upper) {
      return QStringLiteral("the lower limit of \"%1\" is above its upper").arg(QLatin1String(figures::kFigureKeys[i]));
    }
  }
  return {};
}

}  // namespace vestrix::methods
