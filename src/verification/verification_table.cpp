/*
 * Turns verification results into the text table the certificate and the command line show.
 * TableColumns builds the headings and TableRows builds one row per result point. A row lines up
 * with the headings only when TableColumns is given the record's decreasing flag and a series
 * count equal to each point's number of increasing readings. Missing values show as kNone.
 */
#include "verification/verification_table.h"

namespace vestrix::verification {

namespace {

const QString kNone = QStringLiteral("-");

QString Reading(const std::optional<double>& value, QChar separator) {
  return value ? ReadingText(*value, separator) : kNone;
}

}  // namespace

QStringList TableColumns(int series, bool decreasing) {
  QStringList columns{QStringLiteral("%"), QStringLiteral("F")};
  // With 3 series and decreasing runs the headings are: %, F, X1, X2, X3, X', X̄, q %, b %, v %.
  for (int s = 1; s <= series; ++s) columns << QStringLiteral("X%1").arg(s);
  if (decreasing) columns << QStringLiteral("X'");
  columns << QStringLiteral("X\u0304") << QStringLiteral("q %") << QStringLiteral("b %");
  if (decreasing) columns << QStringLiteral("v %");
  return columns;
}

QString PercentText(const std::optional<double>& value, QChar separator) {
  if (!value) return kNone;
  QString text = QString::number(*value, 'f', 3);
  // Zero counts as positive: 0 gives "+0.000", and -0.25 with ',' gives "-0,250".
  if (*value >= 0) text.prepend(QLatin1Char('+'));
  if (separator != QLatin1Char('.')) text.replace(QLatin1Char('.'), separator);
  return text;
}

std::vector<QStringList> TableRows(const VerificationRecord& record, const VerificationResults& results,
                                   QChar separator) {
  std::vector<QStringList> rows;
  for (const PointResult& p : results.points) {
    QStringList row{QString::number(p.percent, 'g', 10), ReadingText(p.load, separator)};
    for (const std::optional<double>& x : p.increasing) row << Reading(x, separator);
    if (record.setup.decreasing) row << Reading(p.decreasing, separator);
    row << Reading(p.mean, separator) << PercentText(p.q, separator) << PercentText(p.b, separator);
    if (record.setup.decreasing) row << PercentText(p.v, separator);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace vestrix::verification
