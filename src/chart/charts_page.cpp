/*
 * A Qt page that plots force measurements over time, either live as they arrive or from a record
 * file opened for review, and captures force tests from the strain-gauge series. Live samples
 * enter through addMeasurement, which appends them to a lazily created SampleHistory and, when
 * capture is armed, feeds liveRun_. A file is read by load into review_, and captureFile replays
 * the capture over it into reviewCapture_. Most methods pick the review or the live side through
 * reviewing() and redraw the plot, the overlay, the statistics and the results table from that
 * side. The play/stop byte belongs to the caller: the page only asks for a change by emitting
 * playStopClicked and applies the new value in followFlag.
 */
#include "chart/charts_page.h"

#include "capture/process_capability.h"
#include "capture/results_file.h"
#include "capture/rule_sets.h"
#include "capture/trace_file.h"
#include "clock/iso_time.h"
#include "clock/local_clock.h"
#include "files/whole_file.h"
#include "history/history_capture.h"
#include "history/review_loader.h"
#include "i18n/counted_text.h"
#include "i18n/list_texts.h"
#include "numbers/number_input.h"
#include "protocol/format_fixed.h"
#include "record/record_reader.h"
#include "record/ui/recording_group.h"
#include "ui/number_edit.h"
#include "ui/placement.h"
#include "ui/save_file_dialog.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>

#include <cmath>
#include <limits>

