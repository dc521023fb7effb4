/*
 * Writes methods to, and reads them from, the JSON methods file. Writing turns each method into an
 * object holding its direction, the eight rule numbers keyed in rule-field order, its unit, its
 * displacement scale and its results. Reading checks the wrapper's format, version and list, then
 * builds each entry with MethodOf and refuses the whole file at the first entry that fails or
 * repeats a name. MethodOf ends with MethodProblem, so a method read from a file must pass the
 * same checks as any method kept. Those checks include rereading the rules as text through
 * RuleTexts and the capture's rule reading.
 */
#include "methods/method_file.h"

#include "methods/method_results.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <array>
#include <cmath>
#include <optional>

namespace vestrix::methods {

namespace {

const QString kFormat = QStringLiteral("vestrix-methods");
// The upper bound of countsPerMm that MethodProblem accepts.
constexpr double kMaxCountsPerMm = 1e9;

// The rule fields' keys, in the order of capture::RuleField.
constexpr std::array<const char*, capture::kRuleFields> kRuleKeys = {"start",  "end",   "break", "longest",
                                                                     "before", "after", "lower", "upper"};

// Lists the rule values in the same order as kRuleKeys, so index i names the same rule in both.
std::array<std::optional<double>, capture::kRuleFields> RuleNumbers(const capture::CaptureSettings& r) {
  return {r.startLevel, r.endLevel,    r.breakPercent, r.longestSeconds,
          r.preSeconds, r.postSeconds, r.lowerLimit,   r.upperLimit};
}

// Seventeen significant digits let any double be read back unchanged, so a rule text matches the
// stored value; 0.1 is written as 0.10000000000000001.
QString Number(double value) { return QString::number(value, 'g', 17); }

QJsonObject MethodObject(const Method& m) {
  QJsonObject o;
  o.insert(QStringLiteral("name"), m.name);
  o.insert(QStringLiteral("direction"), m.rules.direction == capture::Direction::Compression
                                            ? QStringLiteral("compression")
                                            : QStringLiteral("tension"));
  const auto numbers = RuleNumbers(m.rules);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // An unset rule is written as JSON null rather than left out. Reading accepts null only for
    // the two limits, where it means none.
    o.insert(QLatin1String(kRuleKeys[i]), numbers[i] ? QJsonValue(*numbers[i]) : QJsonValue(QJsonValue::Null));
  }
  o.insert(QStringLiteral("unit"), m.unit);
  o.insert(QStringLiteral("countsPerMm"), m.displacement.countsPerMm);
  o.insert(QStringLiteral("displacementReversed"), m.displacement.reversed);
  o.insert(QStringLiteral("results"), ResultsObject(m.results, m.resultLimits));
  return o;
}

// A method's entry, or why it is not one.
std::optional<Method> MethodOf(const QJsonObject& o, int index, QString* error) {
  Method m;
  const QJsonValue name = o.value(QStringLiteral("name"));
  if (!name.isString()) {
    *error = QStringLiteral("method %1 has no name").arg(index + 1);
    return std::nullopt;
  }
  m.name = name.toString();
  // The name is cut to the longest allowed length before it goes into messages, so an overlong
  // name cannot swell every error.
  const QString label = QStringLiteral("method \"%1\"").arg(m.name.left(kMaxMethodName));
  const QJsonValue direction = o.value(QStringLiteral("direction"));
  // Compared as a JSON value, so a missing or non-text direction fails just like a wrong word.
  // Only compression sets the field; tension keeps the direction m.rules held when it was
  // constructed.
  if (direction == QJsonValue(QStringLiteral("compression"))) {
    m.rules.direction = capture::Direction::Compression;
  } else if (direction != QJsonValue(QStringLiteral("tension"))) {
    *error = label + QStringLiteral(": \"direction\" is \"tension\" or \"compression\"");
    return std::nullopt;
  }
  // The levels are the method's own; the times and the break default as
  // the Charts page's do, the limits to none.
  std::array<std::optional<double>, capture::kRuleFields> numbers = RuleNumbers(capture::CaptureSettings{});
  numbers[static_cast<std::size_t>(capture::RuleField::Lower)].reset();
  numbers[static_cast<std::size_t>(capture::RuleField::Upper)].reset();
  // Example: an entry with "start" but no "end" finds "end" undefined. Because end is a level, the
  // entry fails as "\"end\" is not a number". A missing time or break is skipped and keeps its
  // default, and null is accepted only for the two limits.
  for (std::size_t i = 0; i < kRuleKeys.size(); ++i) {
    const QJsonValue v = o.value(QLatin1String(kRuleKeys[i]));
    const bool level = i <= static_cast<std::size_t>(capture::RuleField::End);
    const bool limit = i >= static_cast<std::size_t>(capture::RuleField::Lower);
    if (v.isUndefined() && !level) continue;
    if (v.isNull() && limit) {
      numbers[i].reset();
      continue;
    }
    // A non-finite value is refused here along with any non-number.
    if (!v.isDouble() || !std::isfinite(v.toDouble())) {
      *error = label + QStringLiteral(": \"%1\" is not a number").arg(QLatin1String(kRuleKeys[i]));
      return std::nullopt;
    }
    numbers[i] = v.toDouble();
  }
  // Entries 0 to 5 always hold a value here: the levels were required, and the others started from
  // defaults that only a number could replace.
  m.rules.startLevel = *numbers[0];
  m.rules.endLevel = *numbers[1];
  m.rules.breakPercent = *numbers[2];
  m.rules.longestSeconds = *numbers[3];
  m.rules.preSeconds = *numbers[4];
  m.rules.postSeconds = *numbers[5];
  m.rules.lowerLimit = numbers[6];
  m.rules.upperLimit = numbers[7];
  const QJsonValue unit = o.value(QStringLiteral("unit"));
  if (!unit.isUndefined() && !unit.isString()) {
    *error = label + QStringLiteral(": \"unit\" is not a text");
    return std::nullopt;
  }
  m.unit = unit.toString();
  const QJsonValue counts = o.value(QStringLiteral("countsPerMm"));
  if (!counts.isUndefined() && !counts.isDouble()) {
    *error = label + QStringLiteral(": \"countsPerMm\" is not a number");
    return std::nullopt;
  }
  // A missing countsPerMm reads as 0, meaning no displacement; its range is checked later by
  // MethodProblem.
  m.displacement.countsPerMm = counts.toDouble(0);
  const QJsonValue reversed = o.value(QStringLiteral("displacementReversed"));
  if (!reversed.isUndefined() && !reversed.isBool()) {
    *error = label + QStringLiteral(": \"displacementReversed\" is true or false");
    return std::nullopt;
  }
  m.displacement.reversed = reversed.toBool(false);
  // ReadResults resets both outputs itself, so a missing "results" key (a version 1 entry) gives
  // the defaults.
  const QString results = ReadResults(o.value(QStringLiteral("results")), &m.results, &m.resultLimits);
  if (!results.isEmpty()) {
    *error = label + QStringLiteral(": ") + results;
    return std::nullopt;
  }
  // This is the same check any method must pass to be kept, so a file cannot bring in a method the
  // program would refuse.
  const QString problem = MethodProblem(m);
  if (!problem.isEmpty()) {
    *error = label + QStringLiteral(": ") + problem;
    return std::nullopt;
  }
  return m;
}

}  // namespace

