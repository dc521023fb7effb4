#pragma once

#include "verification/verification_results.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace vestrix::verification {

// The table of readings and errors the certificate and the command line
// show: per point its % of the range, the load, each series' reading, the
// decreasing one where run, the mean, q, b and v (in %); "-" where there is
// none. The readings as the CSV writes them.
QStringList TableColumns(int series, bool decreasing);
std::vector<QStringList> TableRows(const VerificationRecord& record, const VerificationResults& results,
                                   QChar separator = QLatin1Char('.'));
// An error in % with two decimals, signed.
QString PercentText(const std::optional<double>& value, QChar separator = QLatin1Char('.'));

}  // namespace vestrix::verification
