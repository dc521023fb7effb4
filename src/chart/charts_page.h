#pragma once

#include "capture/capture_run.h"
#include "capture/force_test_capture.h"
#include "capture/report_data.h"
#include "chart/capture_panel.h"
#include "chart/chart_series.h"
#include "chart/overlay_view.h"
#include "chart/plot_picture.h"
#include "chart/plot_view.h"
#include "chart/report_job.h"
#include "chart/statistics_view.h"
#include "history/sample_history.h"
#include "measure/force_unit.h"
#include "protocol/measurement_sample.h"
#include "ui/window_page.h"

#include <QString>
#include <QStringList>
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

// What the Charts page needs from the program around it.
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
enum class ChartView { Time, Overlay, Statistics };

// The Charts page: the live plot of the measurements, its Play/Stop button
// (the window's flag: 0 follows the newest samples, anything else stands
// still), the span of the live view, the legend that shows and hides each
// series, the value axis (automatic or a fixed range), a button that saves
// the plot as a picture and one that opens a record file for review.
class ChartsPage : public QWidget, public ui::WindowPage {
  Q_OBJECT

 public:
  // The series of the live history and of a reviewed file, in order.
  static constexpr std::array<SeriesKind, 5> kLiveSeries = {SeriesKind::Tens, SeriesKind::Counter, SeriesKind::Analog,
                                                            SeriesKind::Min, SeriesKind::Max};
  static constexpr std::array<SeriesKind, 5> kFileSeries = {SeriesKind::Tens, SeriesKind::Counter, SeriesKind::Analog,
                                                            SeriesKind::Out1, SeriesKind::Out2};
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
  void connectionEnded();
  // The page is no longer fed (it was hidden): as for a connection that
  // ended, and the next sample begins a new run, so no line is drawn
  // across the time it was not fed.
  void feedStopped();
  // The Play/Stop flag changed.
  void followFlag();
  // The texts changed with the language: the legend laid out anew, the
  // capture's words taken again.
  void languageChanged() override;
  // The unit of the connected instrument's strain-gauge input. A file under
  // review has none: its unit is unknown.
  void setUnit(measure::ForceUnit unit);
  measure::ForceUnit unit() const { return reviewing() ? measure::ForceUnit::Unknown : liveUnit_; }

  // The dialogs (tests put in their own): a file to review, a file for the
  // picture, a file for the results (as typed, before the extension is
  // added); empty when cancelled. Whether to replace the file that will be
  // written, which exists.
  std::function<QString()> chooseReviewFile;
  std::function<QString()> chooseImageFile;
  std::function<QString()> chooseResultsFile;
  std::function<QString()> chooseReportFile;
  std::function<QString()> chooseSamplesFile;
  std::function<bool(const QString& path)> confirmReplace;
  // Makes a test report's drawing into a PDF, in the window's language (the
  // program puts it in: the report is a layer above the page). Called on
  // the GUI thread; the drawing it gives runs on a thread of its own.
  std::function<ReportJob::Drawing(capture::ReportData data)> reportDrawing;
  // The PC's clock, in milliseconds since the epoch (tests put in their own).
  std::function<std::int64_t()> wallClockMs;
  // Reads a record file for review, with a progress dialog that can cancel.
  void openFile();
  bool load(const QString& path);
  bool reviewing() const { return review_ != nullptr; }
  // The file under review ("" when none).
  const QString& reviewPath() const { return reviewPath_; }
  // Shows all that is kept (the file under review, or the live history),
  // standing still; the value axis as it was before any zoom.
  void fitAll();
  // Saves the plot as a PNG picture at the screen's pixel ratio.
  void saveImage();
  // A PNG, or a vector PDF when the name ends in ".pdf": the plot with a
  // title, the date and a legend above it.
  bool saveImage(const QString& path);
  // The same picture on the clipboard (Ctrl+C on the page).
  void copyImage();
  // What the picture says above the plot.
  PictureTexts pictureTexts() const;

  PlotView* plot() const { return plot_; }
  CapturePanel* capturePanel() const { return capturePanel_; }
  // The tests of what is shown: the live samples, or the file under review.
  const capture::ForceTestCapture& capture() const { return reviewing() ? reviewCapture_ : liveCapture(); }
  // The time between two polls of the instrument: a longer gap between a
  // live test's samples counts as missed polls.
  void setPollPeriodMs(std::int64_t periodMs) { liveRun_.setPollPeriodMs(periodMs); }
  // The rules as the boxes give them (after an edit, or a load of the settings).
  void applyCaptureRules();
  // The value axis as its boxes give it.
  void applyValueAxis();
  // Shows a captured test: shaded, zoomed to fit with what was kept of it.
  void showTest(int row);
  // Writes the results of what is shown (tests and batch) to a file.
  void exportResults();
  bool exportResults(const QString& path);
  // The chosen test's samples (those before and after it too) to a file.
  void exportTestSamples();
  bool exportTestSamples(const QString& path);
  // The test report of what is shown, as a PDF: drawn off the GUI thread,
  // written once drawn (reportWritten says how it went). False when a
  // report is being drawn already.
  void writeReport();
  bool writeReport(const QString& path);
  bool reportBusy() const { return reportJob_->busy(); }
  capture::ReportData reportData() const;
  // Each test's kept samples, as far as they are still held.
  std::vector<capture::CapturedTrace> traces() const;
  std::optional<capture::CapturedTrace> traceOf(const capture::CapturedTest& test) const;

