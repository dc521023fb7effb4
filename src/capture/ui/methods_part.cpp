/*
 * Keeps the methods file: it loads the file, changes one method and writes the whole list back,
 * refusing changes to the method a running lab batch records and telling the user each outcome
 * through say. Every operation reloads the file first, so a failed load stops it before anything
 * is written. use hands the method to LabBatch::choose before loading its unit, displacement scale
 * and rules into the capture panel. openDialog ties these operations to a list and a column of
 * buttons, and it rereads the names after each button.
 */
#include "capture/ui/methods_part.h"

#include "capture/ui/capture_controller.h"
#include "capture/ui/capture_panel.h"
#include "capture/ui/lab_batch.h"
#include "files/small_file.h"
#include "files/whole_file.h"
#include "methods/method_book.h"
#include "methods/method_file.h"
#include "methods/method_results.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vestrix::capture {

MethodsPart::MethodsPart(chart::ChartsHost& host, CaptureController& capture, CapturePanel& panel, LabBatch& batch,
                         QObject* parent)
    : QObject(parent), host_(host), capture_(capture), panel_(panel), batch_(batch) {
  // The default results editor; its words come from the host's messages, each split at ';' into
  // the captions and choices that EditMethodResults indexes.
  editResults = [this](QWidget* parent, const methods::Method& m) {
    const MethodResultsWords words{text("TXT_METHOD_RESULTS").split(u';'), text("TXT_REPORT_FIGURE_NAMES").split(u';'),
                                   text("TXT_METHOD_WORK_TO").split(u';'), text("TXT_METHOD_WINDOW_BY").split(u';')};
    return EditMethodResults(parent, m.name, {m.results, m.resultLimits}, words, capture_.decimalSeparator());
  };
}

std::optional<std::vector<methods::Method>> MethodsPart::load() {
  methods::MethodBook book = methods::LoadMethods(path_);
  // A load error stops the caller; the message names the file and the error.
  if (!book.error.isEmpty()) {
    say(text("IDS_BATCH_NO_METHODS").arg(path_, book.error));
    return std::nullopt;
  }
  return std::move(book.methods);
}

bool MethodsPart::save(const std::vector<methods::Method>& methods) {
  if (const std::optional<QString> failed = methods::SaveMethods(path_, methods)) {
    say(text("IDS_METHODS_NOT_SAVED").arg(path_, *failed));
    return false;
  }
  return true;
}

bool MethodsPart::inUse(const QString& name) const {
  // Names are compared without case, so with a batch running on "Tensile" the name "tensile" is in
  // use; with no batch running no name is.
  const BatchRecord* record = batch_.record();
  if (record == nullptr || record->methodName.compare(name, Qt::CaseInsensitive) != 0) return false;
  return true;
}

QStringList MethodsPart::names() const {
  QStringList list;
  // Reads the file again on each call; a load error is not said here.
  for (const methods::Method& m : methods::LoadMethods(path_).methods) list << m.name;
  return list;
}

bool MethodsPart::saveRulesAs(const QString& typed) {
  // Trimmed so " A " and "A" name the same method.
  const QString name = typed.trimmed();
  std::optional<std::vector<methods::Method>> kept = load();
  if (!kept) return false;
  methods::Method method;
  method.name = name;
  // The new method is built from the live run's capture settings, the capture unit and the
  // displacement scale in effect.
  method.rules = capture_.liveRun().capture().settings();
  method.unit = capture_.captureUnit();
  method.displacement = capture_.displacementScale();
  // Checked before the file is searched, so a refused method never prompts for a replace.
  if (const QString problem = methods::MethodProblem(method); !problem.isEmpty()) {
    say(text("IDS_METHOD_REFUSED").arg(problem));
    return false;
  }
  auto same = std::find_if(kept->begin(), kept->end(),
                           [&](const methods::Method& m) { return m.name.compare(name, Qt::CaseInsensitive) == 0; });
  if (same != kept->end()) {
    // Replacing the method that a running batch records is refused before anything is asked.
    if (inUse(name)) {
      say(text("IDS_METHOD_IN_USE").arg(name));
      return false;
    }
    // With no ask callback set, the replace is refused.
    if (!ask || !ask(text("TXT_METHOD_REPLACE").arg(name))) return false;
    // Its displacement scale and results stay; the rules and the unit
    // they are typed in are the boxes'.
    same->rules = method.rules;
    same->unit = method.unit;
  } else {
    kept->push_back(method);
  }
  if (!save(*kept)) return false;
  say(text("IDS_METHOD_SAVED").arg(name, path_));
  return true;
}

