#pragma once

#include "capture/ui/method_results_dialog.h"
#include "chart/charts_host.h"
#include "methods/method.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vestrix::capture {

class CaptureController;
class CapturePanel;
class LabBatch;

// The test methods on the Charts page ("Methods…"): the rules in the boxes
// kept as a method (a new one, or one replaced when asked), a method used
// (its rules into the boxes and in effect), its results beyond the peak
// and their limits edited, duplicated, deleted, imported
// from another PC's file and exported to one. The method of a running
// batch is neither replaced nor deleted. Kept in the methods file beside
// the settings, which vestrix-cli shares.
class MethodsPart : public QObject {
  Q_OBJECT

 public:
  MethodsPart(chart::ChartsHost& host, CaptureController& capture, CapturePanel& panel, LabBatch& batch,
              QObject* parent = nullptr);

  // The dialogs (tests put in their own): a name (title, label, the name
  // so far; nullopt cancelled), a yes-or-no question, a file to import or
  // to export to ("" cancelled).
  std::function<std::optional<QString>(const QString& title, const QString& label, const QString& text)> askText;
  std::function<bool(const QString& question)> ask;
  std::function<QString()> chooseImportFile;
  std::function<QString(const QString& name)> chooseExportFile;
  // A method's results edited (EditMethodResults unless a test puts in its own).
  std::function<std::optional<MethodResults>(QWidget* parent, const methods::Method& method)> editResults;

  void setPath(const QString& path) { path_ = path; }
  const QString& path() const { return path_; }
  QStringList names() const;

  // Each says what it did in the status bar, or why not; false when not.
  bool saveRulesAs(const QString& name);
  bool use(const QString& name);
  // Where a method's results beyond the peak are read, and their limits.
  bool setResults(const QString& name, const MethodResults& results);
  bool duplicate(const QString& name, const QString& copy);
  bool remove(const QString& name);
  bool importFrom(const QString& file);
  bool exportTo(const QString& name, const QString& file);
  // The dialog that does all of it.
  void openDialog(QWidget* parent);

 private:
  QString text(const char* id) const { return host_.message(QString::fromLatin1(id)); }
  void say(const QString& what) { host_.say(what, {path_}); }
  // The methods kept; nullopt (and said) when the file cannot be read.
  std::optional<std::vector<methods::Method>> load();
  bool save(const std::vector<methods::Method>& methods);
  bool inUse(const QString& name) const;

  chart::ChartsHost& host_;
  CaptureController& capture_;
  CapturePanel& panel_;
  LabBatch& batch_;
  QString path_;
};

}  // namespace vestrix::capture
