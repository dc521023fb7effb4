#include "capture/report_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace vestrix::capture {

std::vector<CapturedTest> ReportData::counted() const {
  std::vector<CapturedTest> kept;
  for (const CapturedTest& t : tests) {
    if (!record.excluded(t.number)) kept.push_back(t);
  }
  return kept;
}

Batch ReportData::batch() const { return BatchOf(counted()); }

Batch BatchOf(const std::vector<CapturedTest>& tests) {
  Batch b;
  for (const CapturedTest& t : tests) b.add(t);
  return b;
}

namespace {

QJsonValue Optional(const std::optional<double>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
std::optional<double> Optional(const QJsonValue& v) {
  return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

// Times as numbers: a double holds every millisecond of 285,000 years.
QJsonValue Time(std::int64_t ms) { return QJsonValue(static_cast<double>(ms)); }
std::int64_t Time(const QJsonValue& v) { return static_cast<std::int64_t>(std::llround(v.toDouble())); }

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

CaptureSettings Rules(const QJsonObject& o) {
  CaptureSettings r;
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
  return {{"number", t.number},
          {"start", Time(t.startMs)},
          {"end", Time(t.endMs)},
          {"keptFrom", Time(t.keptFromMs)},
          {"keptTo", Time(t.keptToMs)},
          {"peak", t.peak},
          {"peakTime", Time(t.peakMs)},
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

std::optional<CapturedTest> Test(const QJsonObject& o) {
  const int end = o["endReason"].toInt(-1);
  const int verdict = o["verdict"].toInt(-1);
  if (end < 0 || end > static_cast<int>(EndReason::Interrupted) || verdict < 0 ||
      verdict > static_cast<int>(Verdict::Fail)) {
    return std::nullopt;
  }
  CapturedTest t;
  t.number = o["number"].toInt();
  t.startMs = Time(o["start"]);
  t.endMs = Time(o["end"]);
  t.keptFromMs = Time(o["keptFrom"]);
  t.keptToMs = Time(o["keptTo"]);
  t.peak = o["peak"].toDouble();
  t.peakMs = Time(o["peakTime"]);
  t.lowest = o["lowest"].toDouble();
  t.mean = o["mean"].toDouble();
  t.deviation = o["deviation"].toDouble();
  t.samples = static_cast<std::uint64_t>(std::clamp(o["samples"].toDouble(), 0.0, 1e15));
  t.skipped = static_cast<std::uint64_t>(std::clamp(o["skipped"].toDouble(), 0.0, 1e15));
  t.end = static_cast<EndReason>(end);
  t.breakDropPercent = o["breakDrop"].toDouble();
  t.verdict = static_cast<Verdict>(verdict);
  t.ruleSet = o["ruleSet"].toInt(-1);
  t.missed = static_cast<std::uint64_t>(std::clamp(o["missed"].toDouble(), 0.0, 1e15));
  t.dated = o["dated"].toBool(true);
  return t;
}

QJsonObject TextsByNumber(const std::map<int, QString>& texts) {
  QJsonObject o;
  for (const auto& [number, text] : texts) o.insert(QString::number(number), text);
  return o;
}

std::map<int, QString> TextsByNumber(const QJsonObject& o) {
  std::map<int, QString> texts;
  for (auto it = o.begin(); it != o.end(); ++it) texts[it.key().toInt()] = it.value().toString();
  return texts;
}

QJsonObject LabObject(const ReportData& d) {
  QJsonObject rows;
  for (const auto& [number, row] : d.figures.rows) {
    QJsonArray values;
    for (double v : row) values.append(std::isfinite(v) ? QJsonValue(v) : QJsonValue());
    rows.insert(QString::number(number), values);
  }
  const BatchRecord& r = d.record;
  return {{"method", r.methodName},
          {"operator", r.operatorName},
          {"lot", r.lot},
          {"notes", r.notes},
          {"specimenPattern", r.specimenPattern},
          {"specimens", TextsByNumber(r.specimens)},
          {"exclusions", TextsByNumber(r.exclusions)},
          {"figureNames", QJsonArray::fromStringList(d.figures.names)},
          {"figureUnits", QJsonArray::fromStringList(d.figures.units)},
          {"figures", rows},
          {"rawDataSha256", d.rawDataSha256}};
}

void ReadLab(const QJsonObject& o, ReportData& d) {
  BatchRecord& r = d.record;
  r.methodName = o["method"].toString();
  r.operatorName = o["operator"].toString();
  r.lot = o["lot"].toString();
  r.notes = o["notes"].toString();
  r.specimenPattern = o["specimenPattern"].toString();
  r.specimens = TextsByNumber(o["specimens"].toObject());
  r.exclusions = TextsByNumber(o["exclusions"].toObject());
  for (const QJsonValue& h : o["figureNames"].toArray()) d.figures.names << h.toString();
  for (const QJsonValue& h : o["figureUnits"].toArray()) d.figures.units << h.toString();
  const QJsonObject rows = o["figures"].toObject();
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    std::vector<double> row;
    for (const QJsonValue& v : it.value().toArray()) row.push_back(v.isDouble() ? v.toDouble() : NAN);
    d.figures.rows[it.key().toInt()] = row;
  }
  d.rawDataSha256 = o["rawDataSha256"].toString();
}

}  // namespace

QByteArray ReportJson(const ReportData& d) {
  QJsonArray tests;
  for (const CapturedTest& t : d.tests) tests.append(TestObject(t));
  QJsonArray traces;
  QJsonArray ruleSets;
  for (const CaptureSettings& r : d.ruleSets) ruleSets.append(RulesObject(r));
  for (const CapturedTrace& trace : d.traces) {
    QJsonArray times;
    QJsonArray values;
    for (std::int64_t t : trace.timesMs) times.append(Time(t));
    // A value that is not finite has no JSON number: null.
    for (float v : trace.values) values.append(std::isfinite(v) ? QJsonValue(static_cast<double>(v)) : QJsonValue());
    traces.append(QJsonObject{{"number", trace.number}, {"times", times}, {"values", values}});
  }
  const QJsonObject header{{"program", d.header.program},
                           {"instrument", d.header.instrument},
                           {"firmware", d.header.firmware},
                           {"serial", d.header.serial},
                           {"source", d.header.source}};
  const QJsonObject root{{"schema", ReportData::kSchema},
                         {"header", header},
                         {"created", Time(d.createdMs)},
                         {"unit", d.unit},
                         {"rules", RulesObject(d.rules)},
                         {"clockOffset", Time(d.clock.wallOffsetMs)},
                         {"elapsed", d.clock.elapsed},
                         {"ruleSets", ruleSets},
                         {"tests", tests},
                         {"traces", traces},
                         {"lab", LabObject(d)}};
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<ReportData> ReadReportJson(const QByteArray& json, QString* error) {
  QJsonParseError parse;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
  const auto fail = [&](const QString& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!doc.isObject()) return fail(parse.errorString());
  const QJsonObject root = doc.object();
  if (root["schema"].toInt() != ReportData::kSchema) {
    return fail(QStringLiteral("not a report of schema %1").arg(ReportData::kSchema));
  }
  ReportData d;
  const QJsonObject header = root["header"].toObject();
  d.header = {header["program"].toString(), header["instrument"].toString(), header["firmware"].toString(),
              header["serial"].toString(), header["source"].toString()};
  d.createdMs = Time(root["created"]);
  d.unit = root["unit"].toString();
  d.rules = Rules(root["rules"].toObject());
  d.clock = {Time(root["clockOffset"]), root["elapsed"].toBool()};
  for (const QJsonValue& v : root["ruleSets"].toArray()) d.ruleSets.push_back(Rules(v.toObject()));
  for (const QJsonValue& v : root["tests"].toArray()) {
    const std::optional<CapturedTest> t = Test(v.toObject());
    if (!t) return fail(QStringLiteral("a test that is not one"));
    if (t->ruleSet < 0 || t->ruleSet >= static_cast<int>(d.ruleSets.size())) {
      return fail(QStringLiteral("a test of rules that are not given"));
    }
    d.tests.push_back(*t);
  }
  for (const QJsonValue& v : root["traces"].toArray()) {
    const QJsonObject o = v.toObject();
    const QJsonArray times = o["times"].toArray();
    const QJsonArray values = o["values"].toArray();
    if (times.size() != values.size()) return fail(QStringLiteral("a trace whose times and values differ in number"));
    CapturedTrace trace;
    trace.number = o["number"].toInt();
    trace.timesMs.reserve(static_cast<std::size_t>(times.size()));
    trace.values.reserve(static_cast<std::size_t>(values.size()));
    for (qsizetype i = 0; i < times.size(); ++i) {
      trace.timesMs.push_back(Time(times[i]));
      trace.values.push_back(values[i].isDouble() ? static_cast<float>(values[i].toDouble()) : NAN);
    }
    d.traces.push_back(std::move(trace));
  }
  ReadLab(root["lab"].toObject(), d);
  return d;
}

}  // namespace vestrix::capture
