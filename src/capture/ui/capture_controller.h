#pragma once

#include "capture/capture_run.h"
#include "capture/captured_trace.h"
#include "capture/force_test_capture.h"
#include "capture/report_data.h"
#include "chart/charts_host.h"
#include "chart/plot_view.h"
#include "chart/review_session.h"
#include "measure/force_unit.h"
#include "methods/method.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vestrix::capture {

class CapturePanel;
class OverlayView;
class StatisticsView;

// The capture part of the Charts page: feeds the live samples and the file
// under review to the capture, and shows what it took (the results table
// and the batch line, the test under way, the limits, levels and peaks on
// the plot, the overlay and the statistics), and chooses tests.
class CaptureController : public QObject {
  Q_OBJECT

 public:
  struct Views {
    chart::PlotView* plot;
    OverlayView* overlay;
    StatisticsView* statistics;
    CapturePanel* panel;
  };
  CaptureController(chart::ChartsHost& host, chart::ReviewSession& review, Views views, QObject* parent = nullptr);

  // The live samples as the page keeps them, and the clock they are read by.
  void setLive(const history::SampleHistory* history, const chart::TimeBase& base);
  void setDecimalSeparator(QChar separator);
  // The instrument's unit, as it says it.
  void setInstrumentUnit(measure::ForceUnit unit);
  // The unit chosen for the live tests (the panel's list, taken with the
  // rules): "" for the instrument's own, else a method's. Converted from
  // the instrument's while it says its unit; false when it does not (or
  // not yet): nothing is converted then.
  const QString& captureUnit() const { return captureUnit_; }
  bool converted() const { return captureUnit_.isEmpty() || unit_ == captureUnit_; }
  QChar decimalSeparator() const { return separator_; }
  // The encoder's scale of the method used last (none: no displacement),
  // for the force against the displacement.
  void setDisplacementScale(const methods::DisplacementScale& scale);
  const methods::DisplacementScale& displacementScale() const { return scale_; }
  // The unit of what is shown ("" for none): the live tests' or, for a
  // file under review, the instrument's (the file does not say).
  QString unitSymbol() const;
  // The unit of the live tests.
  const QString& liveUnit() const { return unit_; }
  // The time between two polls of the instrument: a longer gap between a
  // live test's samples counts as missed polls.
  void setPollPeriodMs(std::int64_t periodMs) { run_.setPollPeriodMs(periodMs); }

  // A live sample of the strain-gauge input, taken while the capture is armed.
  // With the counter's value beside it: a test stand's travel, for the
  // displacement of a method that has a scale.
  void feed(std::int64_t arrivalMs, double value, std::optional<float> counter = std::nullopt);
  // Asked before new rules (or another unit) take effect: false keeps the
  // rules in effect, and puts them back in the boxes (a lab's batch is
  // judged by one set of rules). None: always. A new unit starts the
  // tests anew: those so far are in the old one.
  std::function<bool(bool unitChanged)> rulesChange;
  // A new batch of the live tests: those so far forgotten, capture goes on.
  void startBatch();
  // A batch kept through a restart, its tests' times on the clock of the
  // live samples (wallOffsetMs added gives the PC's clock).
  void restoreBatch(std::vector<CapturedTest> tests, std::vector<CaptureSettings> ruleSets,
                    std::vector<CapturedTrace> traces, std::int64_t wallOffsetMs);
  const CaptureRun& liveRun() const { return run_; }
  // The live test at this place judged on its results beyond the peak
  // (ForceTestCapture::judgeOnResults): those it failed on named in the
  // window's language ("" none), counted again, and shown.
  void judgeOnResults(std::size_t index, const QString& failedOn);
  // The clock of the live samples: their time plus it is the PC's clock.
  std::int64_t liveWallOffsetMs() const { return liveBase_.wallOffsetMs; }
  // The samples stopped: a test under way ends, marked as interrupted.
  void connectionEnded();
  // The rules as the boxes give them (after an edit, or a load of the settings).
  void applyRules();
  // A file came under review (its tests captured), or review ended.
  void reviewChanged();
  // The words of the panel in the language now chosen.
  void languageChanged();

  // The tests of what is shown: the live samples, or the file under review.
  const capture::ForceTestCapture& capture() const { return review_.active() ? review_.tests() : run_.capture(); }
  const capture::ForceTestCapture& liveCapture() const { return run_.capture(); }
  // The clock of what is shown.
  const chart::TimeBase& base() const { return review_.active() ? review_.base() : liveBase_; }

  void showResults();
  void showOpenTest();
  // The limits, the levels (while armed) and the tests' peaks on the plot.
  void showGuides();
  // The view above the capture panel.
  void showView(chart::ChartView view);
  chart::ChartView view() const { return view_; }
  // Chooses a test: its row in the table, its curve on the overlay; on the
  // time plot also shown there.
  void chooseTest(int row);
  // Shows a captured test: shaded, zoomed to fit with what was kept of it.
  void showTest(int row);
  // The test chosen in the table (-1: none).
  int chosenRow() const;
  // Each test's kept samples, as far as they are still held.
  std::vector<capture::CapturedTrace> traces() const;
  std::optional<capture::CapturedTrace> traceOf(const capture::CapturedTest& test) const;
  // What a test report of what is shown says, made at createdMs.
  capture::ReportData reportData(std::int64_t createdMs) const;
  // The live tests as they stand, to be reported as a batch: the samples of
  // those still waiting for their time after the end close with what they
  // have (and are said kept).
  capture::ReportData finishLive(std::int64_t createdMs);

 signals:
  // A test is to be looked at: the view stands still first.
  void standStill();
  // A live test's samples are kept (its time after the end has passed, or
  // the samples stopped): the test at this place of the live tests.
  void testKept(std::size_t index);
  // New rules were taken (or the typed ones refused), last in applyRules.
  void rulesApplied();

 private:
  bool armed() const;
  void showUnit();
  // Says each live test whose samples were kept since it last looked.
  void noticeKept();
  // The overlay and the statistics, when shown, from the tests of now.
  void showFigures();
  // Where a test of a number is in the table (-1: nowhere).
  int rowOfTest(int number) const;

  chart::ChartsHost& host_;
  chart::ReviewSession& review_;
  Views views_;
  chart::ChartView view_ = chart::ChartView::Time;
  QChar separator_ = QLatin1Char('.');
  measure::ForceUnit instrumentUnit_ = measure::ForceUnit::Unknown;
  QString captureUnit_;  // asked for ("" the instrument's)
  QString unit_;         // in effect for the live tests
  double factor_ = 1;    // the instrument's values times it are in unit_
  methods::DisplacementScale scale_;
  const history::SampleHistory* live_ = nullptr;
  chart::TimeBase liveBase_;
  // Each live test's samples are kept as it ends, for the overlay and the
  // report of a batch longer than the history (bounded: ~25 MB).
  static constexpr std::size_t kLiveTraceSamples = 2'000'000;
  capture::CaptureRun run_{capture::CaptureSettings{}, kLiveTraceSamples};
  std::int64_t lastArrivalMs_ = 0;
  std::size_t kept_ = 0;             // live traces said as kept
  std::map<int, QString> failedOn_;  // by the live tests' numbers
};

}  // namespace vestrix::capture
