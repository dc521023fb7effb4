#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace vestrix::verification {

// A class an instrument is verified against: the largest errors it allows,
// in %: the indication error |q|, the repeatability b, the reversibility
// |v| and the zero error |f0|.
struct VerificationClass {
  QString name;
  double q = 0;
  double b = 0;
  double v = 0;
  double f0 = 0;
};

// The limits common in force-verification practice: classes 0.5, 1, 2, 3.
std::vector<VerificationClass> DefaultClasses();

// The classes a lab keeps beside the settings (an edited table), as JSON:
// {"version":1,"classes":[{"name":"0.5","q":0.5,"b":0.5,"v":0.75,"f0":0.05},...]}.
QString ClassesPathBeside(const QString& settingsFile);
QByteArray ClassesJson(const std::vector<VerificationClass>& classes);
// nullopt with why when the text is not such a table (names unique and
// not empty, limits above 0).
std::optional<std::vector<VerificationClass>> ReadClassesJson(const QByteArray& json, QString* why);
// The table kept beside the settings, else the defaults; why it could not
// be read in *why (the defaults then).
std::vector<VerificationClass> LoadClasses(const QString& settingsFile, QString* why);
// Writes the table; nullopt when written, else why not.
std::optional<QString> SaveClasses(const QString& settingsFile, const std::vector<VerificationClass>& classes);

const VerificationClass* FindClass(const std::vector<VerificationClass>& classes, const QString& name);

}  // namespace vestrix::verification