bool MethodsPart::use(const QString& name) {
  const std::optional<std::vector<methods::Method>> kept = load();
  if (!kept) return false;
  const methods::Method* method = methods::FindMethod(*kept, name);
  if (method == nullptr) return false;
  // Another method while a batch runs: that batch is sealed first (asked).
  if (!batch_.choose(*method)) return false;
  // applyRules takes no arguments, so the unit, scale and rules are put in place before it is
  // called.
  panel_.showUnit(method->unit);
  capture_.setDisplacementScale(method->displacement);
  panel_.showRules(method->rules, capture_.decimalSeparator());
  capture_.applyRules();
  return true;
}

bool MethodsPart::setResults(const QString& name, const MethodResults& results) {
  std::optional<std::vector<methods::Method>> kept = load();
  if (!kept) return false;
  // Matched with case, unlike inUse and saveRulesAs.
  const auto same = std::find_if(kept->begin(), kept->end(), [&](const methods::Method& m) { return m.name == name; });
  if (same == kept->end()) return false;
  if (inUse(name)) {
    say(text("IDS_METHOD_IN_USE").arg(name));
    return false;
  }
  // Results and limits are checked together before anything in the list is changed.
  if (const QString problem = methods::ResultsProblem(results.first, results.second); !problem.isEmpty()) {
    say(text("IDS_METHOD_REFUSED").arg(problem));
    return false;
  }
  same->results = results.first;
  same->resultLimits = results.second;
  if (!save(*kept)) return false;
  say(text("IDS_METHOD_SAVED").arg(name, path_));
  return true;
}

bool MethodsPart::duplicate(const QString& name, const QString& copy) {
  std::optional<std::vector<methods::Method>> kept = load();
  if (!kept) return false;
  const methods::Method* method = methods::FindMethod(*kept, name);
  if (method == nullptr) return false;
  // The copy keeps everything of the original (rules, unit, scale, results, limits) and changes
  // only the name.
  methods::Method twin = *method;
  twin.name = copy.trimmed();
  if (const QString problem = methods::MethodProblem(twin); !problem.isEmpty()) {
    say(text("IDS_METHOD_REFUSED").arg(problem));
    return false;
  }
  // The new name must be free; this check follows MethodProblem, so an invalid name is reported as
  // such first.
  if (methods::FindMethod(*kept, twin.name) != nullptr) {
    say(text("IDS_METHOD_EXISTS").arg(twin.name));
    return false;
  }
  kept->push_back(twin);
  if (!save(*kept)) return false;
  say(text("IDS_METHOD_SAVED").arg(twin.name, path_));
  return true;
}

bool MethodsPart::remove(const QString& name) {
  std::optional<std::vector<methods::Method>> kept = load();
  if (!kept) return false;
  if (inUse(name)) {
    say(text("IDS_METHOD_IN_USE").arg(name));
    return false;
  }
  // A name that matches nothing leaves the size unchanged, and remove then returns false without a
  // message.
  const auto before = kept->size();
  std::erase_if(*kept, [&](const methods::Method& m) { return m.name.compare(name, Qt::CaseInsensitive) == 0; });
  if (kept->size() == before || !save(*kept)) return false;
  say(text("IDS_METHOD_DELETED").arg(name));
  return true;
}

bool MethodsPart::importFrom(const QString& file) {
  // Read with a size cap; after a read error or with a missing file the text is not parsed and the
  // reading stays empty.
  const files::SmallFile read = files::ReadSmallFile(file, methods::kMaxMethodFileSize);
  const methods::MethodFileReading reading =
      read.error.isEmpty() && !read.missing ? methods::ReadMethodFile(read.content) : methods::MethodFileReading{};
  // The first problem wins: the read error, then a missing file, then the parse error.
  const QString why = !read.error.isEmpty() ? read.error : read.missing ? text("TXT_NO_SUCH_FILE") : reading.error;
  if (!why.isEmpty()) {
    say(text("IDS_METHODS_NOT_IMPORTED").arg(file, why));
    return false;
  }
  std::optional<std::vector<methods::Method>> kept = load();
  if (!kept) return false;
  // A conflict stops the whole import before anything is saved.
  const methods::Merge merge = methods::MergeMethods(*kept, reading.methods);
  if (!merge.conflict.isEmpty()) {
    say(text("IDS_METHODS_NOT_IMPORTED").arg(file, text("IDS_METHOD_EXISTS").arg(merge.conflict)));
    return false;
  }
  // The file is written only when something was added; the message still gives the added count
  // against the file's count, e.g. 0 of 3.
  if (merge.added > 0 && !save(*kept)) return false;
  say(text("IDS_METHODS_IMPORTED").arg(merge.added).arg(reading.methods.size()).arg(file));
  return true;
}

