#include "batch/batch_documents.h"

#include "capture/results_file.h"
#include "clock/iso_time.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <cmath>

namespace vestrix::batch {

namespace {

// A figure at the precision it was computed to, in the user's separator;
// "" for none.
QByteArray Exact(std::optional<double> value, QChar separator) {
  if (!value || !std::isfinite(*value)) return {};
  QString text = QString::number(*value, 'g', 12);
  if (separator != u'.') text.replace(u'.', separator);
  return text.toUtf8();
}

QByteArray Heading(const char* name, const QString& unit) {
  return unit.isEmpty() ? QByteArray(name) : QByteArray(name) + " [" + unit.toUtf8() + ']';
}

// A field's text as a CSV field: the separator and line breaks would
// split it, so they become spaces.
QByteArray Field(const QString& text) {
  QString field = text;
  for (QChar& c : field) {
    if (c == u';' || c == u'\r' || c == u'\n') c = u' ';
  }
  return field.toUtf8();
}

std::int64_t WallOf(const SealedBatch& batch, std::int64_t testMs) { return batch.data.clock.wallOffsetMs + testMs; }

}  // namespace

double MmPerCount(const methods::DisplacementScale& scale) {
  if (!(scale.countsPerMm > 0)) return 0;
  return (scale.reversed ? -1.0 : 1.0) / scale.countsPerMm;
}

QByteArray SamplesText(const capture::CapturedTrace& trace, double mmPerCount, QChar s, const QString& unit) {
  const bool counted = mmPerCount != 0 && trace.counts.size() == trace.values.size();
  QByteArray text = "Time [s];" + Heading("Force", unit) + (counted ? ";Counter;Displacement [mm];\r\n" : ";\r\n");
  const std::size_t start = static_cast<std::size_t>(
      std::lower_bound(trace.timesMs.begin(), trace.timesMs.end(), std::int64_t{0}) - trace.timesMs.begin());
  const double zero = counted && start < trace.counts.size() ? trace.counts[start] : 0.0;
  for (std::size_t i = 0; i < trace.values.size(); ++i) {
    const double v = trace.values[i];
    text += Exact(static_cast<double>(trace.timesMs[i]) / 1000.0, s) + ';' +
            (std::isfinite(v) ? Exact(v, s) : QByteArray()) + ';';
    if (counted) {
      text += Exact(trace.counts[i], s) + ';' + Exact((trace.counts[i] - zero) * mmPerCount, s) + ';';
    }
    text += "\r\n";
  }
  return text;
}

QByteArray BatchResultsText(const SealedBatch& batch, QChar s) {
  const capture::ReportData& d = batch.data;
  std::vector<capture::CapturedTest> counted;
  for (const capture::CapturedTest& t : d.tests) {
    if (!batch.record.excluded(t.number)) counted.push_back(t);
  }
  QByteArray text = capture::ResultsText(counted, d.ruleSets, d.rules, d.clock, s, d.unit);
  const QString& u = d.unit;
  const QString perSecond = u.isEmpty() ? QString() : u + QStringLiteral("/s");
  const QString perMm = u.isEmpty() ? QStringLiteral("/mm") : u + QStringLiteral("/mm");
  const QString work = u.isEmpty() ? QStringLiteral("×mm") : u + QStringLiteral("·mm");
  text += "No.;Specimen;Start (ISO 8601);" + Heading("Peak", u) + ";Verdict;Excluded;Reason;Time to peak [s];" +
          Heading("Loading rate", perSecond) + ';' + Heading("Force at break", u) + ';' + Heading("Force at time", u) +
          ';' + Heading("Force at displacement", u) + ";Displacement at force [mm];Displacement at peak [mm];" +
          Heading("Work", work) + ';' + Heading("Stiffness", perMm) + ";\r\n";
  for (std::size_t i = 0; i < d.tests.size(); ++i) {
    const capture::CapturedTest& t = d.tests[i];
    const figures::TestFigures f = i < batch.figures.size() ? batch.figures[i] : figures::TestFigures{};
    const auto reason = batch.record.exclusions.find(t.number);
    text += QByteArray::number(t.number) + ';' + Field(batch.record.specimenOf(t.number)) + ';';
    text += (d.clock.elapsed || !t.dated ? QByteArray() : clock::IsoText(WallOf(batch, t.startMs), d.clock.utc)) + ';';
    text += Exact(t.peak, s) + ';' + capture::VerdictText(t.verdict) + ';';
    text += QByteArray(reason != batch.record.exclusions.end() ? "yes" : "") + ';';
    text += (reason != batch.record.exclusions.end() ? Field(reason->second) : QByteArray()) + ';';
    for (const std::optional<double>& figure :
         {f.timeToPeak, f.loadingRate, f.forceAtBreak, f.forceAtTime, f.forceAtDisplacement, f.displacementAtForce,
          f.displacementAtPeak, f.work, f.stiffness}) {
      text += Exact(figure, s) + ';';
    }
    text += "\r\n";
  }
  return text;
}

QByteArray BatchJson(const SealedBatch& batch, const QByteArray& rawDataSha256,
                     const std::vector<ManifestEntry>& files) {
  const capture::ReportData& d = batch.data;
  const QString notRecorded = QStringLiteral("not recorded");
  QJsonObject o;
  o.insert(QStringLiteral("format"), QStringLiteral("vestrix-batch"));
  o.insert(QStringLiteral("version"), 1);
  o.insert(QStringLiteral("program"), d.header.program);
  o.insert(QStringLiteral("method"), batch.method.name);
  o.insert(QStringLiteral("operator"), batch.record.operatorName);
  o.insert(QStringLiteral("lot"), batch.record.lot);
  o.insert(QStringLiteral("notes"), batch.record.notes);
  o.insert(QStringLiteral("specimenPattern"), batch.record.specimenPattern);
  o.insert(QStringLiteral("unit"), d.unit.isEmpty() ? notRecorded : d.unit);
  const bool live = d.header.source.isEmpty() && !d.header.serial.isEmpty();
  if (live) {
    o.insert(QStringLiteral("instrument"), QJsonObject{{QStringLiteral("name"), d.header.instrument},
                                                       {QStringLiteral("serial"), d.header.serial},
                                                       {QStringLiteral("firmware"), d.header.firmware}});
  } else {
    o.insert(QStringLiteral("instrument"), notRecorded);
  }
  if (!d.header.source.isEmpty()) o.insert(QStringLiteral("source"), d.header.source);
  o.insert(QStringLiteral("tests"), static_cast<qint64>(d.tests.size()));
  o.insert(QStringLiteral("excluded"), static_cast<qint64>(batch.record.exclusions.size()));
  if (!d.tests.empty() && !d.clock.elapsed) {
    o.insert(QStringLiteral("firstTest"),
             QString::fromUtf8(clock::IsoText(WallOf(batch, d.tests.front().startMs), d.clock.utc)));
    o.insert(QStringLiteral("lastTest"),
             QString::fromUtf8(clock::IsoText(WallOf(batch, d.tests.back().startMs), d.clock.utc)));
  }
  o.insert(QStringLiteral("sealed"), QString::fromUtf8(clock::IsoText(batch.sealedMs, d.clock.utc)));
  o.insert(QStringLiteral("rawDataSha256"), QString::fromLatin1(rawDataSha256));
  QJsonArray list;
  for (const ManifestEntry& e : files) {
    list.append(QJsonObject{{QStringLiteral("name"), e.name},
                            {QStringLiteral("size"), e.size},
                            {QStringLiteral("sha256"), QString::fromLatin1(e.sha256)}});
  }
  o.insert(QStringLiteral("files"), list);
  return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

QString BatchFolderName(const SealedBatch& batch) {
  const capture::ReportData& d = batch.data;
  const std::int64_t at =
      !d.tests.empty() && !d.clock.elapsed ? WallOf(batch, d.tests.front().startMs) : batch.sealedMs;
  const QDateTime when =
      d.clock.utc ? QDateTime::fromMSecsSinceEpoch(at, QTimeZone::utc()) : QDateTime::fromMSecsSinceEpoch(at);
  QString name = when.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
  for (const QString& part : {batch.method.name, batch.record.lot}) {
    if (part.trimmed().isEmpty()) continue;
    QString safe;
    for (const QChar c : part.trimmed().left(40)) {
      safe += c.isLetterOrNumber() || c == u'-' || c == u'.' ? c : u'_';
    }
    name += u'_' + safe;
  }
  // Windows drops a name's trailing dots.
  while (name.endsWith(u'.')) name[name.size() - 1] = u'_';
  return name;
}

}  // namespace vestrix::batch
