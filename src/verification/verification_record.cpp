/*
 * Writes a verification record as indented JSON and reads it back, checking on the way in that it
 * fits its own setup and class table; it also writes readings as text and as CSV. Readings are
 * kept as an array in the order of Steps(setup), one entry per step done, with null for a skipped
 * step. The index of a reading alone therefore tells its series, pass and point, and
 * ReadRecordJson, ReadingsCsv and Compute all rely on that pairing.
 */
#include "verification/verification_record.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace vestrix::verification {

namespace {

constexpr int kVersion = 1;

const char* PassName(Pass pass) {
  switch (pass) {
    case Pass::Increasing: return "increasing";
    case Pass::Decreasing: return "decreasing";
    case Pass::Unloaded: return "unloaded";
  }
  // Reached only for a value outside the three enumerators.
  return "";
}

}  // namespace

QByteArray RecordJson(const VerificationRecord& record) {
  const VerificationSetup& s = record.setup;
  QJsonArray points;
  for (const double p : s.points) points.append(p);
  QJsonArray taken;
  // A skipped step stays in the array as null rather than being left out, so the readings after it
  // keep their index.
  for (const Taken& t : record.taken) taken.append(t.skipped ? QJsonValue() : QJsonValue(t.reading));
  const QJsonObject reference{{QStringLiteral("name"), s.reference.name},
                              {QStringLiteral("serial"), s.reference.serial},
                              {QStringLiteral("certificate"), s.reference.certificate},
                              {QStringLiteral("uncertainty_percent"), s.reference.uncertaintyPercent}};
  const QJsonObject instrument{{QStringLiteral("serial"), record.instrument.serial},
                               {QStringLiteral("firmware"), record.instrument.firmware},
                               {QStringLiteral("unit"), record.instrument.unit}};
  const QJsonObject root{{QStringLiteral("version"), kVersion},
                         {QStringLiteral("program"), record.program},
                         {QStringLiteral("started"), QString::fromLatin1(record.started)},
                         {QStringLiteral("finished"), QString::fromLatin1(record.finished)},
                         {QStringLiteral("instrument"), instrument},
                         {QStringLiteral("reference"), reference},
                         {QStringLiteral("range"), s.range},
                         {QStringLiteral("points_percent"), points},
                         {QStringLiteral("series"), s.series},
                         {QStringLiteral("decreasing"), s.decreasing},
                         {QStringLiteral("temperature_c"), s.temperatureC},
                         {QStringLiteral("operator"), s.operatorName},
                         {QStringLiteral("class"), s.className},
                         {QStringLiteral("readings"), taken},
                         {QStringLiteral("class_met"), record.classMet},
                         {QStringLiteral("best_class"), record.bestClass},
                         {QStringLiteral("classes"), QJsonDocument::fromJson(ClassesJson(record.classes)).object()}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<VerificationRecord> ReadRecordJson(const QByteArray& json, QString* why) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    *why = QStringLiteral("not JSON: %1").arg(error.errorString());
    return std::nullopt;
  }
  const QJsonObject root = document.object();
  // A missing or non-integer version reads as 0 and is rejected like any other version.
  if (root.value(QStringLiteral("version")).toInt() != kVersion) {
    *why = QStringLiteral("not a version %1 verification").arg(kVersion);
    return std::nullopt;
  }
  VerificationRecord r;
  VerificationSetup& s = r.setup;
  r.program = root.value(QStringLiteral("program")).toString();
  // The times are stored as strings and turned back into bytes with Latin-1, the reverse of
  // fromLatin1 in RecordJson.
  r.started = root.value(QStringLiteral("started")).toString().toLatin1();
  r.finished = root.value(QStringLiteral("finished")).toString().toLatin1();
  const QJsonObject instrument = root.value(QStringLiteral("instrument")).toObject();
  r.instrument = {instrument.value(QStringLiteral("serial")).toString(),
                  instrument.value(QStringLiteral("firmware")).toString(),
                  instrument.value(QStringLiteral("unit")).toString()};
  const QJsonObject reference = root.value(QStringLiteral("reference")).toObject();
  s.reference = {reference.value(QStringLiteral("name")).toString(),
                 reference.value(QStringLiteral("serial")).toString(),
                 reference.value(QStringLiteral("certificate")).toString(),
                 reference.value(QStringLiteral("uncertainty_percent")).toDouble()};
  s.range = root.value(QStringLiteral("range")).toDouble();
  s.points.clear();
  // A point that is not a number reads as -1, which SetupProblem then rejects as outside 0 to 100.
  for (const QJsonValue& p : root.value(QStringLiteral("points_percent")).toArray()) s.points.push_back(p.toDouble(-1));
  // Missing fields take Qt's defaults (0, false, empty). SetupProblem catches these for the range,
  // the series and the operator.
  s.series = root.value(QStringLiteral("series")).toInt();
  s.decreasing = root.value(QStringLiteral("decreasing")).toBool();
  s.temperatureC = root.value(QStringLiteral("temperature_c")).toDouble();
  s.operatorName = root.value(QStringLiteral("operator")).toString();
  s.className = root.value(QStringLiteral("class")).toString();
  r.classMet = root.value(QStringLiteral("class_met")).toBool();
  r.bestClass = root.value(QStringLiteral("best_class")).toString();
  QString classesWhy;
  // ReadClassesJson takes bytes, so the embedded object is written out compactly and parsed again.
  // A missing classes value becomes an empty object here.
  const std::optional<std::vector<VerificationClass>> classes = ReadClassesJson(
      QJsonDocument(root.value(QStringLiteral("classes")).toObject()).toJson(QJsonDocument::Compact), &classesWhy);
  if (!classes) {
    *why = QStringLiteral("its classes: %1").arg(classesWhy);
    return std::nullopt;
  }
  r.classes = *classes;
  // Checked only after the table is read, since the class is looked up in the record's own table,
  // not in the lab's current one.
  if (FindClass(r.classes, s.className) == nullptr) {
    *why = QStringLiteral("its class '%1' is not in its table of classes").arg(s.className);
    return std::nullopt;
  }
  // The setup is checked before Steps(s) is called below, because Steps indexes the points.
  if (const std::optional<QString> problem = SetupProblem(s)) {
    *why = *problem;
    return std::nullopt;
  }
  const QJsonArray readings = root.value(QStringLiteral("readings")).toArray();
  // Fewer readings than steps is allowed, since an interrupted verification is kept part done.
  // More cannot be paired with steps: with 25 steps, 26 readings are rejected.
  if (static_cast<std::size_t>(readings.size()) > Steps(s).size()) {
    *why = QStringLiteral("more readings than the verification has steps");
    return std::nullopt;
  }
  for (const QJsonValue& reading : readings) {
    if (reading.isNull()) {
      r.taken.push_back({true, 0});
    } else if (reading.isDouble() && std::isfinite(reading.toDouble())) {
      r.taken.push_back({false, reading.toDouble()});
    } else {
      *why = QStringLiteral("a reading is neither a number nor null");
      return std::nullopt;
    }
  }
  return r;
}

