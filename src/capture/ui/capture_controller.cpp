#include "capture/ui/capture_controller.h"

#include "capture/rule_sets.h"
#include "capture/ui/capture_panel.h"
#include "capture/ui/capture_texts.h"
#include "capture/ui/overlay_view.h"
#include "capture/ui/statistics_view.h"
#include "measure/force_conversion.h"
#include "protocol/format_fixed.h"
#include "ui/number_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace vestrix::capture {

CaptureController::CaptureController(chart::ChartsHost& host, chart::ReviewSession& review, Views views,
                                     QObject* parent)
    : QObject(parent), host_(host), review_(review), views_(views) {
  run_.setPollPeriodMs(15);
  CapturePanel* panel = views_.panel;
  connect(panel, &CapturePanel::rulesEdited, this, [this] { applyRules(); });
  connect(panel, &CapturePanel::testChosen, this, [this](int row) { chooseTest(row); });
  connect(panel, &CapturePanel::viewChosen, this, [this](int v) { showView(static_cast<chart::ChartView>(v)); });
  connect(views_.overlay, &OverlayView::testChosen, this, [this](int number) { chooseTest(rowOfTest(number)); });
  connect(panel->clearButton(), &QPushButton::clicked, this, [this] {
    if (review_.active()) {
      review_.tests().clear();
    } else {
      run_.clear();
    }
    showResults();
  });
}

void CaptureController::setLive(const history::SampleHistory* history, const chart::TimeBase& base) {
  live_ = history;
  liveBase_ = base;
}

void CaptureController::setDecimalSeparator(QChar separator) {
  separator_ = separator;
  views_.panel->results()->setDecimalSeparator(separator);
}

void CaptureController::setInstrumentUnit(measure::ForceUnit unit) {
  instrumentUnit_ = unit;
  showUnit();
}

QString CaptureController::unitSymbol() const {
  return review_.active() ? measure::UnitSymbol(instrumentUnit_) : unit_;
}

void CaptureController::showUnit() {
  unit_ = measure::UnitSymbol(instrumentUnit_);
  factor_ = 1;
  if (!captureUnit_.isEmpty() && captureUnit_ != unit_) {
    if (const std::optional<double> factor = measure::ConversionFactor(instrumentUnit_, captureUnit_)) {
      factor_ = *factor;
      unit_ = captureUnit_;
    }
  }
  views_.panel->setValueUnit(unit_);
  views_.panel->results()->setValueUnit(unitSymbol());
}

bool CaptureController::armed() const { return views_.panel->armBox()->isChecked(); }

void CaptureController::feed(std::int64_t arrivalMs, double value, std::optional<float> counter) {
  if (!armed()) return;
  lastArrivalMs_ = arrivalMs;
  const bool wasOpen = run_.capture().inTest();
  const bool ended = run_.feed(arrivalMs, value * factor_, counter);
  if (ended && !review_.active()) showResults();
  noticeKept();
  // The test under way, a few times a second: not a repaint every poll.
  const std::optional<capture::ForceTestCapture::OpenTest> open = run_.capture().openTest();
  if (ended || wasOpen != run_.capture().inTest() || (open && open->samples % 16 == 0)) showOpenTest();
}

void CaptureController::connectionEnded() {
  if (run_.interrupt() && !review_.active()) showResults();
  noticeKept();
  showOpenTest();
}

void CaptureController::noticeKept() {
  // One at a time: a handler may start a new batch, which forgets them.
  while (kept_ < run_.traces().size()) emit testKept(kept_++);
}

void CaptureController::startBatch() {
  run_.clear();
  kept_ = 0;
  failedOn_.clear();
  showResults();
  showOpenTest();
}

void CaptureController::restoreBatch(std::vector<CapturedTest> tests, std::vector<CaptureSettings> ruleSets,
                                     std::vector<CapturedTrace> traces, std::int64_t wallOffsetMs) {
  if (live_ == nullptr) liveBase_.wallOffsetMs = wallOffsetMs;
  run_.restore(std::move(tests), std::move(ruleSets), std::move(traces));
  kept_ = run_.traces().size();
  failedOn_.clear();
  showResults();
}

void CaptureController::judgeOnResults(std::size_t index, const QString& failedOn) {
  run_.judgeOnResults(index, failedOn.isEmpty());
  if (!failedOn.isEmpty()) failedOn_[run_.capture().tests().at(index).number] = failedOn;
  if (review_.active()) return;
  views_.panel->results()->verdictsChanged();
  showResults();
}

