#pragma once

#include "figures/result_limits.h"
#include "figures/test_figures.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace vestrix::methods {

// A method's results beyond the peak in its file: where they are read and
// their limits, as {"rateFromPercent": 10, "rateToPercent": 90, "workTo":
// "peak" | "end", "stiffnessBy": "peakShare" | "force" | "displacement",
// "stiffnessFrom": 20, "stiffnessTo": 80, "forceAtSeconds", "forceAtMm",
// "mmAtForce" (null: not asked), "limits": {"work": {"lower": 900,
// "upper": null}, ...}}; a method without it reads the defaults, no limits.
QJsonObject ResultsObject(const figures::FiguresChoice& choice, const figures::ResultLimits& limits);
// Reads the method's "results" (undefined: the defaults); why not, or "".
QString ReadResults(const QJsonValue& value, figures::FiguresChoice* choice, figures::ResultLimits* limits);
// Why a choice and its limits cannot be kept ("" when they can): shares
// of the peak 0 to 100, each window's start before its end, times and
// displacements finite (a time not before the start), no lower limit
// above its upper.
QString ResultsProblem(const figures::FiguresChoice& choice, const figures::ResultLimits& limits);

}  // namespace vestrix::methods
