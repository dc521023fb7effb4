/*
 * Turns a sealed batch into the texts of its folder: one samples CSV a test, the results CSV, the
 * batch.json metadata and the folder's name. The CSVs are separated by semicolons, each row ends
 * in a semicolon and CRLF, and numbers go through Exact so the user's decimal separator is used.
 * Absent or non-finite values leave an empty field. Wall-clock times come from adding the clock's
 * wall offset to a test's millisecond time, and are left out where the clock only counts elapsed
 * time.
 */
#include "batch/batch_documents.h"

#include "capture/batch_statistics.h"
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
  // Non-finite values print nothing rather than inf or nan; 12 significant digits with trailing
  // zeros dropped, so 0.1 prints as 0.1.
  if (!value || !std::isfinite(*value)) return {};
  QString text = QString::number(*value, 'g', 12);
  // With ',' as separator 3.25 becomes 3,25; exponent forms such as 1e-05 have no dot and stay as
  // they are.
  if (separator != u'.') text.replace(u'.', separator);
  return text.toUtf8();
}

QByteArray Heading(const char* name, const QString& unit) {
  // Heading("Force", "N") gives Force [N]; with no unit, just Force.
  return unit.isEmpty() ? QByteArray(name) : QByteArray(name) + " [" + unit.toUtf8() + ']';
}

// A field's text as a CSV field: the separator and line breaks would
// split it, so they become spaces.
QByteArray Field(const QString& text) {
  QString field = text;
  for (QChar& c : field) {
    // Only ';', CR and LF are replaced, so a field never adds a column or a row; quotes and commas
    // pass through unchanged.
    if (c == u';' || c == u'\r' || c == u'\n') c = u' ';
  }
  return field.toUtf8();
}

// Adds the clock's wall offset to a test's millisecond time, giving the milliseconds that IsoText
// and QDateTime take.
std::int64_t WallOf(const SealedBatch& batch, std::int64_t testMs) { return batch.data.clock.wallOffsetMs + testMs; }

// The results a test failed on, by their names ("Peak" for the peak).
QByteArray FailedOn(const capture::ReportData& d, int number) {
  const auto failed = d.figures.failed.find(number);
  if (failed == d.figures.failed.end()) return {};
  QStringList names;
  // A negative column stands for the peak; any other names its figure, and an index past the names
  // list gives an empty name.
  for (int c : failed->second) names << (c < 0 ? QStringLiteral("Peak") : d.figures.names.value(c));
  return Field(names.join(QStringLiteral(", ")));
}

}  // namespace

QByteArray SamplesText(const capture::CapturedTrace& trace, double mmPerCount, QChar s, const QString& unit) {
  // Counter columns appear only with a nonzero scale and exactly one count per force value;
  // otherwise each row holds time and force only.
  const bool counted = mmPerCount != 0 && trace.counts.size() == trace.values.size();
  QByteArray text = "Time [s];" + Heading("Force", unit) + (counted ? ";Counter;Displacement [mm];\r\n" : ";\r\n");
  // Displacement counts from the first sample at or after time 0, searched for as if timesMs were
  // sorted. With counts 100 and 120 at -5 and 0 ms at 0.01 mm a count, the rows show -0.2 and 0
  // mm. With no such sample the zero is 0.
  const std::size_t start = static_cast<std::size_t>(
      std::lower_bound(trace.timesMs.begin(), trace.timesMs.end(), std::int64_t{0}) - trace.timesMs.begin());
  const double zero = counted && start < trace.counts.size() ? trace.counts[start] : 0.0;
  for (std::size_t i = 0; i < trace.values.size(); ++i) {
    const double v = trace.values[i];
    // Times print in seconds, 1500 ms as 1.5.
    text += Exact(static_cast<double>(trace.timesMs[i]) / 1000.0, s) + ';' +
            (std::isfinite(v) ? Exact(v, s) : QByteArray()) + ';';
    if (counted) {
      text += Exact(trace.counts[i], s) + ';' + Exact((trace.counts[i] - zero) * mmPerCount, s) + ';';
    }
    text += "\r\n";
  }
  return text;
}

