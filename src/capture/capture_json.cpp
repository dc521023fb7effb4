/*
 * Converts the capture's rules, tests, samples and batch records to JSON objects and back, each
 * reader taking what its writer made. Readers fill missing or mistyped fields with defaults rather
 * than fail, except that TestOf refuses an end or verdict outside its range and TraceOf refuses
 * arrays of unequal length. Optional values and non-finite samples travel as null, times as
 * doubles, and texts by test number as objects keyed by the number in decimal.
 */
#include "capture/capture_json.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <map>

namespace vestrix::capture {

namespace {

// nullopt becomes JSON null; the reader below turns null, a missing key or any non-number back
// into nullopt.
QJsonValue Optional(const std::optional<double>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
std::optional<double> Optional(const QJsonValue& v) {
  return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

// Times as numbers: a double holds every millisecond of 285,000 years.
QJsonObject TextsByNumber(const std::map<int, QString>& texts) {
  QJsonObject o;
  // Keys are the numbers in decimal: test 3 with "cracked" gives the member "3": "cracked".
  for (const auto& [number, text] : texts) o.insert(QString::number(number), text);
  return o;
}

std::map<int, QString> TextsByNumber(const QJsonObject& o) {
  std::map<int, QString> texts;
  // A key that is no number reads as 0, and of keys naming the same number, such as "3" and "03",
  // only one is kept.
  for (auto it = o.begin(); it != o.end(); ++it) texts[it.key().toInt()] = it.value().toString();
  return texts;
}

}  // namespace

QJsonValue JsonTime(std::int64_t ms) { return QJsonValue(static_cast<double>(ms)); }
// A missing or non-number value reads as 0; llround takes a fractional value to the nearest
// millisecond, so 1.6 reads as 2.
std::int64_t TimeOf(const QJsonValue& v) { return static_cast<std::int64_t>(std::llround(v.toDouble())); }

QJsonObject RulesObject(const CaptureSettings& r) {
  return {{"direction", r.direction == Direction::Compression ? "compression" : "tension"},
          {"start", r.startLevel},
          {"end", r.endLevel},
          {"break", r.breakPercent},
          {"longest", r.longestSeconds},
          {"before", r.preSeconds},
          {"after", r.postSeconds},
          {"lower", Optional(r.lowerLimit)},
          {"upper", Optional(r.upperLimit)}};
}

CaptureSettings RulesOf(const QJsonObject& o) {
  CaptureSettings r;
  // Any direction text but "compression", a missing one included, reads as tension.
  r.direction = o["direction"].toString() == QLatin1String("compression") ? Direction::Compression : Direction::Tension;
  r.startLevel = o["start"].toDouble();
  r.endLevel = o["end"].toDouble();
  r.breakPercent = o["break"].toDouble();
  r.longestSeconds = o["longest"].toDouble();
  r.preSeconds = o["before"].toDouble();
  r.postSeconds = o["after"].toDouble();
  r.lowerLimit = Optional(o["lower"]);
  r.upperLimit = Optional(o["upper"]);
  return r;
}

QJsonObject TestObject(const CapturedTest& t) {
  // The unsigned counts go as doubles, exact up to 2^53, and the enums as their integer values,
  // which TestOf checks on the way back.
  return {{"number", t.number},
          {"start", JsonTime(t.startMs)},
          {"end", JsonTime(t.endMs)},
          {"keptFrom", JsonTime(t.keptFromMs)},
          {"keptTo", JsonTime(t.keptToMs)},
          {"peak", t.peak},
          {"peakTime", JsonTime(t.peakMs)},
          {"lowest", t.lowest},
          {"mean", t.mean},
          {"deviation", t.deviation},
          {"samples", static_cast<double>(t.samples)},
          {"skipped", static_cast<double>(t.skipped)},
          {"endReason", static_cast<int>(t.end)},
          {"breakDrop", t.breakDropPercent},
          {"verdict", static_cast<int>(t.verdict)},
          {"ruleSet", t.ruleSet},
          {"missed", static_cast<double>(t.missed)},
          {"dated", t.dated}};
}

std::optional<CapturedTest> TestOf(const QJsonObject& o) {
  // toInt(-1) makes a missing or non-integer end or verdict -1, which the range check then
  // refuses.
  const int end = o["endReason"].toInt(-1);
  const int verdict = o["verdict"].toInt(-1);
  if (end < 0 || end > static_cast<int>(EndReason::Interrupted) || verdict < 0 ||
      verdict > static_cast<int>(Verdict::Fail)) {
    return std::nullopt;
  }
  CapturedTest t;
  t.number = o["number"].toInt();
  t.startMs = TimeOf(o["start"]);
  t.endMs = TimeOf(o["end"]);
  t.keptFromMs = TimeOf(o["keptFrom"]);
  t.keptToMs = TimeOf(o["keptTo"]);
  t.peak = o["peak"].toDouble();
  t.peakMs = TimeOf(o["peakTime"]);
  t.lowest = o["lowest"].toDouble();
  t.mean = o["mean"].toDouble();
  t.deviation = o["deviation"].toDouble();
  // Clamping to 0..1e15 keeps a negative or huge number from an overflowing cast to uint64.
  t.samples = static_cast<std::uint64_t>(std::clamp(o["samples"].toDouble(), 0.0, 1e15));
  t.skipped = static_cast<std::uint64_t>(std::clamp(o["skipped"].toDouble(), 0.0, 1e15));
  t.end = static_cast<EndReason>(end);
  t.breakDropPercent = o["breakDrop"].toDouble();
  t.verdict = static_cast<Verdict>(verdict);
  // A missing ruleSet reads as -1, an index into no rule set; a missing dated flag reads as true.
  t.ruleSet = o["ruleSet"].toInt(-1);
  t.missed = static_cast<std::uint64_t>(std::clamp(o["missed"].toDouble(), 0.0, 1e15));
  t.dated = o["dated"].toBool(true);
  return t;
}

QJsonObject TraceObject(const CapturedTrace& trace) {
  QJsonArray times;
  QJsonArray values;
  for (std::int64_t t : trace.timesMs) times.append(JsonTime(t));
  // A value that is not finite has no JSON number: null.
  for (float v : trace.values) values.append(std::isfinite(v) ? QJsonValue(static_cast<double>(v)) : QJsonValue());
  QJsonObject o{{"number", trace.number}, {"times", times}, {"values", values}};
  // Counts are written only when the trace has any, and TraceOf then leaves them empty.
  if (!trace.counts.empty()) {
    QJsonArray counts;
    for (float c : trace.counts) counts.append(std::isfinite(c) ? QJsonValue(static_cast<double>(c)) : QJsonValue());
    o.insert(QStringLiteral("counts"), counts);
  }
  return o;
}

std::optional<CapturedTrace> TraceOf(const QJsonObject& o) {
  const QJsonArray times = o["times"].toArray();
  const QJsonArray values = o["values"].toArray();
  const QJsonArray counts = o["counts"].toArray();
  // Example: 3 times and 2 values give nullopt; absent or empty counts are accepted with any
  // number of values.
  if (times.size() != values.size() || (!counts.isEmpty() && counts.size() != values.size())) return std::nullopt;
  CapturedTrace trace;
  trace.number = o["number"].toInt();
  trace.timesMs.reserve(static_cast<std::size_t>(times.size()));
  trace.values.reserve(static_cast<std::size_t>(values.size()));
  for (qsizetype i = 0; i < times.size(); ++i) {
    trace.timesMs.push_back(TimeOf(times[i]));
    // A null value, as TraceObject writes for a non-finite sample, reads back as NaN.
    trace.values.push_back(values[i].isDouble() ? static_cast<float>(values[i].toDouble()) : NAN);
  }
  for (const QJsonValue& c : counts) trace.counts.push_back(c.isDouble() ? static_cast<float>(c.toDouble()) : NAN);
  return trace;
}

QJsonObject RecordObject(const BatchRecord& r) {
  return {{"method", r.methodName},
          {"operator", r.operatorName},
          {"lot", r.lot},
          {"notes", r.notes},
          {"specimenPattern", r.specimenPattern},
          {"specimens", TextsByNumber(r.specimens)},
          {"exclusions", TextsByNumber(r.exclusions)}};
}

// Missing fields read as empty texts and empty maps.
BatchRecord RecordOf(const QJsonObject& o) {
  BatchRecord r;
  r.methodName = o["method"].toString();
  r.operatorName = o["operator"].toString();
  r.lot = o["lot"].toString();
  r.notes = o["notes"].toString();
  r.specimenPattern = o["specimenPattern"].toString();
  r.specimens = TextsByNumber(o["specimens"].toObject());
  r.exclusions = TextsByNumber(o["exclusions"].toObject());
  return r;
}

}  // namespace vestrix::capture
