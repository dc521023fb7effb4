/*
 * Carries out the chart page's save, copy, export and report actions. The dialogs and the view to
 * draw are held in replaceable function members, set here to real dialogs and the plot. Each
 * action has one form that asks for a path and another that takes a path and does the work. Every
 * file goes through `write`, which reports the outcome through the host and returns whether it
 * worked. Reports are drawn on a `ReportJob` thread; `reportDrawn` writes the PDF to the path
 * remembered at the start and emits `reportWritten`.
 */
#include "chart/ui/chart_exports.h"

#include "capture/results_file.h"
#include "capture/trace_file.h"
#include "capture/ui/capture_controller.h"
#include "chart/plot_view.h"
#include "files/whole_file.h"
#include "ui/save_file_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

namespace vestrix::chart {

ChartExports::ChartExports(ChartsHost& host, QWidget* page, PlotView& plot, const capture::CaptureController& capture,
                           std::function<PictureTexts()> pictureTexts, std::function<QString()> dialogFolder,
                           const std::function<std::int64_t()>& wallClockMs)
    : QObject(page),
      host_(host),
      plot_(plot),
      capture_(capture),
      pictureTexts_(std::move(pictureTexts)),
      dialogFolder_(std::move(dialogFolder)),
      wallClockMs_(wallClockMs) {
  // Builds a dialog function for a given title message key and file filter, both taken as literal
  // strings.
  const auto asker = [this, page](const char* title, const char* filter) {
    return [this, page, title, filter] {
      return ui::AskSaveFileName(page, host_.message(QString::fromLatin1(title)), saveDialogFolder(),
                                 QString::fromLatin1(filter));
    };
  };
  chooseImageFile = [this, page] {
    QString filter;
    const QString path = ui::AskSaveFileName(page, host_.message(QStringLiteral("TXT_DIALOG_SAVE_IMAGE")),
                                             saveDialogFolder(), PictureFilters(), nullptr, &filter);
    // The size follows the filter chosen in the dialog, and is set even when the dialog is
    // cancelled.
    imageSize = PictureSizeOf(filter);
    return path;
  };
  shownView = [this]() -> QWidget* { return &plot_; };
  chooseResultsFile = asker("TXT_DIALOG_EXPORT", "CSV (*.csv)");
  chooseReportFile = asker("TXT_DIALOG_REPORT", "PDF (*.pdf)");
  chooseSamplesFile = asker("TXT_DIALOG_SAMPLES", "CSV (*.csv)");
  confirmReplace = [this, page](const QString& path) {
    return ui::AskReplace(page, QString(), host_.message(QStringLiteral("TXT_REPLACE_FILE")).arg(path));
  };
  // Parented to this object, so it goes with it; its destructor waits for a drawing under way.
  reportJob_ = new ReportJob(this);
  connect(reportJob_, &ReportJob::drawn, this, &ChartExports::reportDrawn);
}

QString ChartExports::saveDialogFolder() const { return ui::FolderOf(lastSaved_, dialogFolder_()); }

// An empty path means the dialog or the replace question was declined. Only a real path becomes
// `lastSaved_`, which is used for the next dialog's folder.
QString ChartExports::savePath(const QString& chosen, const QString& extension) {
  const QString path = ui::ConfirmedSavePath(chosen, extension, confirmReplace);
  if (!path.isEmpty()) lastSaved_ = path;
  return path;
}

// A failed write says either that the path is not a regular file, or gives the `notWritten`
// message with the path and the failure's reason.
bool ChartExports::write(const QString& path, const QByteArray& bytes, const QString& written, const char* notWritten) {
  const std::optional<files::WriteFailure> failure = files::WriteWholeFile(path, bytes);
  const QStringList paths{path};
  if (!failure) {
    host_.say(written, paths);
    return true;
  }
  host_.say(failure->notRegularFile ? host_.message(QStringLiteral("IDS_CHART_NOT_FILE")).arg(path)
                                    : host_.message(QString::fromLatin1(notWritten)).arg(path, failure->reason),
            paths);
  return false;
}

void ChartExports::saveImage() {
  const QString chosen = chooseImageFile();
  // The dialog offers both; a name that ends in neither becomes a PNG.
  const QString path =
      savePath(chosen, chosen.endsWith(QStringLiteral(".pdf")) ? QStringLiteral(".pdf") : QStringLiteral(".png"));
  // Uses the size picked by the filter in the dialog just closed.
  if (!path.isEmpty()) saveImage(path, imageSize);
}

bool ChartExports::saveImage(const QString& path, const PictureSize& size) {
  QWidget& view = *shownView();
  // A `.pdf` name gives a PDF sized in points; any other name gives a PNG sized in pixels.
  const QByteArray picture = path.endsWith(QStringLiteral(".pdf")) ? PicturePdf(view, pictureTexts_(), size.points)
                                                                   : PicturePng(view, pictureTexts_(), size.pixels);
  return write(path, picture, host_.message(QStringLiteral("IDS_CHART_SAVED")).arg(path), "IDS_CHART_NOT_SAVED");
}

void ChartExports::copyImage() {
  QGuiApplication::clipboard()->setImage(PictureImage(*shownView(), pictureTexts_()));
  // The message names no file, hence the empty path list.
  host_.say(host_.message(QStringLiteral("IDS_CHART_COPIED")), {});
}

void ChartExports::exportResults() {
  const QString path = savePath(chooseResultsFile(), QStringLiteral(".csv"));
  if (!path.isEmpty()) exportResults(path);
}

bool ChartExports::exportResults(const QString& path) {
  // Exports whatever capture the controller currently shows, in its time base, decimal separator
  // and unit.
  const capture::ForceTestCapture& shown = capture_.capture();
  const TimeBase& base = capture_.base();
  const QByteArray text =
      capture::ResultsText(shown.tests(), shown.ruleSets(), shown.settings(), {base.wallOffsetMs, base.elapsed},
                           capture_.decimalSeparator(), capture_.unitSymbol());
  return write(path, text, host_.message(QStringLiteral("IDS_CAPTURE_EXPORTED")).arg(path), "IDS_CAPTURE_NOT_EXPORTED");
}

void ChartExports::exportTestSamples() {
  // A negative row means no test is chosen.
  const int row = capture_.chosenRow();
  if (row < 0) {
    host_.say(host_.message(QStringLiteral("IDS_CAPTURE_CHOOSE_TEST")), {});
    return;
  }
  // Said before a file name is asked for.
  const capture::CapturedTest& test = capture_.capture().tests()[static_cast<std::size_t>(row)];
  if (!capture_.traceOf(test)) {
    host_.say(host_.message(QStringLiteral("IDS_CAPTURE_NO_SAMPLES")).arg(test.number), {});
    return;
  }
  const QString path = savePath(chooseSamplesFile(), QStringLiteral(".csv"));
  if (!path.isEmpty()) exportTestSamples(path);
}

// The checks are repeated because this form can be called with a path directly.
bool ChartExports::exportTestSamples(const QString& path) {
  const int row = capture_.chosenRow();
  if (row < 0) {
    host_.say(host_.message(QStringLiteral("IDS_CAPTURE_CHOOSE_TEST")), {});
    return false;
  }
  const capture::ForceTestCapture& shown = capture_.capture();
  const capture::CapturedTest& test = shown.tests()[static_cast<std::size_t>(row)];
  const std::optional<capture::CapturedTrace> trace = capture_.traceOf(test);
  if (!trace) {
    host_.say(host_.message(QStringLiteral("IDS_CAPTURE_NO_SAMPLES")).arg(test.number), {});
    return false;
  }
  const TimeBase& base = capture_.base();
  const QByteArray text =
      capture::TraceText(test, *trace, shown.ruleSets().at(static_cast<std::size_t>(test.ruleSet)),
                         {base.wallOffsetMs, base.elapsed}, capture_.decimalSeparator(), capture_.unitSymbol());
  return write(path, text, host_.message(QStringLiteral("IDS_CAPTURE_SAMPLES_SAVED")).arg(test.number).arg(path),
               "IDS_CAPTURE_NOT_EXPORTED");
}

// Stamped with the wall clock at the moment of the call.
capture::ReportData ChartExports::reportData() const { return capture_.reportData(wallClockMs_()); }

void ChartExports::writeReport() {
  const QString path = savePath(chooseReportFile(), QStringLiteral(".pdf"));
  if (!path.isEmpty()) writeReport(path);
}

bool ChartExports::writeReport(const QString& path) {
  // With no drawing function set, it returns false silently. While busy, the message names the
  // report still being drawn.
  if (!reportDrawing || reportJob_->busy()) {
    if (reportJob_->busy()) host_.say(host_.message(QStringLiteral("IDS_REPORT_BUSY")).arg(reportPath_), {reportPath_});
    return false;
  }
  // Set before the job starts, because `reportDrawn` reads it to know where to write.
  reportPath_ = path;
  // The report data and the drawing are built here on the GUI thread; only running the drawing
  // happens on the job's thread.
  reportJob_->start(reportDrawing(reportData()));
  host_.say(host_.message(QStringLiteral("IDS_REPORT_DRAWING")).arg(path), {path});
  return true;
}

// Runs on the GUI thread once the job hands the PDF over, and passes on whether the write
// succeeded.
void ChartExports::reportDrawn(const QByteArray& pdf) {
  const QString path = reportPath_;
  const bool written =
      write(path, pdf, host_.message(QStringLiteral("IDS_REPORT_WRITTEN")).arg(path), "IDS_REPORT_NOT_WRITTEN");
  emit reportWritten(path, written);
}

}  // namespace vestrix::chart
