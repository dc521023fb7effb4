/*
 * Save-dialog helpers: the dialog is shown without its own overwrite question, the path actually
 * written is derived and asked about, and a starting folder is picked.
 */
#include "ui/save_file_dialog.h"

#include "files/file_name.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

namespace vestrix::ui {

QString ConfirmedSavePath(const QString& chosen, const QString& extension,
                          const std::function<bool(const QString&)>& confirmReplace) {
  // An empty choice is a cancelled dialog: nothing is asked.
  if (chosen.isEmpty()) return {};
  const QString path = files::WithExtension(chosen, extension);
  // A link, a folder, a device: asked about too (writing refuses what is no file).
  const QFileInfo target(path);
  // isSymLink() also catches a dangling link, for which exists() is false.
  if ((target.exists() || target.isSymLink()) && !confirmReplace(path)) return {};
  return path;
}

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                        QString* chosenExtension, QString* chosenFilter) {
  QString selected;
  // The dialog's own question is turned off because it would ask about the name before the
  // extension is added.
  const QString name =
      QFileDialog::getSaveFileName(parent, title, folder, filter, &selected, QFileDialog::DontConfirmOverwrite);
  if (chosenFilter != nullptr) *chosenFilter = selected;
  if (chosenExtension != nullptr) {
    // "TXT (*.txt)" -> ".txt"
    const qsizetype star = selected.indexOf(QStringLiteral("*."));
    // For "TXT (*.txt)", star is 5 and end is 10, so mid(6, 4) gives ".txt"; a filter without "*."
    // yields an empty extension.
    const qsizetype end = selected.indexOf(QLatin1Char(')'), star);
    *chosenExtension = star >= 0 && end > star ? selected.mid(star + 1, end - star - 1) : QString();
  }
  return name;
}

bool AskReplace(QWidget* parent, const QString& title, const QString& question) {
  return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

QString FolderOf(const QString& path, const QString& fallback) {
  if (path.isEmpty()) return fallback;
  const QFileInfo info(path);
  // When the file's folder no longer exists, the fallback is used.
  return info.absoluteDir().exists() ? info.absolutePath() : fallback;
}

}  // namespace vestrix::ui
