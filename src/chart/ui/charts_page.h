#pragma once

#include "capture/force_test_capture.h"
#include "capture/ui/capture_controller.h"
#include "capture/ui/capture_panel.h"
#include "capture/ui/lab_batch.h"
#include "capture/ui/methods_part.h"
#include "capture/ui/overlay_view.h"
#include "capture/ui/statistics_view.h"
#include "chart/chart_series.h"
#include "chart/charts_host.h"
#include "chart/plot_picture.h"
#include "chart/plot_view.h"
#include "chart/review_session.h"
#include "chart/ui/chart_exports.h"
#include "chart/ui/series_legend.h"
#include "history/sample_history.h"
#include "measure/force_unit.h"
#include "protocol/measurement_sample.h"
#include "ui/window_page.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vestrix::ui {
class NumberEdit;
}

namespace vestrix::chart {

// The Charts page: the live plot of the measurements, its Play/Stop button
// (the window's flag: 0 follows the newest samples, anything else stands
// still), the span of the live view, the legend that shows and hides each
// series, the value axis (automatic or a fixed range), a button that saves
// the plot as a picture and one that opens a record file for review. It
// composes its parts: the legend, the capture under the plot, the file
// under review and the exports.
class ChartsPage : public QWidget, public ui::WindowPage {
  Q_OBJECT

 public:
  // The series of the live history and of a reviewed file, in order.
  static constexpr SeriesList kLiveSeries = chart::kLiveSeries;
  static constexpr SeriesList kFileSeries = chart::kFileSeries;
  // The live spans of the span list, in milliseconds (0: everything kept).
  static constexpr std::array<std::int64_t, 5> kSpans = {10000, 60000, 600000, 3600000, 0};
  static constexpr std::size_t kDefaultCapacity = 1000000;

  ChartsPage(const std::uint8_t& playStop, ChartsHost& host, QWidget* parent = nullptr);
  ~ChartsPage() override;

  void setDecimalSeparator(QChar separator) override;
  std::vector<ui::SettingsRow> settingsRows() const override;
  // How many samples the live history keeps (takes effect before its first).
  void setCapacity(std::size_t samples);
  std::size_t capacity() const { return capacity_; }

  // A measurement message arrived, at a time of the monotonic clock.
  void addMeasurement(const protocol::MeasurementSample& sample, std::int64_t arrivalMs);
  // The instrument connected again: the next sample begins a new run.
  void connectionStarted() { newRun_ = true; }
  // The connection ended: a test under way ends, marked as interrupted.
  void connectionEnded() { capture_->connectionEnded(); }
  // The page is no longer fed (it was hidden): as for a connection that
  // ended, and the next sample begins a new run, so no line is drawn
  // across the time it was not fed.
  void feedStopped();
  // Whether the window shows the page: a hidden page is not fed, as for a
  // connection that ended (feedStopped).
  void setShown(bool shown);
  // The Play/Stop flag changed.
  void followFlag();
  // The texts changed with the language: the legend laid out anew, the
  // capture's words taken again.
  void languageChanged() override;
  // The unit of the connected instrument's strain-gauge input. A file under
  // review has none: its unit is unknown.
  void setUnit(measure::ForceUnit unit);
  measure::ForceUnit unit() const { return reviewing() ? measure::ForceUnit::Unknown : liveUnit_; }

  // The dialog for a file to review (tests put in their own); empty when
  // cancelled.
  std::function<QString()> chooseReviewFile;
  // The PC's clock, in milliseconds since the epoch (tests put in their own).
  std::function<std::int64_t()> wallClockMs;
  // Reads a record file for review, with a progress dialog that can cancel.
  void openFile();
  bool load(const QString& path);
  bool reviewing() const { return review_.active(); }
  // The file under review ("" when none).
  const QString& reviewPath() const { return review_.path(); }
  const history::SampleHistory* reviewHistory() const { return review_.history(); }
  const history::SampleHistory* liveHistory() const { return live_.get(); }
  // Shows all that is kept (the file under review, or the live history),
  // standing still; the value axis as it was before any zoom.
  void fitAll();
  // The value axis as its boxes give it.
  void applyValueAxis();
  // What the picture of the plot says above it.
  PictureTexts pictureTexts() const;

  // The parts.
  capture::CaptureController& captures() const { return *capture_; }
  ChartExports& exports() const { return *exports_; }
  capture::LabBatch& labBatch() const { return *labBatch_; }
  capture::MethodsPart& methods() const { return *methods_; }
  // The tests of what is shown: the live samples, or the file under review.
  const capture::ForceTestCapture& capture() const { return capture_->capture(); }
  void setPollPeriodMs(std::int64_t periodMs) { capture_->setPollPeriodMs(periodMs); }
  void applyCaptureRules() { capture_->applyRules(); }
  void showView(ChartView view) { capture_->showView(view); }
  ChartView view() const { return capture_->view(); }
  void chooseTest(int row) { capture_->chooseTest(row); }
  void showTest(int row) { capture_->showTest(row); }
  int chosenRow() const { return capture_->chosenRow(); }

  // The series shown on the plot, a bit each (SeriesKind; settings files
  // hold them).
  std::uint32_t seriesShown() const;
  void showSeries(std::uint32_t bits);

 signals:
  void playStopClicked();
  // A double click on the live plot: back to the live view. (Over a file
  // under review it shows the whole file: review is left by Play alone.)
  void liveRequested();

 private:
  void build();
  void buildParts();
  void applySpan();
  std::int64_t span() const;
  // The unit of what is shown on the axis, the readout and the capture.
  void showUnit();
  // The file name shown in place of the span while a file is under review.
  void showReviewName();
  // Where the file dialogs open: the folder of the file under review, else
  // of the record file.
  QString dialogFolder() const;
  void standStill();

  const std::uint8_t& playStop_;
  ChartsHost& host_;
  QChar separator_ = QLatin1Char('.');
  std::size_t capacity_ = kDefaultCapacity;
  std::unique_ptr<history::SampleHistory> live_;
  TimeBase liveBase_;
  bool newRun_ = true;
  bool shown_ = true;
  measure::ForceUnit liveUnit_ = measure::ForceUnit::Unknown;
  ReviewSession review_;
  QString lastReviewed_;  // the file last chosen for review, opened or not

  PlotView* plot_;
  capture::OverlayView* overlay_;
  capture::StatisticsView* statistics_;
  QPushButton* playStopButton_;
  QComboBox* spanList_;
  std::unique_ptr<SeriesLegend> legend_;
  QCheckBox* autoScaleBox_;
  ui::NumberEdit* minimumBox_;
  ui::NumberEdit* maximumBox_;
  QPushButton* saveImageButton_;
  QPushButton* openFileButton_;
  QPushButton* fitAllButton_;
  QLabel* spanLabel_;
  QLabel* fileLabel_;
  capture::CapturePanel* capturePanel_;
  capture::CaptureController* capture_ = nullptr;
  ChartExports* exports_ = nullptr;
  capture::LabBatch* labBatch_ = nullptr;
  capture::MethodsPart* methods_ = nullptr;
};

}  // namespace vestrix::chart