bool MethodsPart::exportTo(const QString& name, const QString& file) {
  const std::optional<std::vector<methods::Method>> kept = load();
  if (!kept) return false;
  const methods::Method* method = methods::FindMethod(*kept, name);
  if (method == nullptr) return false;
  if (const std::optional<files::WriteFailure> failed =
          files::WriteWholeFile(file, methods::MethodFileText({*method}))) {
    // A path that is not a regular file gets its own message instead of the failure's reason.
    say(text("IDS_METHODS_NOT_SAVED").arg(file, failed->notRegularFile ? text("TXT_NOT_A_FILE") : failed->reason));
    return false;
  }
  say(text("IDS_METHOD_SAVED").arg(name, file));
  return true;
}

void MethodsPart::openDialog(QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("MethodsDialog"));
  const QStringList words = text("TXT_METHODS_DIALOG").split(u';');
  dialog.setWindowTitle(words.value(0));
  auto* layout = new QHBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  list->addItems(names());
  layout->addWidget(list, 1);
  auto* buttons = new QVBoxLayout;
  layout->addLayout(buttons);
  // Empty when no row is selected; the buttons that need a method check for that.
  const auto chosen = [list] { return list->currentItem() ? list->currentItem()->text() : QString(); };
  const auto refresh = [this, list] {
    list->clear();
    list->addItems(names());
  };
  // Each button runs its action and then reloads the names, so the list follows the file even
  // after a refusal; the reload also drops the selection.
  const auto button = [&](int word, auto action) {
    auto* b = new QPushButton(words.value(word), &dialog);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, &dialog, [action, refresh] {
      action();
      refresh();
    });
  };
  button(1, [&] {
    if (!askText) return;
    // Word 7 is the label of both name prompts; the selected name, if any, is offered as the text.
    if (const std::optional<QString> name = askText(words.value(1), words.value(7), chosen())) saveRulesAs(*name);
  });
  button(2, [&] {
    if (!chosen().isEmpty()) use(chosen());
  });
  button(8, [&] {
    // The results button looks the method up in a fresh load, and only an accepted edit reaches
    // setResults.
    const std::optional<std::vector<methods::Method>> kept = chosen().isEmpty() ? std::nullopt : load();
    const methods::Method* method = kept ? methods::FindMethod(*kept, chosen()) : nullptr;
    if (method == nullptr || !editResults) return;
    if (const std::optional<MethodResults> edited = editResults(&dialog, *method)) setResults(method->name, *edited);
  });
  button(3, [&] {
    if (chosen().isEmpty() || !askText) return;
    // The suggested name for the copy is the chosen name followed by " 2".
    if (const std::optional<QString> name = askText(words.value(3), words.value(7), chosen() + QStringLiteral(" 2"))) {
      duplicate(chosen(), *name);
    }
  });
  button(4, [&] {
    // Deleting asks first; without an ask callback nothing is deleted.
    if (!chosen().isEmpty() && ask && ask(text("TXT_METHOD_DELETE").arg(chosen()))) remove(chosen());
  });
  button(5, [&] {
    const QString file = chooseImportFile ? chooseImportFile() : QString();
    if (!file.isEmpty()) importFrom(file);
  });
  button(6, [&] {
    const QString file = !chosen().isEmpty() && chooseExportFile ? chooseExportFile(chosen()) : QString();
    if (!file.isEmpty()) exportTo(chosen(), file);
  });
  buttons->addStretch();
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  connect(close, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  buttons->addWidget(close);
  // The button lambdas capture the dialog's locals by reference, which stay alive while exec runs.
  dialog.exec();
}

}  // namespace vestrix::capture