namespace vestrix::chart {

namespace {

// A legend entry in its series' colour.
void Colour(QWidget* box, QColor colour) {
  // Both text roles take the colour, so the caption carries it whichever role the style draws the
  // check box text with.
  QPalette palette = box->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  box->setPalette(palette);
  QFont font = box->font();
  font.setBold(true);
  box->setFont(font);
}

}  // namespace

// playStop_ and host_ are references kept for the page's whole life, so both must outlive it; the
// page reads the flag but never writes it.
ChartsPage::ChartsPage(const std::uint8_t& playStop, ChartsHost& host, QWidget* parent)
    : QWidget(parent), playStop_(playStop), host_(host) {
  setObjectName(QStringLiteral("TabSheet2"));
  // The file dialogs, the replace question and the clock are held as callable members, so every
  // flow below goes through them and never calls a dialog or the system clock directly.
  chooseReviewFile = [this] {
    // The review dialog opens in the folder of the file last chosen for review, otherwise in
    // dialogFolder().
    return QFileDialog::getOpenFileName(this, host_.message(QStringLiteral("TXT_DIALOG_OPEN_RECORDS")),
                                        ui::FolderOf(lastReviewed_, dialogFolder()),
                                        QStringLiteral("CSV (*.csv);;TXT (*.txt);;* (*)"));
  };
  chooseImageFile = [this] {
    return ui::AskSaveFileName(this, host_.message(QStringLiteral("TXT_DIALOG_SAVE_IMAGE")), saveDialogFolder(),
                               QStringLiteral("PNG (*.png);;PDF (*.pdf)"));
  };
  chooseResultsFile = [this] {
    return ui::AskSaveFileName(this, host_.message(QStringLiteral("TXT_DIALOG_EXPORT")), saveDialogFolder(),
                               QStringLiteral("CSV (*.csv)"));
  };
  chooseReportFile = [this] {
    return ui::AskSaveFileName(this, host_.message(QStringLiteral("TXT_DIALOG_REPORT")), saveDialogFolder(),
                               QStringLiteral("PDF (*.pdf)"));
  };
  chooseSamplesFile = [this] {
    return ui::AskSaveFileName(this, host_.message(QStringLiteral("TXT_DIALOG_SAMPLES")), saveDialogFolder(),
                               QStringLiteral("CSV (*.csv)"));
  };
  confirmReplace = [this](const QString& path) {
    // The message's %1 is filled with the path that would be overwritten.
    return ui::AskReplace(this, QString(), host_.message(QStringLiteral("TXT_REPLACE_FILE")).arg(path));
  };
  // Milliseconds since the epoch: it ties the monotonic arrival times to the PC's clock and stamps
  // reports and pictures.
  wallClockMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
  // The job is a Qt child of the page, so it is deleted with it; each finished drawing arrives as
  // PDF bytes in reportDrawn.
  reportJob_ = new ReportJob(this);
  connect(reportJob_, &ReportJob::drawn, this, &ChartsPage::reportDrawn);
  liveRun_.setPollPeriodMs(15);
  // Creates every child widget; the other methods dereference these pointers, so nothing may call
  // them before this.
  build();
}

ChartsPage::~ChartsPage() = default;

void ChartsPage::build() {
  // Controls are placed at fixed pixel positions and sizes inside the page.
  playStopButton_ = ui::Place<QPushButton>(this, "BitBtn1", 4, 4, 80, 25);
  playStopButton_->setText(QStringLiteral("Play/Stop"));
  // Pressed while the view stands still.
  playStopButton_->setCheckable(true);
  connect(playStopButton_, &QPushButton::clicked, this, &ChartsPage::playStopClicked);

  spanLabel_ = ui::PlaceLabel(this, "ChartSpanLabel", QStringLiteral("Span:"), 92, 10);
  spanList_ = ui::Place<QComboBox>(this, "ChartSpan", 140, 6, 96, 21);
  // While a file is under review its name stands where the live span was.
  fileLabel_ = ui::Place<QLabel>(this, "ChartFileName", 92, 6, 150, 21);
  fileLabel_->hide();
  spanList_->addItems(i18n::ChartSpans());
  // Only a live plot follows the new span; otherwise the choice waits until followFlag returns to
  // live.
  connect(spanList_, &QComboBox::currentIndexChanged, this, [this] { applySpan(); });

  autoScaleBox_ = ui::Place<QCheckBox>(this, "ChartAutoScale", 246, 8, 124, 17);
  autoScaleBox_->setText(QStringLiteral("Automatic scale"));
  // Ticked from the start, so the range boxes are ignored until the user unticks it.
  autoScaleBox_->setChecked(true);
  minimumBox_ = ui::Place<ui::NumberEdit>(this, "ChartMinimum", 372, 6, 62, 21);
  ui::PlaceLabel(this, "ChartRangeDash", QStringLiteral("-"), 438, 9);
  maximumBox_ = ui::Place<ui::NumberEdit>(this, "ChartMaximum", 446, 6, 62, 21);
  connect(autoScaleBox_, &QCheckBox::toggled, this, [this] { applyValueAxis(); });
  for (ui::NumberEdit* box : {minimumBox_, maximumBox_}) {
    connect(box, &QLineEdit::editingFinished, this, [this] { applyValueAxis(); });
    // A click clears the light-red mark left by the last applyValueAxis on that box.
    connect(box, &ui::NumberEdit::clicked, this, [box] { box->setInvalid(false); });
  }

  saveImageButton_ = ui::Place<QPushButton>(this, "ChartSaveImage", 514, 4, 97, 24);
  saveImageButton_->setText(QStringLiteral("Save image"));
  connect(saveImageButton_, &QPushButton::clicked, this, [this] { saveImage(); });
  openFileButton_ = ui::Place<QPushButton>(this, "ChartOpenFile", 514, 31, 97, 24);
  openFileButton_->setText(QStringLiteral("Open file"));
  connect(openFileButton_, &QPushButton::clicked, this, [this] { openFile(); });
  fitAllButton_ = ui::Place<QPushButton>(this, "ChartFitAll", 430, 31, 80, 24);
  fitAllButton_->setText(QStringLiteral("Fit all"));
  fitAllButton_->setToolTip(QStringLiteral("Home"));
  connect(fitAllButton_, &QPushButton::clicked, this, [this] { fitAll(); });
  // The copy key keeps Qt's default window-wide context.
  auto* copyKey = new QShortcut(QKeySequence::Copy, this);
  connect(copyKey, &QShortcut::activated, this, [this] { copyImage(); });
  auto* fitAllKey = new QShortcut(QKeySequence(Qt::Key_Home), this);
  // Home is taken only while focus is on this page or one of its children, so it stays free
  // elsewhere in the window.
  fitAllKey->setContext(Qt::WidgetWithChildrenShortcut);
  connect(fitAllKey, &QShortcut::activated, this, [this] { fitAll(); });

  plot_ = ui::Place<PlotView>(this, "Chart1", 0, 60, 615, 250);
  // The batch's views take the plot's place when chosen.
  overlay_ = ui::Place<OverlayView>(this, "ChartOverlay", 0, 60, 615, 250);
  overlay_->hide();
  statistics_ = ui::Place<StatisticsView>(this, "ChartStatistics", 0, 60, 615, 250);
  statistics_->hide();
  // The overlay reports a test number, not a row; rowOfTest maps it and gives -1 for an unknown
  // number, which chooseTest ignores.
  connect(overlay_, &OverlayView::testChosen, this, [this](int number) { chooseTest(rowOfTest(number)); });
  capturePanel_ = ui::Place<CapturePanel>(this, "CapturePanel", 0, 312, 615, 252);
  connect(capturePanel_, &CapturePanel::rulesEdited, this, [this] { applyCaptureRules(); });
  connect(capturePanel_, &CapturePanel::testChosen, this, [this](int row) { chooseTest(row); });
  connect(capturePanel_, &CapturePanel::viewChosen, this, [this](int v) { showView(static_cast<ChartView>(v)); });
  connect(capturePanel_->samplesButton(), &QPushButton::clicked, this, [this] { exportTestSamples(); });
  connect(capturePanel_->reportButton(), &QPushButton::clicked, this, [this] { writeReport(); });
  connect(capturePanel_->clearButton(), &QPushButton::clicked, this, [this] {
    // Clear empties whichever capture is on show: the file's under review, the live run otherwise.
    if (reviewing()) {
      reviewCapture_.clear();
    } else {
      liveRun_.clear();
    }
    showCaptureResults();
  });
  connect(capturePanel_->exportButton(), &QPushButton::clicked, this, [this] { exportResults(); });
  // One check box per series kind, stored by kind index; showSeriesOf decides which are shown and
  // where.
  for (int k = 0; k < kSeriesKinds; ++k) {
    const auto kind = static_cast<SeriesKind>(k);
    auto* box = new QCheckBox(QString::fromLatin1(SeriesCaption(kind)), this);
    box->setObjectName(QString::fromLatin1(SeriesControl(kind)));
    Colour(box, SeriesColour(kind));
    connect(box, &QCheckBox::toggled, this, [this, kind](bool on) { seriesToggled(kind, on); });
    seriesBoxes_[static_cast<std::size_t>(k)] = box;
  }
  // Ticked after the connect above, so seriesToggled already makes its plot series visible.
  seriesBox(SeriesKind::Tens)->setChecked(true);
  connect(plot_, &PlotView::liveRequested, this, [this] {
    // Under review there is no live view to return to, so the request shows the whole file
    // instead; live, the owner is asked.
    if (reviewing()) {
      fitAll();
    } else {
      emit liveRequested();
    }
  });
  // A live feed carries all five series.
  showSeriesOf(kLiveSeries, {true, true, true, true, true});
  plot_->showLive(span());
}

void ChartsPage::setDecimalSeparator(QChar separator) {
  // Kept for parsing the range boxes and formatting every number; the results are redrawn so they
  // show the new separator at once.
  separator_ = separator;
  plot_->setDecimalSeparator(separator);
  capturePanel_->results()->setDecimalSeparator(separator);
  showCaptureResults();
}

std::vector<ui::SettingsRow> ChartsPage::settingsRows() const {
  // Each key names a control whose state is kept in the settings; the capture panel's rows follow
  // the page's own.
  std::vector<ui::SettingsRow> rows{{.key = "ChartSpan", .list = spanList_},
                                    {.key = "ChartAutoScale", .box = autoScaleBox_},
                                    {.key = "ChartMinimum", .edit = minimumBox_},
                                    {.key = "ChartMaximum", .edit = maximumBox_}};
  const std::vector<ui::SettingsRow> capture = capturePanel_->settingsRows();
  rows.insert(rows.end(), capture.begin(), capture.end());
  return rows;
}

void ChartsPage::setCapacity(std::size_t samples) {
  // At least two samples: asking for 0 or 1 gives 2.
  capacity_ = std::max<std::size_t>(samples, 2);
  // An empty live history is dropped so the next sample creates one with the new capacity; a
  // history that already holds samples keeps its old capacity.
  if (live_ && live_->empty()) live_.reset();
}

// The legend holds the entries of the series shown, side by side.
void ChartsPage::languageChanged() {
  // The legend is rebuilt with the same present_ flags, for the side on show.
  showSeriesOf(reviewing() ? kFileSeries : kLiveSeries, present_);
  showUnit();
  showCaptureResults();
  // What each rule takes, on its box.
  const QStringList hints = host_.message(QStringLiteral("TXT_CAPTURE_RULES")).split(QLatin1Char(';'));
  // The message is split on ';' into one hint per field; a field without a part gets an empty
  // tooltip.
  for (int f = 0; f < CapturePanel::kFields; ++f) {
    capturePanel_->box(static_cast<CapturePanel::Field>(f))->setToolTip(hints.value(f));
  }
  const QStringList views = host_.message(QStringLiteral("TXT_CAPTURE_VIEWS")).split(QLatin1Char(';'));
  // The view names follow the same ';'-separated form, one per entry of the view list.
  for (int v = 0; v < capturePanel_->viewList()->count(); ++v)
    capturePanel_->viewList()->setItemText(v, views.value(v));
}

void ChartsPage::setUnit(measure::ForceUnit unit) {
  // The same unit again changes nothing and redraws nothing.
  if (unit == liveUnit_) return;
  liveUnit_ = unit;
  showUnit();
  showCaptureResults();
}

// The strain-gauge input is the first series, live and under review alike.
void ChartsPage::showUnit() {
  const QString symbol = measure::UnitSymbol(unit());
  // The value axis is titled with the first series' caption plus the unit; the unknown-unit text
  // is handed to WithUnit for it to use.
  plot_->setValueTitle(measure::WithUnit(seriesBox(SeriesKind::Tens)->text(), unit(),
                                         host_.message(QStringLiteral("TXT_UNIT_UNKNOWN"))));
  plot_->setSeriesUnit(0, symbol);
  capturePanel_->setValueUnit(symbol);
  capturePanel_->results()->setValueUnit(symbol);
}

void ChartsPage::showSeriesOf(const std::array<SeriesKind, 5>& series, const std::array<bool, 5>& present) {
  // Kept so languageChanged can rebuild the same legend.
  present_ = present;
  // All boxes are hidden first, so boxes of the other series order do not stay on screen.
  for (QCheckBox* box : seriesBoxes_) box->hide();
  int left = 4;
  for (std::size_t i = 0; i < series.size(); ++i) {
    QCheckBox* box = seriesBox(series[i]);
    // Every plot slot is set up, present or not: colour, right axis for series that are not
    // forces, and visible only when present and ticked.
    plot_->setSeriesColour(static_cast<int>(i), SeriesColour(series[i]));
    plot_->setSeriesOnRightAxis(static_cast<int>(i), !IsForce(series[i]));
    plot_->setSeriesVisible(static_cast<int>(i), present[i] && box->isChecked());
    if (!present[i]) continue;
    box->adjustSize();
    box->move(left, 35);
    box->show();
    // Boxes are laid out left to right from x=4 with a 10 px gap: a first box 60 px wide puts the
    // next at x=74.
    left += box->width() + 10;
  }
}

// A kind affects the plot only through its slot in the order on show; a kind missing from that
// order changes nothing.
void ChartsPage::seriesToggled(SeriesKind kind, bool visible) {
  const std::array<SeriesKind, 5>& shown = reviewing() ? kFileSeries : kLiveSeries;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == kind) plot_->setSeriesVisible(static_cast<int>(i), visible);
  }
}