void CaptureController::setDisplacementScale(const methods::DisplacementScale& scale) {
  if (scale == scale_) return;
  scale_ = scale;
  showFigures();
}

void CaptureController::applyRules() {
  const capture::CaptureSettings rules = views_.panel->rules(run_.capture().settings(), separator_);
  const QString unit = views_.panel->chosenUnit();
  const bool unitChanged = unit != captureUnit_;
  if (rulesChange && (rules != run_.capture().settings() || unitChanged)) {
    // Asked in a dialog of its own: what it did is read anew after it.
    const capture::CaptureSettings from = run_.capture().settings();
    if (!rulesChange(unitChanged)) {
      views_.panel->showRules(from, separator_);
      views_.panel->showUnit(captureUnit_);
      emit rulesApplied();
      return;
    }
  }
  if (unitChanged) {
    captureUnit_ = unit;
    showUnit();
    if (!run_.capture().tests().empty()) startBatch();
  }
  // A change of direction ends a test under way, as interrupted.
  bool ended = run_.setSettings(rules);
  review_.tests().setSettings(rules);
  // Disarmed, a test under way is closed as interrupted, and the next
  // arming starts as the first did.
  if (!armed()) ended |= run_.interrupt();
  if (ended && !review_.active()) showResults();
  noticeKept();
  showOpenTest();
  showGuides();
  // Over a file every sample is at hand: captured and judged again.
  if (review_.active()) reviewChanged();
  emit rulesApplied();
}

void CaptureController::reviewChanged() {
  review_.captureTests(run_.capture().settings(), armed());
  showResults();
  showOpenTest();
}

void CaptureController::languageChanged() {
  showResults();
  // What each rule takes, on its box.
  const QStringList hints = host_.message(QStringLiteral("TXT_CAPTURE_RULES")).split(QLatin1Char(';'));
  for (int f = 0; f < CapturePanel::kFields; ++f) {
    views_.panel->box(static_cast<CapturePanel::Field>(f))->setToolTip(hints.value(f));
  }
  const QStringList views = host_.message(QStringLiteral("TXT_CAPTURE_VIEWS")).split(QLatin1Char(';'));
  QComboBox* list = views_.panel->viewList();
  for (int v = 0; v < list->count(); ++v) list->setItemText(v, views.value(v));
}

void CaptureController::showOpenTest() {
  QLabel* label = views_.panel->openLabel();
  const std::optional<capture::ForceTestCapture::OpenTest> open = run_.capture().openTest();
  if (!open || review_.active()) {
    label->clear();
    return;
  }
  const OpenTestLine line =
      OpenTestText(host_, run_.capture(), *open, liveBase_.wallOffsetMs, lastArrivalMs_, separator_);
  label->setText(line.text);
  label->setStyleSheet(line.overlong ? QStringLiteral("color: #c81e1e; font-weight: bold;") : QString());
}

void CaptureController::showResults() {
  CaptureResultsModel* results = views_.panel->results();
  results->setTexts(host_.message(QStringLiteral("TXT_CAPTURE_COLUMNS")).split(QLatin1Char(';')),
                    host_.message(QStringLiteral("TXT_CAPTURE_ENDS")).split(QLatin1Char(';')));
  QTableView* table = views_.panel->table();
  // The newest row is followed while the view is at the bottom and nothing
  // is chosen; a row the user looks at stays where it is.
  const QScrollBar* bar = table->verticalScrollBar();
  const bool follow = bar->value() == bar->maximum() && !table->selectionModel()->hasSelection();
  results->showTests(&capture().tests(), {base().wallOffsetMs, base().elapsed});
  results->setFailedOn(review_.active() ? nullptr : &failedOn_);
  if (follow) table->scrollToBottom();
  results->setValueUnit(unitSymbol());
  views_.panel->batchLabel()->setText(BatchLine(host_, capture(), unitSymbol(), separator_));
  showGuides();
  showFigures();
}