QString MethodProblem(const Method& m) {
  if (m.name.trimmed().isEmpty()) return QStringLiteral("the name is empty");
  if (m.name.size() > kMaxMethodName)
    return QStringLiteral("the name is longer than %1 characters").arg(kMaxMethodName);
  for (const QChar c : m.name) {
    // Both Other_Control and Other_Format characters are refused, so invisible formatting
    // characters count as control characters here.
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
      return QStringLiteral("the name holds a control character");
    }
  }
  // As the Charts page's boxes would take them typed: the same checks.
  for (const std::optional<double>& n : RuleNumbers(m.rules)) {
    // Checked on the numbers themselves first, so a non-finite rule gets this message instead of
    // one from the text reading below.
    if (n && !std::isfinite(*n)) return QStringLiteral("a rule is not a finite number");
  }
  const std::array<QString, capture::kRuleFields> texts = RuleTexts(m.rules);
  capture::CaptureSettings directed;
  directed.direction = m.rules.direction;
  // The rules are written as texts with a point and read back with '.' as the separator, against
  // settings that carry only this method's direction. The first field marked invalid names its key
  // and its text in the message.
  const capture::RulesReading reading = capture::ReadCaptureRules(texts, directed, QLatin1Char('.'));
  for (std::size_t i = 0; i < reading.invalid.size(); ++i) {
    if (reading.invalid[i]) {
      return QStringLiteral(
                 "\"%1\" %2 is not a valid rule (the end level not beyond the start level in the "
                 "test's direction, the break 0 to 100, the longest time 0 to 86400, the times "
                 "before and after 0 to 3600, the lower limit not above the upper)")
          .arg(QLatin1String(kRuleKeys[i]), texts[i]);
    }
  }
  if (!MethodUnits().contains(m.unit)) {
    // The first unit in the list is the empty one; it is valid but left out of the list shown in
    // the message.
    return QStringLiteral("\"unit\" \"%1\" is none of %2").arg(m.unit, MethodUnits().mid(1).join(QStringLiteral(", ")));
  }
  const double counts = m.displacement.countsPerMm;
  // Written as a negated range so that NaN, which fails every comparison, is refused as well.
  if (!(counts >= 0 && counts <= kMaxCountsPerMm)) {
    return QStringLiteral("\"countsPerMm\" is 0 (no displacement) to %1").arg(Number(kMaxCountsPerMm));
  }
  return ResultsProblem(m.results, m.resultLimits);
}

