/*
 * Keeps the table of verification classes, each a name with four limits, as versioned JSON in a
 * file beside the settings file. ClassesJson writes the table and ReadClassesJson reads it back
 * with checks, and the dialog uses the pair on its edited table too. LoadClasses gives the
 * built-in classes when the file is missing or cannot be used, and FindClass looks a class up by
 * name.
 */
#include "verification/verification_classes.h"

#include "files/small_file.h"
#include "files/whole_file.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <set>

namespace vestrix::verification {

namespace {

// Larger class files are not read.
constexpr qint64 kMaxClassesFile = 64 * 1024;
// Ordered like the limits array in ReadClassesJson, so each key goes to its field.
constexpr const char* kLimitKeys[] = {"q", "b", "v", "f0"};

}  // namespace

std::vector<VerificationClass> DefaultClasses() {
  // Each entry is name, q, b, v, f0.
  return {{QStringLiteral("0.5"), 0.5, 0.5, 0.75, 0.05},
          {QStringLiteral("1"), 1.0, 1.0, 1.5, 0.1},
          {QStringLiteral("2"), 2.0, 2.0, 3.0, 0.2},
          {QStringLiteral("3"), 3.0, 3.0, 4.5, 0.3}};
}

QString ClassesPathBeside(const QString& settingsFile) {
  return QFileInfo(settingsFile).dir().filePath(QStringLiteral("vestrix-classes.json"));
}

QByteArray ClassesJson(const std::vector<VerificationClass>& classes) {
  QJsonArray list;
  for (const VerificationClass& c : classes) {
    list.append(QJsonObject{{QStringLiteral("name"), c.name},
                            {QStringLiteral("q"), c.q},
                            {QStringLiteral("b"), c.b},
                            {QStringLiteral("v"), c.v},
                            {QStringLiteral("f0"), c.f0}});
  }
  // The version 1 wrapper is what ReadClassesJson checks for.
  return QJsonDocument(QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("classes"), list}})
      .toJson(QJsonDocument::Indented);
}

// The first failing check stops the whole read and sets why, which must not be null.
std::optional<std::vector<VerificationClass>> ReadClassesJson(const QByteArray& json, QString* why) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    *why = QStringLiteral("not JSON: %1").arg(error.errorString());
    return std::nullopt;
  }
  const QJsonObject root = document.object();
  // A missing version reads as 0 and is refused.
  if (root.value(QStringLiteral("version")).toInt() != 1) {
    *why = QStringLiteral("not a version 1 table of classes");
    return std::nullopt;
  }
  std::vector<VerificationClass> classes;
  std::set<QString> names;
  // A missing classes array reads as empty and ends in "holds no class"; a non-object entry has no
  // limits and fails at q.
  for (const QJsonValue& entry : root.value(QStringLiteral("classes")).toArray()) {
    const QJsonObject o = entry.toObject();
    VerificationClass c;
    c.name = o.value(QStringLiteral("name")).toString().trimmed();
    double* limits[] = {&c.q, &c.b, &c.v, &c.f0};
    for (int i = 0; i < 4; ++i) {
      const QJsonValue v = o.value(QLatin1String(kLimitKeys[i]));
      *limits[i] = v.toDouble(-1);
      // A limit must be a JSON number above 0, so the string "1" is refused; limits are checked
      // before the name.
      if (!v.isDouble() || !std::isfinite(*limits[i]) || *limits[i] <= 0) {
        *why = QStringLiteral("class '%1': its %2 limit must be a number above 0").arg(c.name, kLimitKeys[i]);
        return std::nullopt;
      }
    }
    // Names are compared after trimming, and the first repeat fails.
    if (c.name.isEmpty() || !names.insert(c.name).second) {
      *why = QStringLiteral("every class needs a name of its own");
      return std::nullopt;
    }
    classes.push_back(c);
  }
  if (classes.empty()) {
    *why = QStringLiteral("the table holds no class");
    return std::nullopt;
  }
  return classes;
}

std::vector<VerificationClass> LoadClasses(const QString& settingsFile, QString* why) {
  const QString path = ClassesPathBeside(settingsFile);
  const files::SmallFile file = files::ReadSmallFile(path, kMaxClassesFile);
  // A missing file gives the defaults without setting why.
  if (file.missing) return DefaultClasses();
  if (!file.error.isEmpty()) {
    *why = QStringLiteral("%1: %2").arg(path, file.error);
    return DefaultClasses();
  }
  QString reason;
  if (std::optional<std::vector<VerificationClass>> kept = ReadClassesJson(file.content, &reason)) return *kept;
  *why = QStringLiteral("%1: %2").arg(path, reason);
  return DefaultClasses();
}

std::optional<QString> SaveClasses(const QString& settingsFile, const std::vector<VerificationClass>& classes) {
  const QString path = ClassesPathBeside(settingsFile);
  if (const std::optional<files::WriteFailure> failure = files::WriteWholeFile(path, ClassesJson(classes))) {
    return failure->notRegularFile ? QStringLiteral("%1 is not a regular file").arg(path)
                                   : QStringLiteral("%1: %2").arg(path, failure->reason);
  }
  return std::nullopt;
}

// The match is exact and case-sensitive; the pointer is into the vector and is valid only as long
// as it is unchanged.
const VerificationClass* FindClass(const std::vector<VerificationClass>& classes, const QString& name) {
  for (const VerificationClass& c : classes) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace vestrix::verification
