#pragma once

#include "figures/result_limits.h"
#include "figures/test_figures.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QWidget;

namespace vestrix::capture {

// What the dialog says, in the window's language: its captions, the
// figures' names, the choices of where the work ends and what the
// stiffness's window is given in.
struct MethodResultsWords {
  QStringList captions;  // title; rate from; rate to; work to; stiffness by; from; to; force at [s]; force at [mm]; mm
                         // at force; result; lower; upper
  QStringList figures;
  QStringList workTo;
  QStringList windowBy;
};

using MethodResults = std::pair<figures::FiguresChoice, figures::ResultLimits>;

// Edits where a method's results beyond the peak are read and their
// limits; nullopt when cancelled. A box that holds no number is marked
// and the dialog stays open; an empty box is none (the points, the limits).
std::optional<MethodResults> EditMethodResults(QWidget* parent, const QString& method, const MethodResults& results,
                                               const MethodResultsWords& words, QChar separator);

}  // namespace vestrix::capture