std::int64_t ChartsPage::span() const {
  const int position = spanList_->currentIndex();
  // An index outside the table, such as -1 on an empty list, falls back to the first span.
  return position >= 0 && position < static_cast<int>(kSpans.size()) ? kSpans[static_cast<std::size_t>(position)]
                                                                     : kSpans.front();
}

void ChartsPage::applySpan() {
  if (plot_->live()) plot_->showLive(span());
}

// A fixed range only from two valid numbers, the lower one first; a box
// with text that is no number turns light red and is not used.
void ChartsPage::applyValueAxis() {
  if (autoScaleBox_->isChecked()) {
    plot_->setFixedValueRange(std::nullopt);
    return;
  }
  const std::optional<double> low = numbers::ParseNumber(minimumBox_->text(), separator_);
  const std::optional<double> high = numbers::ParseNumber(maximumBox_->text(), separator_);
  // Each box is marked on its own, so both can be light red at once.
  minimumBox_->setInvalid(!low || !std::isfinite(*low));
  maximumBox_->setInvalid(!high || !std::isfinite(*high));
  if (low && high && std::isfinite(*low) && std::isfinite(*high) && *low < *high) {
    plot_->setFixedValueRange(ValueRange{*low, *high});
  } else {
    // Two valid numbers in the wrong order, say 5 and 2, mark the maximum box and leave the axis
    // automatic.
    if (low && high && *low >= *high) maximumBox_->setInvalid(true);
    plot_->setFixedValueRange(std::nullopt);
  }
}

