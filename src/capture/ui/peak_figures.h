#pragma once

#include "capture/force_test_capture.h"
#include "capture/peak_histogram.h"

#include <QChar>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace vestrix::capture {

// The words on the batch's figures.
struct PeakFigureTexts {
  QString peak;   // the peak's axis, with its unit
  QString tests;  // the count's axis
  QString test;   // the test number's axis
};

// The histogram of the completed tests' peaks, the limits marked on its
// axis (the band between them shaded). Bars of failed peaks' bins red.
void DrawPeakHistogram(QPainter& painter, const QRect& area, const capture::Histogram& histogram,
                       std::optional<double> lower, std::optional<double> upper, const PeakFigureTexts& texts,
                       QChar separator);

// The run chart: each completed test's peak by its number, joined in
// order, failed ones red, with the limits band and the peaks' mean; as an
// individuals control chart, the control limits 3 sigma from the mean
// (sigma from the moving range) and the peaks beyond them ringed.
void DrawPeakRunChart(QPainter& painter, const QRect& area, const std::vector<capture::CapturedTest>& tests,
                      std::optional<double> lower, std::optional<double> upper, const PeakFigureTexts& texts,
                      QChar separator);

}  // namespace vestrix::capture