// Appends two tables to the rules and results ResultsText gives: one row a test, with a column per
// named figure after the fixed ones, then one row a result with its statistics.
QByteArray BatchResultsText(const SealedBatch& batch, QChar s) {
  const capture::ReportData& d = batch.data;
  const capture::BatchRecord& r = d.record;
  QByteArray text = capture::ResultsText(d.counted(), d.ruleSets, d.rules, d.clock, s, d.unit);
  text += "No.;Specimen;Start (ISO 8601);" + Heading("Peak", d.unit) + ";Verdict;Failed on;Excluded;Reason;";
  for (qsizetype c = 0; c < d.figures.names.size(); ++c) {
    text += Heading(d.figures.names[c].toUtf8().constData(), d.figures.units.value(c)) + ';';
  }
  text += "\r\n";
  for (const capture::CapturedTest& t : d.tests) {
    const auto reason = r.exclusions.find(t.number);
    const bool excluded = reason != r.exclusions.end();
    text += QByteArray::number(t.number) + ';' + Field(r.specimenOf(t.number)) + ';';
    // The start is blank when the clock only counts elapsed time or the test carries no date.
    text += (d.clock.elapsed || !t.dated ? QByteArray() : clock::IsoText(WallOf(batch, t.startMs), d.clock.utc)) + ';';
    text += Exact(t.peak, s) + ';' + capture::VerdictText(t.verdict) + ';' + FailedOn(d, t.number) + ';';
    // An excluded test shows yes and its reason; any other leaves both fields empty.
    text += QByteArray(excluded ? "yes" : "") + ';' + (excluded ? Field(reason->second) : QByteArray()) + ';';
    const auto row = d.figures.rows.find(t.number);
    for (qsizetype c = 0; c < d.figures.names.size(); ++c) {
      // A test with no row, or with a row shorter than the names list, gets empty cells for the
      // figures it lacks.
      const bool has = row != d.figures.rows.end() && static_cast<std::size_t>(c) < row->second.size();
      text += Exact(has ? std::optional(row->second[static_cast<std::size_t>(c)]) : std::nullopt, s) + ';';
    }
    text += "\r\n";
  }
  // Each result over the tests the batch counts.
  text +=
      "Result;Tests;Mean;Std. dev. (n-1);Least;Greatest;Median;Range;Cp;Cpk;Cpu;Cpl;Lower control limit;"
      "Upper control limit;Beyond the control limits;\r\n";
  // One row for each result BatchStatistics gives; with a count of 0, every figure cell is empty
  // and the count shows 0.
  for (const capture::NamedStatistics& n : capture::BatchStatistics(d)) {
    const capture::ResultStatistics& st = n.statistics;
    text += Heading(n.name.toUtf8().constData(), n.unit) + ';' + QByteArray::number(static_cast<qulonglong>(st.count)) +
            ';';
    for (const std::optional<double>& v :
         {std::optional(st.mean), std::optional(st.deviation), std::optional(st.least), std::optional(st.greatest),
          std::optional(st.median), std::optional(st.range()), st.cp, st.cpk, st.cpu, st.cpl, st.lowerControl,
          st.upperControl}) {
      text += (st.count > 0 ? Exact(v, s) : QByteArray()) + ';';
    }
    QByteArrayList beyond;
    // Places index the result's numbers, so they print as test numbers: places 0 and 2 over
    // numbers 4, 7, 9 give "4 9".
    for (std::size_t place : st.beyondControl) beyond << QByteArray::number(n.numbers.at(place));
    text += beyond.join(' ') + ";\r\n";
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
  o.insert(QStringLiteral("operator"), batch.data.record.operatorName);
  o.insert(QStringLiteral("lot"), batch.data.record.lot);
  o.insert(QStringLiteral("notes"), batch.data.record.notes);
  o.insert(QStringLiteral("specimenPattern"), batch.data.record.specimenPattern);
  o.insert(QStringLiteral("unit"), d.unit.isEmpty() ? notRecorded : d.unit);
  // An instrument is recorded only for a live capture, one with no source file and a known serial;
  // anything else reads "not recorded".
  const bool live = d.header.source.isEmpty() && !d.header.serial.isEmpty();
  if (live) {
    o.insert(QStringLiteral("instrument"), QJsonObject{{QStringLiteral("name"), d.header.instrument},
                                                       {QStringLiteral("serial"), d.header.serial},
                                                       {QStringLiteral("firmware"), d.header.firmware}});
  } else {
    o.insert(QStringLiteral("instrument"), notRecorded);
  }
  // A reviewed file keeps the name of its source.
  if (!d.header.source.isEmpty()) o.insert(QStringLiteral("source"), d.header.source);
  o.insert(QStringLiteral("tests"), static_cast<qint64>(d.tests.size()));
  o.insert(QStringLiteral("excluded"), static_cast<qint64>(batch.data.record.exclusions.size()));
  // First and last come from the ends of the tests list as it stands, and are left out with no
  // tests or with only elapsed time.
  if (!d.tests.empty() && !d.clock.elapsed) {
    o.insert(QStringLiteral("firstTest"),
             QString::fromUtf8(clock::IsoText(WallOf(batch, d.tests.front().startMs), d.clock.utc)));
    o.insert(QStringLiteral("lastTest"),
             QString::fromUtf8(clock::IsoText(WallOf(batch, d.tests.back().startMs), d.clock.utc)));
  }
  // The sealing time is always written, even where the tests' times are not.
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

// Builds the folder name from a date, then the method and lot.
QString BatchFolderName(const SealedBatch& batch) {
  const capture::ReportData& d = batch.data;
  // Dates the name by the first test's wall time, falling back to the sealing time when there are
  // no tests or only elapsed time.
  const std::int64_t at =
      !d.tests.empty() && !d.clock.elapsed ? WallOf(batch, d.tests.front().startMs) : batch.sealedMs;
  const QDateTime when =
      d.clock.utc ? QDateTime::fromMSecsSinceEpoch(at, QTimeZone::utc()) : QDateTime::fromMSecsSinceEpoch(at);
  QString name = when.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
  // Each of method and lot is trimmed and cut to 40 characters. Anything but a letter, digit, '-'
  // or '.' becomes '_', and a blank part adds nothing. Method "Tensile 5mm" with lot "A/7" adds
  // _Tensile_5mm_A_7.
  for (const QString& part : {batch.method.name, batch.data.record.lot}) {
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