void ChartsPage::addMeasurement(const protocol::MeasurementSample& s, std::int64_t arrivalMs) {
  if (!live_) {
    // Created on the first sample with five series and capacity_; the offset is taken once: a wall
    // clock of 1,000,000 ms at arrival 400 ms gives 999,600, added to every arrival time shown.
    live_ = std::make_unique<history::SampleHistory>(static_cast<int>(kLiveSeries.size()), capacity_);
    // The monotonic clock labelled as the PC's clock.
    liveBase_.wallOffsetMs = wallClockMs() - arrivalMs;
    // Under review the live history keeps filling while the plot stays on the file.
    if (!reviewing()) plot_->setHistory(live_.get(), liveBase_);
  }
  const float values[] = {s.tensValue, s.counterValue, s.analogValue, s.minValue, s.maxValue};
  // newRun_ is handed over with the first sample after feedStopped and then cleared.
  live_->append(arrivalMs, values, newRun_);
  newRun_ = false;
  if (!reviewing()) plot_->historyChanged();
  // Tests are captured whether the plot is live or stopped.
  if (!capturePanel_->armBox()->isChecked()) return;
  // Recorded only while armed; showOpenTest measures how long a test has been open against it.
  lastArrivalMs_ = arrivalMs;
  const bool wasOpen = liveCapture().inTest();
  // feed tells whether a test ended with this sample.
  const bool ended = liveRun_.feed(arrivalMs, s.tensValue);
  if (ended && !reviewing()) showCaptureResults();
  // The test under way, a few times a second: not a repaint every poll.
  const std::optional<capture::ForceTestCapture::OpenTest> open = liveCapture().openTest();
  // Redrawn when a test ends, when one opens or closes, and on every 16th sample of an open test,
  // such as the 16th and 32nd.
  if (ended || wasOpen != liveCapture().inTest() || (open && open->samples % 16 == 0)) showOpenTest();
}

void ChartsPage::connectionEnded() {
  // interrupt closes a test under way and tells whether one was open; showOpenTest then clears the
  // label.
  if (liveRun_.interrupt() && !reviewing()) showCaptureResults();
  showOpenTest();
}

void ChartsPage::feedStopped() {
  // The next sample is handed to the history as the start of a new run.
  newRun_ = true;
  connectionEnded();
}

void ChartsPage::applyCaptureRules() {
  // The panel's boxes are read on top of the live settings, so live and review capture always
  // share one set of rules.
  const capture::CaptureSettings rules = capturePanel_->rules(liveCapture().settings(), separator_);
  // A change of direction ends a test under way, as interrupted.
  bool ended = liveRun_.setSettings(rules);
  reviewCapture_.setSettings(rules);
  // Disarmed, a test under way is closed as interrupted, and the next
  // arming starts as the first did.
  if (!capturePanel_->armBox()->isChecked()) ended |= liveRun_.interrupt();
  if (ended && !reviewing()) showCaptureResults();
  showOpenTest();
  // Limits and levels may have changed, so the plot's guides are drawn again.
  showGuides();
  // Over a file every sample is at hand: captured and judged again.
  if (reviewing()) {
    captureFile();
    showCaptureResults();
  }
}

// The file's tests, over its samples, as the live ones would be taken.
void ChartsPage::captureFile() {
  // Reset to an empty capture first, so a disarmed panel or no file leaves no tests.
  reviewCapture_ = capture::ForceTestCapture(liveCapture().settings());
  if (!capturePanel_->armBox()->isChecked() || !review_) return;
  // The whole review history is replayed with the current rules; the undated spans found by the
  // loader go along.
  reviewCapture_ = history::CaptureHistory(*review_, liveCapture().settings(), reviewUndated_);
}

void ChartsPage::showOpenTest() {
  QLabel* label = capturePanel_->openLabel();
  const std::optional<capture::ForceTestCapture::OpenTest> open = liveCapture().openTest();
  // Under review, or with no test open, the label stays empty.
  if (!open || reviewing()) {
    label->clear();
    return;
  }
  // The start is turned into the PC's local clock and shown as hh:mm:ss, zero-padded.
  const clock::ClockReading start = clock::LocalClockAt(open->startMs + liveBase_.wallOffsetMs);
  const QString since = QStringLiteral("%1:%2:%3")
                            .arg(start.hour, 2, 10, QLatin1Char('0'))
                            .arg(start.minute, 2, 10, QLatin1Char('0'))
                            .arg(start.second, 2, 10, QLatin1Char('0'));
  QString text = host_.message(QStringLiteral("TXT_CAPTURE_OPEN"))
                     .arg(since, i18n::CountedText(host_.message(QStringLiteral("TXT_N_SAMPLES")),
                                                   static_cast<std::int64_t>(open->samples)));
  // Levels that no longer fit the signal leave a test open for good: said.
  const std::int64_t longest = liveCapture().batch().longestMs;
  // With a longest test of 2,000 ms, the warning appears once a test has been open for more than
  // 20,000 ms; a batch with no finished test gives no warning.
  const bool overlong = longest > 0 && lastArrivalMs_ - open->startMs > 10 * longest;
  if (overlong) {
    text += host_.message(QStringLiteral("TXT_CAPTURE_OPEN_LONG"))
                .arg(protocol::FormatFixed(longest / 1000.0, 15, 1, separator_));
  }
  label->setText(text);
  // Red and bold while the warning stands; the style is cleared otherwise.
  label->setStyleSheet(overlong ? QStringLiteral("color: #c81e1e; font-weight: bold;") : QString());
}