std::array<QString, capture::kRuleFields> RuleTexts(const capture::CaptureSettings& rules) {
  std::array<QString, capture::kRuleFields> texts;
  const auto numbers = RuleNumbers(rules);
  // An unset limit becomes an empty text.
  for (std::size_t i = 0; i < numbers.size(); ++i) texts[i] = numbers[i] ? Number(*numbers[i]) : QString();
  return texts;
}

QByteArray MethodFileText(const std::vector<Method>& methods) {
  QJsonArray list;
  for (const Method& m : methods) list.append(MethodObject(m));
  QJsonObject root;
  root.insert(QStringLiteral("format"), kFormat);
  // The current version is written for every file, whatever the methods hold.
  root.insert(QStringLiteral("version"), kMethodFileVersion);
  root.insert(QStringLiteral("methods"), list);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

MethodFileReading ReadMethodFile(const QByteArray& text) {
  MethodFileReading reading;
  // The size is checked here as well, so a text passed in directly is held to the same bound as a
  // file read from disk.
  if (text.size() > kMaxMethodFileSize) {
    reading.error = QStringLiteral("larger than a methods file can be");
    return reading;
  }
  QJsonParseError parse;
  const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
  if (parse.error != QJsonParseError::NoError) {
    reading.error = QStringLiteral("not JSON (%1 at byte %2)").arg(parse.errorString()).arg(parse.offset);
    return reading;
  }
  // object() of a document that is not an object returns an empty object, so root can be read
  // before the isObject check. The format must match exactly.
  const QJsonObject root = document.object();
  if (!document.isObject() || root.value(QStringLiteral("format")) != QJsonValue(kFormat)) {
    reading.error = QStringLiteral("not a methods file (no \"format\": \"%1\")").arg(kFormat);
    return reading;
  }
  const QJsonValue version = root.value(QStringLiteral("version"));
  // A missing or non-number version reads as -1 and is refused; so are fractions such as 1.5 and
  // anything below 1. Version 1 files are still accepted.
  const double v = version.toDouble(-1);
  if (!version.isDouble() || v != std::floor(v) || v < 1) {
    reading.error = QStringLiteral("its \"version\" is not a version");
    return reading;
  }
  if (v > kMethodFileVersion) {
    reading.error = QStringLiteral("written by a newer program (version %1; this one reads version %2)")
                        .arg(Number(v))
                        .arg(kMethodFileVersion);
    return reading;
  }
  const QJsonValue list = root.value(QStringLiteral("methods"));
  if (!list.isArray()) {
    reading.error = QStringLiteral("its \"methods\" is not a list");
    return reading;
  }
  std::vector<Method> methods;
  const QJsonArray entries = list.toArray();
  // The first bad entry ends the reading with reading.methods still empty, so nothing of the file
  // is taken.
  for (int i = 0; i < entries.size(); ++i) {
    if (!entries.at(i).isObject()) {
      reading.error = QStringLiteral("method %1 is not an object").arg(i + 1);
      return reading;
    }
    // MethodOf writes its reason straight into reading.error.
    std::optional<Method> m = MethodOf(entries.at(i).toObject(), i, &reading.error);
    if (!m) return reading;
    for (const Method& before : methods) {
      // Names are compared without case, as FindMethod does, so "Pull" and "pull" count as two
      // methods with the same name.
      if (before.name.compare(m->name, Qt::CaseInsensitive) == 0) {
        reading.error = QStringLiteral("two methods are named \"%1\"").arg(m->name);
        return reading;
      }
    }
    methods.push_back(std::move(*m));
  }
  reading.methods = std::move(methods);
  return reading;
}

}  // namespace vestrix::methods