QString ReadingText(double value, QChar separator) {
  // Always four decimals, rounded: 12.34567 gives 12.3457, and with separator ',' it gives
  // 12,3457.
  QString text = QString::number(value, 'f', 4);
  if (separator != QLatin1Char('.')) text.replace(QLatin1Char('.'), separator);
  return text;
}

QByteArray ReadingsCsv(const VerificationRecord& record) {
  // Lines end with CR LF, the header included.
  QByteArray csv = "series;pass;point_percent;load;reading\r\n";
  const std::vector<Step> steps = Steps(record.setup);
  // Bound by both counts, so readings beyond the steps are never indexed.
  for (std::size_t i = 0; i < record.taken.size() && i < steps.size(); ++i) {
    const Step& step = steps[i];
    // An unloaded step has point -1 and is written at 0%.
    const double percent = step.point < 0 ? 0 : record.setup.points[static_cast<std::size_t>(step.point)];
    // Series are written 1-based. Load and reading use ReadingText's default '.', so a decimal
    // never clashes with the ';' separator.
    csv += QByteArray::number(step.series + 1) + ';' + PassName(step.pass) + ';' +
           QByteArray::number(percent, 'g', 10) + ';' + ReadingText(step.load).toLatin1() + ';' +
           (record.taken[i].skipped ? QByteArray("skipped") : ReadingText(record.taken[i].reading).toLatin1()) + "\r\n";
  }
  return csv;
}

}  // namespace vestrix::verification