void CaptureController::showGuides() {
  const capture::CaptureSettings& rules = run_.capture().settings();
  // The plot shows the instrument's values: the live rules and tests, in
  // another unit, are drawn back in its (a file is captured as it stands).
  const double toPlot = review_.active() ? 1 : 1 / factor_;
  const auto onPlot = [&](std::optional<double> v) { return v ? std::optional(*v * toPlot) : std::nullopt; };
  chart::PlotGuides guides;
  guides.lowerLimit = onPlot(rules.lowerLimit);
  guides.upperLimit = onPlot(rules.upperLimit);
  if (armed()) {
    guides.startLevel = onPlot(rules.startLevel);
    guides.endLevel = onPlot(rules.endLevel);
  }
  const QString unit = unitSymbol();
  // Every peak is marked; labelled only where labels stay readable: the
  // chosen test, the last few and the highest and lowest peak.
  const std::vector<capture::CapturedTest>& tests = capture().tests();
  constexpr std::size_t kLastLabelled = 5;
  const int chosen = chosenRow();
  std::optional<std::size_t> highest, lowest;
  for (std::size_t i = 0; i < tests.size(); ++i) {
    if (tests[i].end == capture::EndReason::Interrupted) continue;
    if (!highest || tests[i].peak > tests[*highest].peak) highest = i;
    if (!lowest || tests[i].peak < tests[*lowest].peak) lowest = i;
  }
  for (std::size_t i = 0; i < tests.size(); ++i) {
    const capture::CapturedTest& t = tests[i];
    if (t.end == capture::EndReason::Interrupted) continue;  // its peak may be still to come
    const bool labelled =
        static_cast<int>(i) == chosen || i + kLastLabelled >= tests.size() || i == highest || i == lowest;
    QString text;
    if (labelled) {
      text = protocol::FormatFixed(t.peak, 15, 4, separator_).trimmed();
      if (!unit.isEmpty()) text += QLatin1Char(' ') + unit;
    }
    guides.peaks.push_back({t.peakMs, t.peak * toPlot, text});
  }
  views_.plot->setGuides(std::move(guides));
}

void CaptureController::showView(chart::ChartView view) {
  view_ = view;
  views_.panel->viewList()->setCurrentIndex(static_cast<int>(view));
  views_.plot->setVisible(view == chart::ChartView::Time);
  // The force against the displacement is the overlay on another axis.
  views_.overlay->setVisible(view == chart::ChartView::Overlay || view == chart::ChartView::Displacement);
  views_.statistics->setVisible(view == chart::ChartView::Statistics);
  showFigures();
}

void CaptureController::showFigures() {
  // The limits band where every rule set of the batch agrees on it.
  const capture::LimitPair limits =
      capture::CommonLimits(capture::GroupByRuleSet(capture().tests(), capture().ruleSets()), capture().settings());
  const QStringList titles = host_.message(QStringLiteral("TXT_FIGURE_TITLES")).split(QLatin1Char(';'));
  const QString unit = unitSymbol();
  const QString peak = unit.isEmpty() ? titles.value(3) : titles.value(3) + QStringLiteral(" [") + unit + ']';
  if (view_ == chart::ChartView::Overlay || view_ == chart::ChartView::Displacement) {
    BatchOverlay& overlay = views_.overlay->overlay();
    // The traces are cut anew only when the tests (or the axis) changed;
    // a file's tests have no displacement.
    const double mmPerCount = view_ == chart::ChartView::Displacement && !review_.active() ? scale_.mmPerCount() : 0;
    std::vector<capture::CapturedTrace> now = traces();
    if (now != overlay.traces() || mmPerCount != overlay.mmPerCount()) overlay.setTraces(std::move(now), mmPerCount);
    views_.overlay->setNote(view_ == chart::ChartView::Displacement && mmPerCount == 0
                                ? host_.message(QStringLiteral("TXT_NO_DISPLACEMENT"))
                                : QString());
    overlay.setLimits(limits.lower, limits.upper);
    // The plot's title for the instrument's values; the live tests' own unit where it differs.
    QString title = views_.plot->valueTitle();
    if (!review_.active() && factor_ != 1)
      title = title.left(title.lastIndexOf(QStringLiteral(" ["))) + " [" + unit_ + ']';
    overlay.setTexts(mmPerCount != 0 ? host_.message(QStringLiteral("TXT_DISPLACEMENT_TITLE")) : titles.value(0), title,
                     separator_);
    const int row = chosenRow();
    overlay.setChosen(row >= 0 ? capture().tests()[static_cast<std::size_t>(row)].number : 0);
    views_.overlay->update();
  }
  if (view_ == chart::ChartView::Statistics) {
    views_.statistics->setTexts({peak, titles.value(1), titles.value(2)}, separator_);
    views_.statistics->setBatch(&capture().tests(), limits.lower, limits.upper);
  }
}

