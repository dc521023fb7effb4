#pragma once

#include "capture/capture_rules.h"
#include "methods/method.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace vestrix::methods {

// A file of methods, the program's own (beside the settings) or one handed
// from another PC: JSON, {"format": "vestrix-methods", "version": 1,
// "methods": [...]}. A newer version is refused, not guessed at.
// Version 2 added each method's "results" (and their limits, which an
// older program would not judge by: it refuses the file).
constexpr int kMethodFileVersion = 2;
// Larger is not a methods file: it is not read.
constexpr qsizetype kMaxMethodFileSize = 1 << 20;

QByteArray MethodFileText(const std::vector<Method>& methods);

struct MethodFileReading {
  std::vector<Method> methods;
  QString error;  // why the file is refused ("" when it was read); nothing of it is taken then

  bool ok() const { return error.isEmpty(); }
};
// All or nothing: a file with one method that cannot be kept is refused
// whole, saying which and why.
MethodFileReading ReadMethodFile(const QByteArray& text);

// Why a method cannot be kept ("" when it can): a name (1 to 80
// characters, no control characters, not only spaces) and rules that the
// capture takes as they stand (as the Charts page's boxes check them),
// a unit of the list and a displacement scale of 0 (none) or more.
QString MethodProblem(const Method& method);

// The rules as the Charts page's boxes would hold them typed (numbers with
// a point, "" for no limit), in the order of the rule fields.
std::array<QString, capture::kRuleFields> RuleTexts(const capture::CaptureSettings& rules);

}  // namespace vestrix::methods