void ChartsPage::showCaptureResults() {
  CaptureResultsModel* results = capturePanel_->results();
  const TimeBase& base = reviewing() ? reviewBase_ : liveBase_;
  results->setTexts(host_.message(QStringLiteral("TXT_CAPTURE_COLUMNS")).split(QLatin1Char(';')),
                    host_.message(QStringLiteral("TXT_CAPTURE_ENDS")).split(QLatin1Char(';')));
  QTableView* table = capturePanel_->table();
  // The newest row is followed while the view is at the bottom and nothing
  // is chosen; a row the user looks at stays where it is.
  const QScrollBar* bar = table->verticalScrollBar();
  // Read before the model changes, because new rows move the scroll bar's maximum.
  const bool follow = bar->value() == bar->maximum() && !table->selectionModel()->hasSelection();
  results->showTests(&capture().tests(), {base.wallOffsetMs, base.elapsed});
  if (follow) table->scrollToBottom();
  const capture::Batch& b = capture().batch();
  QString line = host_.message(QStringLiteral("TXT_CAPTURE_BATCH")).arg(b.tests).arg(b.passed).arg(b.failed);
  // The interrupted count is added only when there is one.
  if (b.interrupted > 0) line += host_.message(QStringLiteral("TXT_CAPTURE_INTERRUPTED")).arg(b.interrupted);
  // Peak mean, deviation, least and greatest appear only once a peak is counted, each with four
  // decimals and the unit.
  if (b.peaks.count() > 0) {
    const QString symbol = measure::UnitSymbol(unit());
    const auto value = [&](double v) {
      const QString text = protocol::FormatFixed(v, 15, 4, separator_);
      return symbol.isEmpty() ? text : text + QLatin1Char(' ') + symbol;
    };
    line +=
        host_.message(QStringLiteral("TXT_CAPTURE_PEAKS"))
            .arg(value(b.peaks.mean()), value(b.peaks.deviation()), value(b.peaks.least()), value(b.peaks.greatest()));
  }
  // Cp and Cpk belong to one set of limits: with the rules changed on the
  // way, the export and the report give them per set.
  const std::vector<capture::RuleSetTests> groups = capture::GroupByRuleSet(capture().tests(), capture().ruleSets());
  // With more than one rule set only their number is given; a single set adds Cp and Cpk with two
  // decimals and the test count, where its capability is shown.
  if (groups.size() > 1) {
    line += host_.message(QStringLiteral("TXT_CAPTURE_RULE_SETS")).arg(groups.size());
  } else if (groups.size() == 1 && groups.front().capability.shown()) {
    const capture::Capability& capability = groups.front().capability;
    line += host_.message(QStringLiteral("TXT_CAPTURE_CAPABILITY"))
                .arg(protocol::FormatFixed(capability.cp, 15, 2, separator_),
                     protocol::FormatFixed(capability.cpk, 15, 2, separator_))
                .arg(capability.count);
  }
  capturePanel_->batchLabel()->setText(line);
  // Guides and figures follow so every view shows the same tests.
  showGuides();
  showFigures();
}

void ChartsPage::showView(ChartView view) {
  view_ = view;
  // The panel's list is kept in step when the view is chosen from elsewhere.
  capturePanel_->viewList()->setCurrentIndex(static_cast<int>(view));
  plot_->setVisible(view == ChartView::Time);
  overlay_->setVisible(view == ChartView::Overlay);
  statistics_->setVisible(view == ChartView::Statistics);
  // Hidden views are not kept up to date, so the chosen one is refreshed now.
  showFigures();
}

void ChartsPage::showFigures() {
  // The limits band where every rule set of the batch agrees on it.
  const capture::LimitPair limits =
      capture::CommonLimits(capture::GroupByRuleSet(capture().tests(), capture().ruleSets()), capture().settings());
  const QStringList titles = host_.message(QStringLiteral("TXT_FIGURE_TITLES")).split(QLatin1Char(';'));
  const QString symbol = measure::UnitSymbol(unit());
  // The peak title gets the unit in square brackets; with no unit symbol it stands alone.
  const QString peak = symbol.isEmpty() ? titles.value(3) : titles.value(3) + QStringLiteral(" [") + symbol + ']';
  // Only the batch view on show is updated.
  if (view_ == ChartView::Overlay) {
    BatchOverlay& overlay = overlay_->overlay();
    // The traces are cut anew only when the tests changed.
    std::vector<capture::CapturedTrace> now = traces();
    if (now != overlay.traces()) overlay.setTraces(std::move(now));
    overlay.setLimits(limits.lower, limits.upper);
    overlay.setTexts(titles.value(0), plot_->valueTitle(), separator_);
    const int row = chosenRow();
    // Test number 0 is given when no row is chosen.
    overlay.setChosen(row >= 0 ? capture().tests()[static_cast<std::size_t>(row)].number : 0);
    overlay_->update();
  }
  if (view_ == ChartView::Statistics) {
    statistics_->setTexts({peak, titles.value(1), titles.value(2)}, separator_);
    statistics_->setBatch(&capture().tests(), limits.lower, limits.upper);
  }
}

// A linear search by test number; -1 when no test has that number.
int ChartsPage::rowOfTest(int number) const {
  const std::vector<capture::CapturedTest>& tests = capture().tests();
  for (std::size_t i = 0; i < tests.size(); ++i) {
    if (tests[i].number == number) return static_cast<int>(i);
  }
  return -1;
}

int ChartsPage::chosenRow() const {
  const QModelIndexList rows = capturePanel_->table()->selectionModel()->selectedRows();
  // The first selected row counts; a row beyond the tests, with the table out of step, gives -1.
  const int row = rows.isEmpty() ? -1 : rows.front().row();
  return row < static_cast<int>(capture().tests().size()) ? row : -1;
}

void ChartsPage::chooseTest(int row) {
  // Rows outside the tests, including -1 from rowOfTest, are ignored.
  if (row < 0 || row >= static_cast<int>(capture().tests().size())) return;
  if (view_ == ChartView::Time) {
    showTest(row);
    showGuides();  // the chosen test's peak labelled
    return;
  }
  // In the batch views the row is only chosen and marked; the plot is left as it is.
  capturePanel_->table()->selectRow(row);
  overlay_->setChosen(capture().tests()[static_cast<std::size_t>(row)].number);
}

// A live test's samples as kept when it ended; a file's, and a live one
// whose time after the end is still running, from the history.
std::optional<capture::CapturedTrace> ChartsPage::traceOf(const capture::CapturedTest& t) const {
  if (!reviewing()) {
    const std::vector<capture::CapturedTrace>& kept = liveRun_.traces();
    // lower_bound needs the kept traces sorted by test number, ascending.
    const auto found = std::lower_bound(kept.begin(), kept.end(), t.number,
                                        [](const capture::CapturedTrace& k, int number) { return k.number < number; });
    // A kept trace without values falls through to the history.
    if (found != kept.end() && found->number == t.number && !found->values.empty()) return *found;
  }
  const history::SampleHistory* h = reviewing() ? review_.get() : live_.get();
  // The oldest samples of a long live run are gone.
  if (h == nullptr || h->empty() || h->time(0) > t.keptFromMs) return std::nullopt;
  // The trace is cut from the first sample at or after keptFromMs to the end of the history, from
  // the first series only.
  capture::CapturedTrace trace = capture::TraceOf(t, h->lowerBound(t.keptFromMs), h->size(), [h](std::size_t i) {
    return std::pair<std::int64_t, double>{h->time(i), h->value(0, i)};
  });
  if (trace.values.empty()) return std::nullopt;
  return trace;
}