int CaptureController::rowOfTest(int number) const {
  const std::vector<capture::CapturedTest>& tests = capture().tests();
  for (std::size_t i = 0; i < tests.size(); ++i) {
    if (tests[i].number == number) return static_cast<int>(i);
  }
  return -1;
}

int CaptureController::chosenRow() const {
  const QModelIndexList rows = views_.panel->table()->selectionModel()->selectedRows();
  const int row = rows.isEmpty() ? -1 : rows.front().row();
  return row < static_cast<int>(capture().tests().size()) ? row : -1;
}

void CaptureController::chooseTest(int row) {
  if (row < 0 || row >= static_cast<int>(capture().tests().size())) return;
  if (view_ == chart::ChartView::Time) {
    showTest(row);
    showGuides();  // the chosen test's peak labelled
    return;
  }
  views_.panel->table()->selectRow(row);
  views_.overlay->setChosen(capture().tests()[static_cast<std::size_t>(row)].number);
}

void CaptureController::showTest(int row) {
  const std::vector<capture::CapturedTest>& tests = capture().tests();
  if (row < 0 || row >= static_cast<int>(tests.size())) return;
  const capture::CapturedTest& t = tests[static_cast<std::size_t>(row)];
  emit standStill();
  views_.panel->table()->selectRow(row);
  views_.plot->setHighlight(std::pair{t.startMs, t.endMs});
  // The whole test in time and in value.
  views_.plot->resetValueZoom();
  views_.plot->showRange(t.keptFromMs, t.keptToMs);
}

// A live test's samples as kept when it ended; a file's, and a live one
// whose time after the end is still running, from the history.
std::optional<capture::CapturedTrace> CaptureController::traceOf(const capture::CapturedTest& t) const {
  if (!review_.active()) {
    const std::vector<capture::CapturedTrace>& kept = run_.traces();
    const auto found = std::lower_bound(kept.begin(), kept.end(), t.number,
                                        [](const capture::CapturedTrace& k, int number) { return k.number < number; });
    if (found != kept.end() && found->number == t.number && !found->values.empty()) return *found;
  }
  const history::SampleHistory* h = review_.active() ? review_.history() : live_;
  // The oldest samples of a long live run are gone.
  if (h == nullptr || h->empty() || h->time(0) > t.keptFromMs) return std::nullopt;
  // The history holds the instrument's values; the live tests may be in another unit.
  const double factor = review_.active() ? 1 : factor_;
  capture::CapturedTrace trace =
      capture::TraceOf(t, h->lowerBound(t.keptFromMs), h->size(), [h, factor](std::size_t i) {
        return std::pair<std::int64_t, double>{h->time(i), h->value(0, i) * factor};
      });
  if (trace.values.empty()) return std::nullopt;
  return trace;
}

std::vector<capture::CapturedTrace> CaptureController::traces() const {
  std::vector<capture::CapturedTrace> traces;
  traces.reserve(capture().tests().size());
  for (const capture::CapturedTest& t : capture().tests()) {
    if (std::optional<capture::CapturedTrace> trace = traceOf(t)) traces.push_back(std::move(*trace));
  }
  return traces;
}

capture::ReportData CaptureController::reportData(std::int64_t createdMs) const {
  capture::ReportData data;
  data.header = host_.reportHeader();
  // A file under review was not measured by the instrument plugged in now.
  if (review_.active()) {
    data.header.instrument.clear();
    data.header.firmware.clear();
    data.header.serial.clear();
  }
  data.header.source = review_.path();
  data.createdMs = createdMs;
  data.unit = unitSymbol();
  data.rules = capture().settings();
  data.ruleSets = capture().ruleSets();
  data.clock = {base().wallOffsetMs, base().elapsed};
  data.tests = capture().tests();
  data.traces = traces();
  return data;
}

capture::ReportData CaptureController::finishLive(std::int64_t createdMs) {
  run_.finish();
  noticeKept();
  capture::ReportData data;
  data.header = host_.reportHeader();
  data.createdMs = createdMs;
  data.unit = unit_;
  data.rules = run_.capture().settings();
  data.ruleSets = run_.capture().ruleSets();
  data.clock = {liveBase_.wallOffsetMs, false};
  data.tests = run_.capture().tests();
  data.traces = run_.traces();
  return data;
}

}  // namespace vestrix::capture
