/*
 * Keeps at most one Qt translator installed, through a function-static pointer. Each call removes
 * and deletes the previous translator. For Polish it then tries the folder beside the program and
 * then Qt's library folder, and installs the first one that loads.
 */
#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace vestrix::app {

bool UseQtTranslation(int language) {
  static QTranslator* installed = nullptr;
  if (installed != nullptr) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  // Any language other than 1 leaves no translator installed and counts as success.
  if (language != 1) return true;
  auto translator = new QTranslator;
  for (const QString& folder : {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
    if (translator->load(QStringLiteral("qtbase_pl"), folder)) {
      QCoreApplication::installTranslator(translator);
      installed = translator;
      return true;
    }
  }
  // Neither folder had the file; the translator installed earlier has already been removed.
  delete translator;
  return false;
}

}  // namespace vestrix::app