std::vector<capture::CapturedTrace> ChartsPage::traces() const {
  std::vector<capture::CapturedTrace> traces;
  traces.reserve(capture().tests().size());
  for (const capture::CapturedTest& t : capture().tests()) {
    // Tests without samples are skipped, so there can be fewer traces than tests.
    if (std::optional<capture::CapturedTrace> trace = traceOf(t)) traces.push_back(std::move(*trace));
  }
  return traces;
}

capture::ReportData ChartsPage::reportData() const {
  capture::ReportData data;
  data.header = host_.reportHeader();
  // A file under review was not measured by the instrument plugged in now.
  if (reviewing()) {
    data.header.instrument.clear();
    data.header.firmware.clear();
    data.header.serial.clear();
  }
  // The source is always the reviewed path, whatever the host put there.
  data.header.source = reviewPath_;
  data.createdMs = wallClockMs();
  data.unit = measure::UnitSymbol(unit());
  data.rules = capture().settings();
  data.ruleSets = capture().ruleSets();
  const TimeBase& base = reviewing() ? reviewBase_ : liveBase_;
  data.clock = {base.wallOffsetMs, base.elapsed};
  data.tests = capture().tests();
  data.traces = traces();
  return data;
}

void ChartsPage::writeReport() {
  // An empty path means the dialog was cancelled or replacing was refused.
  const QString path = ui::ConfirmedSavePath(chooseReportFile(), QStringLiteral(".pdf"), confirmReplace);
  if (path.isEmpty()) return;
  // Remembered before writing, so the next save dialog opens in this folder even if writing fails.
  lastSaved_ = path;
  writeReport(path);
}

bool ChartsPage::writeReport(const QString& path) {
  // With no drawing function set nothing is said; a drawing under way is reported with the path it
  // is for.
  if (!reportDrawing || reportJob_->busy()) {
    if (reportJob_->busy()) host_.say(host_.message(QStringLiteral("IDS_REPORT_BUSY")).arg(reportPath_), {reportPath_});
    return false;
  }
  // Set before the job starts, because reportDrawn writes to it when the drawing arrives.
  reportPath_ = path;
  // The data is gathered now; the PDF comes back later through the job's drawn signal.
  reportJob_->start(reportDrawing(reportData()));
  host_.say(host_.message(QStringLiteral("IDS_REPORT_DRAWING")).arg(path), {path});
  return true;
}

void ChartsPage::reportDrawn(const QByteArray& pdf) {
  // Copied first so the message and the signal name the file that was written.
  const QString path = reportPath_;
  const std::optional<files::WriteFailure> failure = files::WriteWholeFile(path, pdf);
  const QStringList paths{path};
  if (!failure) {
    host_.say(host_.message(QStringLiteral("IDS_REPORT_WRITTEN")).arg(path), paths);
  } else {
    host_.say(failure->notRegularFile
                  ? host_.message(QStringLiteral("IDS_CHART_NOT_FILE")).arg(path)
                  : host_.message(QStringLiteral("IDS_REPORT_NOT_WRITTEN")).arg(path, failure->reason),
              paths);
  }
  // Emitted in both cases, with whether the write succeeded.
  emit reportWritten(path, !failure);
}

void ChartsPage::exportTestSamples() {
  // A test has to be chosen in the table first.
  const int row = chosenRow();
  if (row < 0) {
    host_.say(host_.message(QStringLiteral("IDS_CAPTURE_CHOOSE_TEST")), {});
    return;
  }
  // Said before a file name is asked for.
  const capture::CapturedTest& test = capture().tests()[static_cast<std::size_t>(row)];
  if (!traceOf(test)) {
    host_.say(host_.message(QStringLiteral("IDS_CAPTURE_NO_SAMPLES")).arg(test.number), {});
    return;
  }
  const QString path = ui::ConfirmedSavePath(chooseSamplesFile(), QStringLiteral(".csv"), confirmReplace);
  if (path.isEmpty()) return;
  lastSaved_ = path;
  exportTestSamples(path);
}

bool ChartsPage::exportTestSamples(const QString& path) {
  // Checked again, because this overload can be called with a path directly and the selection may
  // have changed.
  const int row = chosenRow();
  if (row < 0) {
    host_.say(host_.message(QStringLiteral("IDS_CAPTURE_CHOOSE_TEST")), {});
    return false;
  }
  const capture::CapturedTest& test = capture().tests()[static_cast<std::size_t>(row)];
  const std::optional<capture::CapturedTrace> trace = traceOf(test);
  if (!trace) {
    host_.say(host_.message(QStringLiteral("IDS_CAPTURE_NO_SAMPLES")).arg(test.number), {});
    return false;
  }
  const TimeBase& base = reviewing() ? reviewBase_ : liveBase_;
  const QByteArray text =
      capture::TraceText(test, *trace, capture().ruleSets().at(static_cast<std::size_t>(test.ruleSet)),
                         {base.wallOffsetMs, base.elapsed}, separator_, measure::UnitSymbol(unit()));
  const std::optional<files::WriteFailure> failure = files::WriteWholeFile(path, text);
  const QStringList paths{path};
  if (!failure) {
    host_.say(host_.message(QStringLiteral("IDS_CAPTURE_SAMPLES_SAVED")).arg(test.number).arg(path), paths);
    return true;
  }
  host_.say(failure->notRegularFile
                ? host_.message(QStringLiteral("IDS_CHART_NOT_FILE")).arg(path)
                : host_.message(QStringLiteral("IDS_CAPTURE_NOT_EXPORTED")).arg(path, failure->reason),
            paths);
  return false;
}

