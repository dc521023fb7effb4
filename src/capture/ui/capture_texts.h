#pragma once

#include "capture/force_test_capture.h"
#include "chart/charts_host.h"

#include <QChar>
#include <QString>

#include <cstdint>

namespace vestrix::capture {

// The line under the results table: the batch's counts, its peaks and,
// where one set of limits holds for it, Cp and Cpk. unit: "" for none.
QString BatchLine(chart::ChartsHost& host, const capture::ForceTestCapture& capture, const QString& unit,
                  QChar separator);

// The test under way: since when (on the PC's clock) and how many samples;
// flagged when it has outlasted ten times the longest test of the batch,
// as levels that no longer fit the signal leave a test open for good.
struct OpenTestLine {
  QString text;
  bool overlong = false;
};
OpenTestLine OpenTestText(chart::ChartsHost& host, const capture::ForceTestCapture& capture,
                          const capture::ForceTestCapture::OpenTest& open, std::int64_t wallOffsetMs,
                          std::int64_t nowMs, QChar separator);

}  // namespace vestrix::capture