  // The view above the capture panel.
  void showView(ChartView view);
  ChartView view() const { return view_; }
  OverlayView* overlay() const { return overlay_; }
  StatisticsView* statistics() const { return statistics_; }
  // Chooses a test: its row in the table, its curve on the overlay; on the
  // time plot also shown there.
  void chooseTest(int row);
  // The test chosen in the table (-1: none).
  int chosenRow() const;
  const history::SampleHistory* liveHistory() const { return live_.get(); }
  const history::SampleHistory* reviewHistory() const { return review_.get(); }
  QPushButton* playStopButton() const { return playStopButton_; }
  QComboBox* spanList() const { return spanList_; }
  QCheckBox* seriesBox(SeriesKind kind) const { return seriesBoxes_[static_cast<std::size_t>(kind)]; }
  QCheckBox* autoScaleBox() const { return autoScaleBox_; }
  ui::NumberEdit* minimumBox() const { return minimumBox_; }
  ui::NumberEdit* maximumBox() const { return maximumBox_; }
  QPushButton* saveImageButton() const { return saveImageButton_; }
  QPushButton* openFileButton() const { return openFileButton_; }
  QPushButton* fitAllButton() const { return fitAllButton_; }
  QLabel* fileLabel() const { return fileLabel_; }

 signals:
  void playStopClicked();
  // A report asked for was written to its file, or not.
  void reportWritten(const QString& path, bool written);
  // A double click on the live plot: back to the live view. (Over a file
  // under review it shows the whole file: review is left by Play alone.)
  void liveRequested();

 private:
  void build();
  void showSeriesOf(const std::array<SeriesKind, 5>& series, const std::array<bool, 5>& present);
  std::array<bool, 5> present_{true, true, true, true, true};
  void seriesToggled(SeriesKind kind, bool visible);
  void applySpan();
  std::int64_t span() const;

  void captureFile();
  void showCaptureResults();
  // The test under way (live): since when, how many samples, and whether it
  // has outlasted ten times the longest test of the batch.
  void showOpenTest();
  const capture::ForceTestCapture& liveCapture() const { return liveRun_.capture(); }
  void reportDrawn(const QByteArray& pdf);
  // The limits, the levels (while armed) and the tests' peaks on the plot.
  void showGuides();
  // The overlay and the statistics, when shown, from the tests of now.
  void showFigures();
  // Where a test of a number is in the table (-1: nowhere).
  int rowOfTest(int number) const;
  ChartView view_ = ChartView::Time;
  // The unit of what is shown on the axis, the readout and the capture.
  void showUnit();
  measure::ForceUnit liveUnit_ = measure::ForceUnit::Unknown;
  // Where the file dialogs open: the folder of the file under review, else
  // of the record file.
  QString dialogFolder() const;

 public:
  // Where the save dialogs open: the folder of the file saved last, else
  // where the dialogs open.
  QString saveDialogFolder() const;

 private:
  // The file name shown in place of the span while a file is under review.
  void showReviewName();

  const std::uint8_t& playStop_;
  ChartsHost& host_;
  QChar separator_ = QLatin1Char('.');
  std::size_t capacity_ = kDefaultCapacity;
  std::unique_ptr<history::SampleHistory> live_;
  TimeBase liveBase_;
  bool newRun_ = true;
  std::unique_ptr<history::SampleHistory> review_;
  TimeBase reviewBase_;
  QString reviewPath_;
  QString lastReviewed_;  // the file last chosen for review, opened or not
  QString lastSaved_;     // the file last chosen in a save dialog

  PlotView* plot_;
  OverlayView* overlay_;
  StatisticsView* statistics_;
  QPushButton* playStopButton_;
  QComboBox* spanList_;
  std::array<QCheckBox*, kSeriesKinds> seriesBoxes_{};
  QCheckBox* autoScaleBox_;
  ui::NumberEdit* minimumBox_;
  ui::NumberEdit* maximumBox_;
  QPushButton* saveImageButton_;
  QPushButton* openFileButton_;
  QPushButton* fitAllButton_;
  QLabel* spanLabel_;
  QLabel* fileLabel_;
  CapturePanel* capturePanel_;
  // Each live test's samples are kept as it ends, for the overlay and the
  // report of a batch longer than the history (bounded: ~25 MB).
  static constexpr std::size_t kLiveTraceSamples = 2'000'000;
  capture::CaptureRun liveRun_{capture::CaptureSettings{}, kLiveTraceSamples};
  std::int64_t lastArrivalMs_ = 0;
  capture::ForceTestCapture reviewCapture_;
  std::vector<std::pair<std::int64_t, std::int64_t>> reviewUndated_;  // the file's runs without the clock
  ReportJob* reportJob_;
  QString reportPath_;  // of the report being drawn
};

}  // namespace vestrix::chart
