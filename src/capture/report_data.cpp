/*
 * Turns a report's data into one compact JSON document and back, and derives the batch a report
 * counts. ReportJson writes the header, clock, rule sets, tests and traces at the top level, and
 * puts the lab's batch record, figure table, encoder scale and raw-data hash under "lab".
 * ReadReportJson reads them back in an order that matters: the rule sets come before the tests, so
 * that each test's rule-set index can be checked against them. counted() and batch() leave out the
 * tests the record excludes; BatchOf adds up whatever tests it is given.
 */
#include "capture/report_data.h"

#include "capture/capture_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace vestrix::capture {

std::vector<CapturedTest> ReportData::counted() const {
  std::vector<CapturedTest> kept;
  for (const CapturedTest& t : tests) {
    // Only the record decides exclusion; with an empty record every test is kept, in its stored
    // order.
    if (!record.excluded(t.number)) kept.push_back(t);
  }
  return kept;
}

// The batch is rebuilt each call from the kept tests, so it always follows the current exclusions.
Batch ReportData::batch() const { return BatchOf(counted()); }

Batch BatchOf(const std::vector<CapturedTest>& tests) {
  Batch b;
  for (const CapturedTest& t : tests) b.add(t);
  return b;
}

namespace {

// The record's own fields come first, and the lab keys are inserted over them, so a lab key
// replaces any record field of the same name.
QJsonObject LabObject(const ReportData& d) {
  QJsonObject rows;
  for (const auto& [number, row] : d.figures.rows) {
    QJsonArray values;
    // JSON has no NaN or infinity, so a missing figure is written as null; ReadLab turns anything
    // that is not a number back into NaN.
    for (double v : row) values.append(std::isfinite(v) ? QJsonValue(v) : QJsonValue());
    // Object keys must be strings: the test number is written as text and read back with toInt.
    rows.insert(QString::number(number), values);
  }
  QJsonObject failed;
  for (const auto& [number, columns] : d.figures.failed) {
    QJsonArray list;
    for (int c : columns) list.append(c);
    failed.insert(QString::number(number), list);
  }
  QJsonObject o = RecordObject(d.record);
  for (const auto& [key, value] : std::initializer_list<std::pair<const char*, QJsonValue>>{
           {"figureNames", QJsonArray::fromStringList(d.figures.names)},
           {"figureUnits", QJsonArray::fromStringList(d.figures.units)},
           {"figures", rows},
           {"figuresFailed", failed},
           {"mmPerCount", d.mmPerCount},
           {"rawDataSha256", d.rawDataSha256}}) {
    o.insert(QLatin1String(key), value);
  }
  return o;
}

// Every field is optional: missing arrays and objects read as empty, a missing scale reads as 0
// (no displacement), and a missing hash reads as an empty string.
void ReadLab(const QJsonObject& o, ReportData& d) {
  d.record = RecordOf(o);
  for (const QJsonValue& h : o["figureNames"].toArray()) d.figures.names << h.toString();
  for (const QJsonValue& h : o["figureUnits"].toArray()) d.figures.units << h.toString();
  const QJsonObject rows = o["figures"].toObject();
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    std::vector<double> row;
    for (const QJsonValue& v : it.value().toArray()) row.push_back(v.isDouble() ? v.toDouble() : NAN);
    d.figures.rows[it.key().toInt()] = row;
  }
  const QJsonObject failed = o["figuresFailed"].toObject();
  for (auto it = failed.begin(); it != failed.end(); ++it) {
    std::vector<int> columns;
    for (const QJsonValue& c : it.value().toArray()) columns.push_back(c.toInt());
    d.figures.failed[it.key().toInt()] = columns;
  }
  const double mm = o["mmPerCount"].toDouble(0);
  // A non-finite scale is stored as 0, the same as having no displacement.
  d.mmPerCount = std::isfinite(mm) ? mm : 0;
  d.rawDataSha256 = o["rawDataSha256"].toString();
}

}  // namespace

QByteArray ReportJson(const ReportData& d) {
  QJsonArray tests;
  for (const CapturedTest& t : d.tests) tests.append(TestObject(t));
  QJsonArray traces;
  QJsonArray ruleSets;
  for (const CaptureSettings& r : d.ruleSets) ruleSets.append(RulesObject(r));
  for (const CapturedTrace& trace : d.traces) traces.append(TraceObject(trace));
  const QJsonObject header{{"program", d.header.program},
                           {"instrument", d.header.instrument},
                           {"firmware", d.header.firmware},
                           {"serial", d.header.serial},
                           {"source", d.header.source}};
  const QJsonObject root{{"schema", ReportData::kSchema},
                         {"header", header},
                         {"created", JsonTime(d.createdMs)},
                         {"unit", d.unit},
                         {"rules", RulesObject(d.rules)},
                         {"clockOffset", JsonTime(d.clock.wallOffsetMs)},
                         {"elapsed", d.clock.elapsed},
                         {"ruleSets", ruleSets},
                         {"tests", tests},
                         {"traces", traces},
                         {"lab", LabObject(d)}};
  // Compact output leaves out whitespace; the reader accepts it either way.
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// On failure the reason goes to error when error is given, and nothing is returned; a document
// that is not a JSON object fails with the parser's message.
std::optional<ReportData> ReadReportJson(const QByteArray& json, QString* error) {
  QJsonParseError parse;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
  const auto fail = [&](const QString& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!doc.isObject()) return fail(parse.errorString());
  const QJsonObject root = doc.object();
  // Only this exact schema is accepted; a document without "schema" reads it as 0 and is refused.
  if (root["schema"].toInt() != ReportData::kSchema) {
    return fail(QStringLiteral("not a report of schema %1").arg(ReportData::kSchema));
  }
  ReportData d;
  const QJsonObject header = root["header"].toObject();
  d.header = {header["program"].toString(), header["instrument"].toString(), header["firmware"].toString(),
              header["serial"].toString(), header["source"].toString()};
  d.createdMs = TimeOf(root["created"]);
  d.unit = root["unit"].toString();
  d.rules = RulesOf(root["rules"].toObject());
  d.clock = {TimeOf(root["clockOffset"]), root["elapsed"].toBool()};
  for (const QJsonValue& v : root["ruleSets"].toArray()) d.ruleSets.push_back(RulesOf(v.toObject()));
  for (const QJsonValue& v : root["tests"].toArray()) {
    const std::optional<CapturedTest> t = TestOf(v.toObject());
    if (!t) return fail(QStringLiteral("a test that is not one"));
    // A test must name a rule set that exists; for example, with two rule sets only ruleSet 0 or 1
    // passes, and -1 or 2 rejects the whole document.
    if (t->ruleSet < 0 || t->ruleSet >= static_cast<int>(d.ruleSets.size())) {
      return fail(QStringLiteral("a test of rules that are not given"));
    }
    d.tests.push_back(*t);
  }
  for (const QJsonValue& v : root["traces"].toArray()) {
    std::optional<CapturedTrace> trace = TraceOf(v.toObject());
    // TraceOf gives nothing when a trace's times and values differ in number, and one such trace
    // rejects the document.
    if (!trace) return fail(QStringLiteral("a trace whose times and values differ in number"));
    d.traces.push_back(std::move(*trace));
  }
  // The lab part is read last; a report without "lab" gets an empty record and an empty figure
  // table.
  ReadLab(root["lab"].toObject(), d);
  return d;
}

}  // namespace vestrix::capture
