#pragma once

#include "methods/method.h"

#include <QString>

#include <optional>
#include <vector>

namespace vestrix::methods {

// The methods the program keeps: a file beside its settings file, shared
// by the window and vestrix-cli.
QString MethodsPathBeside(const QString& settingsFile);

struct MethodBook {
  std::vector<Method> methods;
  QString error;  // why the file was not read ("" when it was, or is missing: no methods yet)
};
MethodBook LoadMethods(const QString& path);
// Writes the file whole (or leaves it as it was); why not, when it failed.
std::optional<QString> SaveMethods(const QString& path, const std::vector<Method>& methods);

// Methods taken in from another PC's file: those not kept yet are added;
// one of a name kept that differs refuses them all (a lab's method changes
// only when someone says so). What was added, or the name that refused.
struct Merge {
  int added = 0;
  QString conflict;
};
Merge MergeMethods(std::vector<Method>& kept, const std::vector<Method>& incoming);

// A method of that name (in any case), or none.
const Method* FindMethod(const std::vector<Method>& methods, const QString& name);

}  // namespace vestrix::methods
