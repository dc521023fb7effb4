#pragma once

#include "capture/report_data.h"
#include "chart/charts_host.h"
#include "chart/picture_size.h"
#include "chart/plot_picture.h"
#include "chart/report_job.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace vestrix::capture {
class CaptureController;
}

namespace vestrix::chart {

class PlotView;

// What the Charts page writes out: the plot as a picture (to a file or the
// clipboard), the results of what is shown, the chosen test's samples and
// the test report. Each is written whole and then said in the status bar:
// written, or why not.
class ChartExports : public QObject {
  Q_OBJECT

 public:
  // pictureTexts: what the picture says above the plot; dialogFolder: where
  // the dialogs open before anything was saved; wallClockMs: the page's clock.
  ChartExports(ChartsHost& host, QWidget* page, PlotView& plot, const capture::CaptureController& capture,
               std::function<PictureTexts()> pictureTexts, std::function<QString()> dialogFolder,
               const std::function<std::int64_t()>& wallClockMs);

  // The dialogs (tests put in their own): a file for the picture, the
  // results, the report, the samples (as typed, before the extension is
  // added); empty when cancelled. Whether to replace the file that will be
  // written, which exists.
  std::function<QString()> chooseImageFile;
  // The size the picture's dialog chose, with the file.
  PictureSize imageSize = PictureSizes().front();
  // The view a picture is made of: the plot, or the overlay or statistics
  // shown in its place.
  std::function<QWidget*()> shownView;
  std::function<QString()> chooseResultsFile;
  std::function<QString()> chooseReportFile;
  std::function<QString()> chooseSamplesFile;
  std::function<bool(const QString& path)> confirmReplace;
  // Makes a test report's drawing into a PDF, in the window's language (the
  // program puts it in: the report is a layer above the page). Called on
  // the GUI thread; the drawing it gives runs on a thread of its own.
  std::function<ReportJob::Drawing(capture::ReportData data)> reportDrawing;

  // Saves the view shown as a PNG picture at the screen's pixel ratio, or a
  // vector PDF when the name ends in ".pdf": the view with a title, the
  // date and a legend above it; at its own size or the size chosen.
  void saveImage();
  bool saveImage(const QString& path, const PictureSize& size = PictureSizes().front());
  // The same picture on the clipboard (Ctrl+C on the page).
  void copyImage();
  // The results of what is shown (tests and batch).
  void exportResults();
  bool exportResults(const QString& path);
  // The chosen test's samples (those before and after it too).
  void exportTestSamples();
  bool exportTestSamples(const QString& path);
  // The test report of what is shown, as a PDF: drawn off the GUI thread,
  // written once drawn (reportWritten says how it went). False when a
  // report is being drawn already.
  void writeReport();
  bool writeReport(const QString& path);
  bool reportBusy() const { return reportJob_->busy(); }
  capture::ReportData reportData() const;
  // Where the save dialogs open: the folder of the file saved last, else
  // where the page's dialogs open.
  QString saveDialogFolder() const;

 signals:
  // A report asked for was written to its file, or not.
  void reportWritten(const QString& path, bool written);

 private:
  // The file a dialog's choice writes ("" for none), remembered for the
  // folder of the next dialog.
  QString savePath(const QString& chosen, const QString& extension);
  // Writes a file whole, then says `written`, or why not in the text of
  // notWritten (its path and the reason).
  bool write(const QString& path, const QByteArray& bytes, const QString& written, const char* notWritten);
  void reportDrawn(const QByteArray& pdf);

  ChartsHost& host_;
  PlotView& plot_;
  const capture::CaptureController& capture_;
  std::function<PictureTexts()> pictureTexts_;
  std::function<QString()> dialogFolder_;
  const std::function<std::int64_t()>& wallClockMs_;
  QString lastSaved_;  // the file last chosen in a save dialog
  ReportJob* reportJob_;
  QString reportPath_;  // of the report being drawn
};

}  // namespace vestrix::chart
