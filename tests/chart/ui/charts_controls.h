// The Charts page's controls, found by the names they carry, as a user's
// script or a screen reader would: the page itself offers behaviour, not
// widgets.
#pragma once

#include "capture/ui/capture_panel.h"
#include "capture/ui/overlay_view.h"
#include "capture/ui/statistics_view.h"
#include "chart/chart_series.h"
#include "chart/plot_view.h"
#include "ui/number_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vestrix::chart {

// A control under `page` of that name: a test cannot go on without it.
template <typename T>
T* Control(const QWidget* page, const char* name) {
  // findChild searches every descendant by object name, so a control nested at any depth under the
  // page is found; if two share a name, Qt does not say which is returned, so names must be unique
  // under the page.
  T* found = page->findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) {
    // ASSERT macros cannot be used in a function that returns a pointer, so the failure is
    // recorded with the missing name first, and abort then stops the run instead of handing
    // callers a null they would have to check.
    ADD_FAILURE() << "no control " << name;
    std::abort();
  }
  return found;
}

// The plot carries the name "Chart1", unlike the page's other Chart-prefixed controls, so renaming
// it breaks every test that calls PlotOf.
inline PlotView* PlotOf(const QWidget* page) { return Control<PlotView>(page, "Chart1"); }
inline capture::CapturePanel* CapturePanelOf(const QWidget* page) {
  return Control<capture::CapturePanel>(page, "CapturePanel");
}
inline capture::OverlayView* OverlayOf(const QWidget* page) {
  return Control<capture::OverlayView>(page, "ChartOverlay");
}
inline capture::StatisticsView* StatisticsOf(const QWidget* page) {
  return Control<capture::StatisticsView>(page, "ChartStatistics");
}
inline QPushButton* PlayStopOf(const QWidget* page) { return Control<QPushButton>(page, "BitBtn1"); }
inline QComboBox* SpanListOf(const QWidget* page) { return Control<QComboBox>(page, "ChartSpan"); }
inline QCheckBox* SeriesBoxOf(const QWidget* page, SeriesKind kind) {
  // The name is whatever SeriesControl gives for kind, so each series kind finds its own box.
  return Control<QCheckBox>(page, SeriesControl(kind));
}
inline QCheckBox* AutoScaleOf(const QWidget* page) { return Control<QCheckBox>(page, "ChartAutoScale"); }
inline ui::NumberEdit* MinimumOf(const QWidget* page) { return Control<ui::NumberEdit>(page, "ChartMinimum"); }
inline ui::NumberEdit* MaximumOf(const QWidget* page) { return Control<ui::NumberEdit>(page, "ChartMaximum"); }
inline QPushButton* SaveImageOf(const QWidget* page) { return Control<QPushButton>(page, "ChartSaveImage"); }
inline QPushButton* OpenFileOf(const QWidget* page) { return Control<QPushButton>(page, "ChartOpenFile"); }
inline QPushButton* FitAllOf(const QWidget* page) { return Control<QPushButton>(page, "ChartFitAll"); }
inline QLabel* FileLabelOf(const QWidget* page) { return Control<QLabel>(page, "ChartFileName"); }

}  // namespace vestrix::chart