void ChartsPage::showGuides() {
  const capture::CaptureSettings& rules = liveCapture().settings();
  PlotGuides guides;
  // The limits are always drawn; the start and end levels only while armed.
  guides.lowerLimit = rules.lowerLimit;
  guides.upperLimit = rules.upperLimit;
  if (capturePanel_->armBox()->isChecked()) {
    guides.startLevel = rules.startLevel;
    guides.endLevel = rules.endLevel;
  }
  const QString symbol = measure::UnitSymbol(unit());
  // Every peak is marked; labelled only where labels stay readable: the
  // chosen test, the last few and the highest and lowest peak.
  const std::vector<capture::CapturedTest>& tests = capture().tests();
  constexpr std::size_t kLastLabelled = 5;
  const int chosen = chosenRow();
  std::optional<std::size_t> highest, lowest;
  for (std::size_t i = 0; i < tests.size(); ++i) {
    // Interrupted tests are left out of the extremes as well as the marks.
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
      if (!symbol.isEmpty()) text += QLatin1Char(' ') + symbol;
    }
    guides.peaks.push_back({t.peakMs, t.peak, text});
  }
  plot_->setGuides(std::move(guides));
}

void ChartsPage::showTest(int row) {
  const std::vector<capture::CapturedTest>& tests = capture().tests();
  if (row < 0 || row >= static_cast<int>(tests.size())) return;
  const capture::CapturedTest& t = tests[static_cast<std::size_t>(row)];
  // The flag is only asked to change; followFlag applies it when the owner calls back.
  if (playStop_ == 0) emit playStopClicked();  // a test is looked at standing still
  capturePanel_->table()->selectRow(row);
  // The test's own start and end are highlighted, inside the wider kept span shown.
  plot_->setHighlight(std::pair{t.startMs, t.endMs});
  // The whole test in time and in value.
  plot_->resetValueZoom();
  plot_->showRange(t.keptFromMs, t.keptToMs);
}

void ChartsPage::fitAll() {
  const history::SampleHistory* history = reviewing() ? review_.get() : live_.get();
  // With no samples there is nothing to fit and the view stays as it is.
  if (history == nullptr || history->empty()) return;
  if (playStop_ == 0) emit playStopClicked();  // the whole is looked at standing still
  plot_->resetValueZoom();
  // The end is one millisecond past the newest sample's time.
  plot_->showRange(history->time(0), history->time(history->size() - 1) + 1);
}

// The reviewed file's folder, otherwise the record file's folder.
QString ChartsPage::dialogFolder() const { return ui::FolderOf(reviewPath_, ui::FolderOf(host_.recordFilePath())); }

// The last saved file's folder comes first, then the same choice as the open dialog.
QString ChartsPage::saveDialogFolder() const { return ui::FolderOf(lastSaved_, dialogFolder()); }

void ChartsPage::exportResults() {
  const QString path = ui::ConfirmedSavePath(chooseResultsFile(), QStringLiteral(".csv"), confirmReplace);
  if (path.isEmpty()) return;
  lastSaved_ = path;
  exportResults(path);
}

bool ChartsPage::exportResults(const QString& path) {
  const TimeBase& base = reviewing() ? reviewBase_ : liveBase_;
  const QByteArray text =
      capture::ResultsText(capture().tests(), capture().ruleSets(), capture().settings(),
                           {base.wallOffsetMs, base.elapsed}, separator_, measure::UnitSymbol(unit()));
  const std::optional<files::WriteFailure> failure = files::WriteWholeFile(path, text);
  const QStringList paths{path};
  if (!failure) {
    host_.say(host_.message(QStringLiteral("IDS_CAPTURE_EXPORTED")).arg(path), paths);
    return true;
  }
  host_.say(failure->notRegularFile
                ? host_.message(QStringLiteral("IDS_CHART_NOT_FILE")).arg(path)
                : host_.message(QStringLiteral("IDS_CAPTURE_NOT_EXPORTED")).arg(path, failure->reason),
            paths);
  return false;
}

void ChartsPage::followFlag() {
  // The button is pressed while the flag is nonzero, which is the stopped state.
  playStopButton_->setChecked(playStop_ != 0);
  if (playStop_ == 0) {
    plot_->setHighlight(std::nullopt);
    // Returning to live drops the file and puts back the live legend, unit, results and open test.
    if (reviewing()) {
      review_.reset();
      reviewPath_.clear();
      showReviewName();
      showSeriesOf(kLiveSeries, {true, true, true, true, true});
      showUnit();
      showCaptureResults();
      showOpenTest();
    }
    // The plot goes back to the live history, even if none exists yet, at the chosen span.
    plot_->setHistory(live_.get(), liveBase_);
    plot_->showLive(span());
  } else {
    // The view stands still where it is; the data keeps coming.
    plot_->showRange(plot_->viewFrom(), plot_->viewTo());
  }
}

// The dialog result is empty when cancelled.
void ChartsPage::openFile() {
  const QString path = chooseReviewFile();
  if (path.isEmpty()) return;
  // Remembered even if loading fails, so the next dialog opens in the same folder.
  lastReviewed_ = path;
  load(path);
}

void ChartsPage::showReviewName() {
  const bool shown = reviewing();
  spanLabel_->setVisible(!shown);
  spanList_->setVisible(!shown);
  fileLabel_->setVisible(shown);
  const QString name = QFileInfo(reviewPath_).fileName();
  // The file name is shortened in the middle to fit the label; the whole path stays in the
  // tooltip.
  fileLabel_->setText(fileLabel_->fontMetrics().elidedText(name, Qt::ElideMiddle, fileLabel_->width()));
  fileLabel_->setToolTip(reviewPath_);
}

