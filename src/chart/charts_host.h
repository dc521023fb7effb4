#pragma once

#include "capture/report_data.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace vestrix::chart {

// What the Charts page and its parts need from the program around them.
class ChartsHost {
 public:
  virtual ~ChartsHost() = default;
  // A status message's text in the active language.
  virtual QString message(const QString& identifier) = 0;
  // Panel 0 of the status bar; paths: the parts that may be shortened.
  virtual void say(const QString& text, const QStringList& paths) = 0;
  // The time between records of the chosen period: a record file without
  // its clock columns is drawn at this pace.
  virtual std::int64_t recordPeriodMs() = 0;
  // The record file of the window: its folder is where the file dialogs
  // open when no file of their own came before.
  virtual QString recordFilePath() = 0;
  // Who writes a test report and of which instrument (its file or "live"
  // is the page's own).
  virtual capture::ReportHeader reportHeader() { return {}; }
};

// What the Charts page shows above its capture panel.
enum class ChartView { Time, Overlay, Statistics, Displacement };

}  // namespace vestrix::chart
