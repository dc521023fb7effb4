/*
 * Builds the Charts page's controls and parts, then keeps the plot pointed at one history: the
 * live one, grown sample by sample in addMeasurement, or a reviewed file's, set in load. The
 * window holds the Play/Stop flag, read here through playStop_; followFlag turns it into a plot
 * that follows the newest samples or stands still, and leaving a review there hands the plot back
 * to the live history before the file's is freed. The widgets come first in build, then buildParts
 * makes the capture controller, exports, batch and methods parts, which take the plot and views by
 * reference. The exports reach back into the page only through the callbacks passed to them, for
 * picture texts, dialog folders and the clock.
 */
#include "chart/ui/charts_page.h"

#include "capture/ui/batch_dialog.h"
#include "clock/iso_time.h"
#include "i18n/list_texts.h"
#include "numbers/number_input.h"
#include "ui/number_edit.h"
#include "ui/placement.h"
#include "ui/save_file_dialog.h"
#include "ui/stretch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <cmath>
#include <initializer_list>

namespace vestrix::chart {

// review_ needs host_ and is made before the body; build must run before buildParts, which hands
// out plot_, overlay_, statistics_ and capturePanel_.
ChartsPage::ChartsPage(const std::uint8_t& playStop, ChartsHost& host, QWidget* parent)
    : QWidget(parent), playStop_(playStop), host_(host), review_(host) {
  setObjectName(QStringLiteral("TabSheet2"));
  chooseReviewFile = [this] {
    return QFileDialog::getOpenFileName(this, host_.message(QStringLiteral("TXT_DIALOG_OPEN_RECORDS")),
                                        ui::FolderOf(lastReviewed_, dialogFolder()),
                                        QStringLiteral("CSV (*.csv);;TXT (*.txt);;* (*)"));
  };
  // addMeasurement takes the offset between arrival times and the PC's clock from this; the
  // exports keep a reference to this member itself, so a clock assigned later is the one they
  // read.
  wallClockMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
  build();
  buildParts();
}

ChartsPage::~ChartsPage() = default;

void ChartsPage::build() {
  playStopButton_ = ui::Place<QPushButton>(this, "BitBtn1", 4, 4, 80, 25);
  playStopButton_->setText(QStringLiteral("Play/Stop"));
  // Pressed while the view stands still.
  playStopButton_->setCheckable(true);
  // The click is only passed on: the window owns the flag and followFlag sets the button's pressed
  // state from it.
  connect(playStopButton_, &QPushButton::clicked, this, &ChartsPage::playStopClicked);

  spanLabel_ = ui::PlaceLabel(this, "ChartSpanLabel", QStringLiteral("Span:"), 92, 10);
  spanList_ = ui::Place<QComboBox>(this, "ChartSpan", 140, 6, 96, 21);
  // While a file is under review its name stands where the live span was.
  fileLabel_ = ui::Place<QLabel>(this, "ChartFileName", 92, 6, 150, 21);
  fileLabel_->hide();
  spanList_->addItems(i18n::ChartSpans());
  // applySpan redraws only a live plot; a view standing still or a file under review keeps its
  // range.
  connect(spanList_, &QComboBox::currentIndexChanged, this, [this] { applySpan(); });

  // Wide enough for its Polish caption in the Windows font too.
  autoScaleBox_ = ui::Place<QCheckBox>(this, "ChartAutoScale", 246, 8, 128, 17);
  autoScaleBox_->setText(QStringLiteral("Automatic scale"));
  autoScaleBox_->setChecked(true);
  minimumBox_ = ui::Place<ui::NumberEdit>(this, "ChartMinimum", 376, 6, 62, 21);
  ui::PlaceLabel(this, "ChartRangeDash", QStringLiteral("-"), 441, 9);
  maximumBox_ = ui::Place<ui::NumberEdit>(this, "ChartMaximum", 448, 6, 62, 21);
  connect(autoScaleBox_, &QCheckBox::toggled, this, [this] { applyValueAxis(); });
  for (ui::NumberEdit* box : {minimumBox_, maximumBox_}) {
    connect(box, &QLineEdit::editingFinished, this, [this] { applyValueAxis(); });
    // A click clears the light red of a box, so it is not left marked while it is typed into
    // again.
    connect(box, &ui::NumberEdit::clicked, this, [box] { box->setInvalid(false); });
  }

  saveImageButton_ = ui::Place<QPushButton>(this, "ChartSaveImage", 514, 4, 97, 24);
  saveImageButton_->setText(QStringLiteral("Save image"));
  connect(saveImageButton_, &QPushButton::clicked, this, [this] { exports_->saveImage(); });
  openFileButton_ = ui::Place<QPushButton>(this, "ChartOpenFile", 514, 31, 97, 24);
  openFileButton_->setText(QStringLiteral("Open file"));
  connect(openFileButton_, &QPushButton::clicked, this, [this] { openFile(); });
  fitAllButton_ = ui::Place<QPushButton>(this, "ChartFitAll", 430, 31, 80, 24);
  fitAllButton_->setText(QStringLiteral("Fit all"));
  fitAllButton_->setToolTip(QStringLiteral("Home"));
  connect(fitAllButton_, &QPushButton::clicked, this, [this] { fitAll(); });
  // Ctrl+C uses the shortcut's default window context, while Home below is limited to focus inside
  // the page.
  auto* copyKey = new QShortcut(QKeySequence::Copy, this);
  connect(copyKey, &QShortcut::activated, this, [this] { exports_->copyImage(); });
  auto* fitAllKey = new QShortcut(QKeySequence(Qt::Key_Home), this);
  fitAllKey->setContext(Qt::WidgetWithChildrenShortcut);
  connect(fitAllKey, &QShortcut::activated, this, [this] { fitAll(); });

  // The plot, overlay and statistics share one rectangle; exports_->shownView picks whichever is
  // visible.
  plot_ = ui::Place<PlotView>(this, "Chart1", 0, 60, 615, 250);
  // The batch's views take the plot's place when chosen.
  overlay_ = ui::Place<capture::OverlayView>(this, "ChartOverlay", 0, 60, 615, 250);
  overlay_->hide();
  statistics_ = ui::Place<capture::StatisticsView>(this, "ChartStatistics", 0, 60, 615, 250);
  statistics_->hide();
  capturePanel_ = ui::Place<capture::CapturePanel>(this, "CapturePanel", 0, 312, 615, 252);
  // A larger window goes to the plot and the batch's tables; the buttons on
  // the right keep to the right edge.
  auto* stretch = new ui::Stretch(this, ui::kPageSize);
  for (QWidget* view : std::initializer_list<QWidget*>{plot_, overlay_, statistics_}) {
    stretch->follow(view, {0, 1, 0, 0.6});
  }
  stretch->follow(capturePanel_, {0, 1, 0.6, 0.4});
  for (QWidget* button : std::initializer_list<QWidget*>{saveImageButton_, openFileButton_, fitAllButton_}) {
    stretch->follow(button, ui::kStickRight);
  }
  // The legend keeps a reference to the plot, so it is made after plot_; its constructor ticks the
  // strain-gauge series.
  legend_ = std::make_unique<SeriesLegend>(*this, *plot_);
  connect(plot_, &PlotView::liveRequested, this, [this] {
    if (reviewing()) {
      fitAll();
    } else {
      emit liveRequested();
    }
  });
  // No history yet: the live view is set up before the first sample makes one.
  legend_->show(kLiveSeries, AllPresent());
  plot_->showLive(span());
}

std::uint32_t ChartsPage::seriesShown() const { return legend_->ticked(); }

void ChartsPage::showSeries(std::uint32_t bits) { legend_->tick(bits); }

void ChartsPage::buildParts() {
  // Made before the exports, which take *capture_.
  capture_ = new capture::CaptureController(host_, review_, {plot_, overlay_, statistics_, capturePanel_}, this);
  // A test is looked at standing still.
  connect(capture_, &capture::CaptureController::standStill, this, &ChartsPage::standStill);
  // wallClockMs is passed as the member, which ChartExports keeps by reference.
  exports_ = new ChartExports(
      host_, this, *plot_, *capture_, [this] { return pictureTexts(); }, [this] { return dialogFolder(); },
      wallClockMs);
  exports_->shownView = [this]() -> QWidget* {
    // isVisibleTo(this) asks about the page's own children, so the choice holds even while the
    // page itself is hidden.
    if (overlay_->isVisibleTo(this)) return overlay_;
    if (statistics_->isVisibleTo(this)) return statistics_;
    return plot_;
  };
  // The exports are the context, so these connections end with them.
  connect(capturePanel_->samplesButton(), &QPushButton::clicked, exports_, [this] { exports_->exportTestSamples(); });
  connect(capturePanel_->reportButton(), &QPushButton::clicked, exports_, [this] { exports_->writeReport(); });
  connect(capturePanel_->exportButton(), &QPushButton::clicked, exports_, [this] { exports_->exportResults(); });
  labBatch_ = new capture::LabBatch(host_, *capture_, *capturePanel_, this);
  labBatch_->askRecord = [this](const capture::BatchRecord& last,
                                const QStringList& methods) -> std::optional<capture::BatchRecord> {
    // The dialog's captions come from one message split at each ';'.
    capture::BatchDialog dialog(host_.message(QStringLiteral("TXT_BATCH_DIALOG")).split(u';'), methods, last, this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.record();
  };
  labBatch_->ask = [this](const QString& question) { return ui::AskReplace(this, QString(), question); };
  labBatch_->chooseFolder = [this] {
    return QFileDialog::getExistingDirectory(this, host_.message(QStringLiteral("TXT_DIALOG_BATCH_FOLDER")),
                                             exports_->saveDialogFolder());
  };
  // The program puts the report's drawing in after the page is made.
  labBatch_->reportDrawing = [this](capture::ReportData data) {
    // Read at call time, not copied now, so the drawing the program puts in later is used; none
    // gives an empty Drawing.
    return exports_->reportDrawing ? exports_->reportDrawing(std::move(data)) : ReportJob::Drawing{};
  };
  // A wrapper, so a clock assigned to wallClockMs later is seen by the batch.
  labBatch_->wallClockMs = [this] { return wallClockMs(); };
  methods_ = new capture::MethodsPart(host_, *capture_, *capturePanel_, *labBatch_, this);
  // A copy of the batch's callback as it is now: assigning labBatch_->ask afterwards does not
  // reach methods_.
  methods_->ask = labBatch_->ask;
  methods_->chooseImportFile = [this] {
    return QFileDialog::getOpenFileName(this, QString(), exports_->saveDialogFolder(), QStringLiteral("JSON (*.json)"));
  };
  methods_->chooseExportFile = [this](const QString& name) {
    // The suggested file is the save folder, a slash, the given name and ".json".
    return ui::AskSaveFileName(this, QString(), exports_->saveDialogFolder() + u'/' + name + QStringLiteral(".json"),
                               QStringLiteral("JSON (*.json)"));
  };
  connect(capturePanel_->methodsButton(), &QPushButton::clicked, this, [this] { methods_->openDialog(this); });
  labBatch_->askText = [this](const QString& title, const QString& label,
                              const QString& text) -> std::optional<QString> {
    bool ok = false;
    const QString typed = QInputDialog::getText(this, title, label, QLineEdit::Normal, text, &ok);
    // Cancelling gives nullopt, so it is told apart from an empty text that was accepted.
    return ok ? std::optional(typed) : std::nullopt;
  };
  methods_->askText = labBatch_->askText;
}

void ChartsPage::standStill() {
  // Stops the way the button does, and only while following: when already standing nothing is
  // emitted, so a second call does not start the view again.
  if (playStop_ == 0) emit playStopClicked();
}

void ChartsPage::setDecimalSeparator(QChar separator) {
  // Kept for applyValueAxis, which parses the range boxes with it; the results are shown again in
  // the new separator.
  separator_ = separator;
  plot_->setDecimalSeparator(separator);
  capture_->setDecimalSeparator(separator);
  capture_->showResults();
}

std::vector<ui::SettingsRow> ChartsPage::settingsRows() const {
  // The page's four rows, then the capture panel's.
  std::vector<ui::SettingsRow> rows{{.key = "ChartSpan", .list = spanList_},
                                    {.key = "ChartAutoScale", .box = autoScaleBox_},
                                    {.key = "ChartMinimum", .edit = minimumBox_},
                                    {.key = "ChartMaximum", .edit = maximumBox_}};
  const std::vector<ui::SettingsRow> capture = capturePanel_->settingsRows();
  rows.insert(rows.end(), capture.begin(), capture.end());
  return rows;
}

void ChartsPage::setCapacity(std::size_t samples) {
  // At least two: setCapacity(0) keeps 2.
  capacity_ = std::max<std::size_t>(samples, 2);
  // An empty live history is dropped so the next sample makes one with the new capacity; one
  // holding samples keeps the capacity it was made with.
  if (live_ && live_->empty()) {
    // The plot lets go of it first: it is drawn from no freed history.
    if (!reviewing()) plot_->setHistory(nullptr, liveBase_);
    live_.reset();
    capture_->setLive(nullptr, liveBase_);
  }
}

// The legend holds the entries of the series shown, side by side.
void ChartsPage::languageChanged() {
  // The captions may have changed width, so the boxes are placed again.
  legend_->relayout();
  showUnit();
  capture_->languageChanged();
  labBatch_->languageChanged();
}

void ChartsPage::setUnit(measure::ForceUnit unit) {
  // The same unit changes nothing and redraws nothing.
  if (unit == liveUnit_) return;
  liveUnit_ = unit;
  showUnit();
  capture_->showResults();
}

// The strain-gauge input is the first series, live and under review alike.
void ChartsPage::showUnit() {
  // unit() is Unknown while a file is under review; series 0 is the strain-gauge input.
  const QString symbol = measure::UnitSymbol(unit());
  plot_->setValueTitle(
      measure::WithUnit(legend_->caption(SeriesKind::Tens), unit(), host_.message(QStringLiteral("TXT_UNIT_UNKNOWN"))));
  plot_->setSeriesUnit(0, symbol);
  capture_->setInstrumentUnit(unit());
}

std::int64_t ChartsPage::span() const {
  const int position = spanList_->currentIndex();
  // An index outside kSpans, such as -1 for an empty list, falls back to the first span, 10000 ms.
  return position >= 0 && position < static_cast<int>(kSpans.size()) ? kSpans[static_cast<std::size_t>(position)]
                                                                     : kSpans.front();
}

void ChartsPage::applySpan() {
  // A plot standing still or showing a file keeps its range.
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
  // A box is marked when it holds no number or a parsed infinity or NaN.
  minimumBox_->setInvalid(!low || !std::isfinite(*low));
  maximumBox_->setInvalid(!high || !std::isfinite(*high));
  if (low && high && std::isfinite(*low) && std::isfinite(*high) && *low < *high) {
    plot_->setFixedValueRange(ValueRange{*low, *high});
  } else {
    // Two valid numbers in the wrong order mark the maximum: minimum "5" and maximum "3" leave the
    // axis automatic with the maximum box light red.
    if (low && high && *low >= *high) maximumBox_->setInvalid(true);
    plot_->setFixedValueRange(std::nullopt);
  }
}

void ChartsPage::addMeasurement(const protocol::MeasurementSample& s, std::int64_t arrivalMs) {
  // A hidden page records nothing, not even for the capture.
  if (!shown_) return;
  if (!live_) {
    // One series per live series, holding at most capacity_ samples.
    live_ = std::make_unique<history::SampleHistory>(static_cast<int>(kLiveSeries.size()), capacity_);
    // The monotonic clock labelled as the PC's clock.
    liveBase_.wallOffsetMs = wallClockMs() - arrivalMs;
    capture_->setLive(live_.get(), liveBase_);
    if (!reviewing()) plot_->setHistory(live_.get(), liveBase_);
  }
  std::array<float, kLiveSeries.size()> values{};
  // Values in kLiveSeries order, narrowed to float.
  for (std::size_t i = 0; i < kLiveSeries.size(); ++i) values[i] = static_cast<float>(SeriesValue(kLiveSeries[i], s));
  // newRun_ marks a break so no line joins this sample to the one before the gap; only the first
  // sample after a break carries it.
  live_->append(arrivalMs, values.data(), newRun_);
  newRun_ = false;
  // While a file is under review the plot draws the file, so the live history grows unseen.
  if (!reviewing()) plot_->historyChanged();
  // Tests are captured whether the plot is live or stopped.
  capture_->feed(arrivalMs, s.tensValue, s.counterValue);
}

void ChartsPage::feedStopped() {
  // Set before the capture is told, so the next sample starts a new run whatever the capture does.
  newRun_ = true;
  connectionEnded();
}

void ChartsPage::setShown(bool shown) {
  shown_ = shown;
  if (!shown) feedStopped();
}

void ChartsPage::fitAll() {
  const history::SampleHistory* history = reviewing() ? review_.history() : live_.get();
  // Nothing kept: the view neither stops nor moves.
  if (history == nullptr || history->empty()) return;
  standStill();  // the whole is looked at standing still
  plot_->resetValueZoom();
  // The range ends one past the last sample's time: samples at 100 and 900 give 100 to 901.
  plot_->showRange(history->time(0), history->time(history->size() - 1) + 1);
}

// The folder of the file under review, else that of the record file.
QString ChartsPage::dialogFolder() const { return ui::FolderOf(reviewPath(), ui::FolderOf(host_.recordFilePath())); }

void ChartsPage::followFlag() {
  playStopButton_->setChecked(playStop_ != 0);
  // Zero means follow the newest samples.
  if (playStop_ == 0) {
    plot_->setHighlight(std::nullopt);
    if (reviewing()) {
      // The plot must let go of the file's history before review_.end frees it, or it would be
      // drawn from freed samples.
      plot_->setHistory(live_.get(), liveBase_);  // before the file's history is freed
      review_.end();
      showReviewName();
      // Back to all the live series, with the live unit.
      legend_->show(kLiveSeries, AllPresent());
      showUnit();
      capture_->showResults();
      capture_->showOpenTest();
    }
    plot_->setHistory(live_.get(), liveBase_);
    plot_->showLive(span());
  } else {
    // The view stands still where it is; the data keeps coming.
    plot_->showRange(plot_->viewFrom(), plot_->viewTo());
  }
}

void ChartsPage::openFile() {
  const QString path = chooseReviewFile();
  if (path.isEmpty()) return;
  // Remembered even when the load fails, so the next dialog opens in the same folder.
  lastReviewed_ = path;
  load(path);
}

void ChartsPage::showReviewName() {
  const bool shown = reviewing();
  spanLabel_->setVisible(!shown);
  spanList_->setVisible(!shown);
  fileLabel_->setVisible(shown);
  const QString name = QFileInfo(reviewPath()).fileName();
  // The name is cut in the middle to fit the label; the tooltip holds the whole path.
  fileLabel_->setText(fileLabel_->fontMetrics().elidedText(name, Qt::ElideMiddle, fileLabel_->width()));
  fileLabel_->setToolTip(reviewPath());
}

bool ChartsPage::load(const QString& path) {
  // A failed load leaves the plot and the legend as they were.
  if (!review_.load(path, this)) return false;
  // At once: a file reviewed before has been freed with its history.
  const history::SampleHistory& file = *review_.history();
  plot_->setHistory(&file, review_.base());
  showReviewName();
  showUnit();
  // Something is drawn: one of the file's series at least is ticked.
  legend_->tickOneOf(kFileSeries, review_.present());
  legend_->show(kFileSeries, review_.present());
  capture_->reviewChanged();
  plot_->showRange(file.time(0), file.time(file.size() - 1) + 1);
  // After the plot shows the whole file, so it is that range that stands still.
  standStill();  // a file opens stopped
  return true;
}

PictureTexts ChartsPage::pictureTexts() const {
  PictureTexts texts;
  // The file's name under review, else the live caption.
  texts.title = reviewing() ? QFileInfo(reviewPath()).fileName() : host_.message(QStringLiteral("TXT_PICTURE_LIVE"));
  texts.date = QString::fromUtf8(clock::IsoText(wallClockMs()));  // as the results file writes times
  // The strain-gauge input as the value axis names it, with its unit.
  texts.legend = legend_->entries(plot_->valueTitle());
  return texts;
}

}  // namespace vestrix::chart