bool ChartsPage::load(const QString& path) {
  // Five series with a capacity of the largest 32-bit count, so the file is kept whole in
  // practice.
  auto history = std::make_unique<history::SampleHistory>(static_cast<int>(kFileSeries.size()),
                                                          std::numeric_limits<std::uint32_t>::max());
  // Files without clock columns are laid out at the host's record period.
  history::ReviewLoader loader(*history, host_.recordPeriodMs());
  record::RecordReader reader(loader);
  QProgressDialog progress(host_.message(QStringLiteral("TXT_CHART_READING")).arg(QFileInfo(path).fileName()),
                           host_.message(QStringLiteral("TXT_CHART_CANCEL")), 0, 1000, this);
  progress.setWindowModality(Qt::WindowModal);
  // The dialog appears only for reads taking longer than 300 ms.
  progress.setMinimumDuration(300);
  const record::FileRead read = record::ReadRecordFile(path, reader, [&](std::int64_t done, std::int64_t total) {
    // Progress is in thousandths: 250 bytes of 1,000 read gives 250; an unknown total shows 0.
    progress.setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
    QCoreApplication::processEvents();
    // Events are processed so the dialog can be drawn and cancelled; returning false stops the
    // read.
    return !progress.wasCanceled();
  });
  progress.reset();
  const QStringList paths{path};
  // Failures are checked in this order and each leaves the current view untouched, since nothing
  // is replaced before all have passed.
  if (read.notRegularFile) {
    host_.say(host_.message(QStringLiteral("IDS_CHART_NOT_FILE")).arg(path), paths);
    return false;
  }
  if (!read.opened || !read.error.isEmpty()) {
    host_.say(host_.message(QStringLiteral("IDS_CHART_NOT_READ")).arg(path, read.error), paths);
    return false;
  }
  if (read.cancelled) {
    host_.say(host_.message(QStringLiteral("IDS_CHART_CANCELLED")).arg(path), paths);
    return false;
  }
  // A file with no named run holds no records this page can show.
  if (reader.namedRuns() == 0) {
    host_.say(host_.message(QStringLiteral("IDS_CHART_NOT_RECORDS")).arg(path), paths);
    return false;
  }
  const auto counted = [&](const char* forms, std::uint64_t n) {
    return i18n::CountedText(host_.message(QString::fromLatin1(forms)), static_cast<std::int64_t>(n));
  };
  host_.say(host_.message(QStringLiteral("IDS_CHART_READ"))
                .arg(path, counted("TXT_N_RECORDS", reader.records()), counted("TXT_N_RUNS", reader.runs()),
                     counted("TXT_N_LINES", reader.skipped())),
            paths);
  // A file with no samples is reported as read but not shown.
  if (history->empty()) return false;
  review_ = std::move(history);
  reviewPath_ = path;
  showReviewName();
  showUnit();
  // A file has no offset to add; elapsed time is shown when the file had no wall clock.
  reviewBase_ = TimeBase{0, !loader.wallClock()};
  reviewUndated_ = loader.undatedSpans();
  // Something is drawn: when none of the ticked series is in the file, the
  // first one that is gets ticked.
  const std::array<bool, 5>& present = loader.present();
  bool anyShown = false;
  // First, whether any ticked series is present in the file.
  for (std::size_t i = 0; i < kFileSeries.size(); ++i) anyShown |= present[i] && seriesBox(kFileSeries[i])->isChecked();
  for (std::size_t i = 0; i < kFileSeries.size() && !anyShown; ++i) {
    if (present[i]) {
      seriesBox(kFileSeries[i])->setChecked(true);
      anyShown = true;
    }
  }
  showSeriesOf(kFileSeries, present);
  plot_->setHistory(review_.get(), reviewBase_);
  captureFile();
  showCaptureResults();
  // The whole file is shown.
  plot_->showRange(review_->time(0), review_->time(review_->size() - 1) + 1);
  // A file opens stopped.
  if (playStop_ == 0) emit playStopClicked();
  return true;
}

void ChartsPage::saveImage() {
  const QString chosen = chooseImageFile();
  // The dialog offers both; a name that ends in neither becomes a PNG.
  const QString extension = chosen.endsWith(QStringLiteral(".pdf")) ? QStringLiteral(".pdf") : QStringLiteral(".png");
  // The chosen extension is added where needed, and replacing is confirmed.
  const QString path = ui::ConfirmedSavePath(chosen, extension, confirmReplace);
  if (path.isEmpty()) return;
  lastSaved_ = path;
  saveImage(path);
}

PictureTexts ChartsPage::pictureTexts() const {
  PictureTexts texts;
  // The title is the file name under review, the live message otherwise; the date is now.
  texts.title = reviewing() ? QFileInfo(reviewPath_).fileName() : host_.message(QStringLiteral("TXT_PICTURE_LIVE"));
  texts.date = QString::fromUtf8(clock::IsoText(wallClockMs()));  // as the results file writes times
  const std::array<SeriesKind, 5>& shown = reviewing() ? kFileSeries : kLiveSeries;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Only series visible on the plot go into the legend.
    if (!plot_->seriesVisible(static_cast<int>(i))) continue;
    // The strain-gauge input as the value axis names it, with its unit.
    const QString name = i == 0 ? plot_->valueTitle() : seriesBox(shown[i])->text();
    // An empty axis title falls back to the box caption.
    texts.legend.emplace_back(name.isEmpty() ? seriesBox(shown[i])->text() : name, SeriesColour(shown[i]));
  }
  return texts;
}

void ChartsPage::copyImage() {
  // The image is drawn with the same texts as the saved picture.
  QGuiApplication::clipboard()->setImage(PictureImage(*plot_, pictureTexts()));
  host_.say(host_.message(QStringLiteral("IDS_CHART_COPIED")), {});
}

bool ChartsPage::saveImage(const QString& path) {
  const QByteArray picture =
      path.endsWith(QStringLiteral(".pdf")) ? PicturePdf(*plot_, pictureTexts()) : PicturePng(*plot_, pictureTexts());
  const std::optional<files::WriteFailure> failure = files::WriteWholeFile(path, picture);
  const QStringList paths{path};
  if (!failure) {
    host_.say(host_.message(QStringLiteral("IDS_CHART_SAVED")).arg(path), paths);
    return true;
  }
  host_.say(failure->notRegularFile ? host_.message(QStringLiteral("IDS_CHART_NOT_FILE")).arg(path)
                                    : host_.message(QStringLiteral("IDS_CHART_NOT_SAVED")).arg(path, failure->reason),
            paths);
  return false;
}

}  // namespace vestrix::chart
