/*
 * Checks a specimen-ID pattern and turns it into IDs. Walk goes over the pattern once and hands
 * each literal character and each number field to two callbacks. Read first rejects a pattern that
 * is too long or holds a control character, then walks it with callbacks that do nothing, so only
 * the check runs. idOf walks with callbacks that build the ID.
 */
#include "capture/numbered_labels.h"

namespace vestrix::capture {

namespace {

// The pattern's pieces: each literal text or a number's field, walked
// once by both the check and the making of an ID.
template <typename Literal, typename Field>
bool Walk(const QString& pattern, Literal literal, Field field, QString* error) {
  for (qsizetype i = 0; i < pattern.size();) {
    const QChar c = pattern[i];
    // A doubled brace is one literal brace. This is tested before a lone '}', so "}}" is never
    // taken for an error.
    if ((c == u'{' || c == u'}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      literal(c);
      i += 2;
      continue;
    }
    if (c == u'}') {
      if (error) *error = QStringLiteral("a '}' at %1 closes nothing (write '}}' for the brace)").arg(i + 1);
      return false;
    }
    if (c != u'{') {
      literal(c);
      ++i;
      continue;
    }
    // Without a later '}', inside is empty and falls to the error, which quotes the rest of the
    // pattern.
    const qsizetype close = pattern.indexOf(u'}', i);
    const QString inside = close < 0 ? QString() : pattern.mid(i + 1, close - i - 1);
    int width = 0;
    // The only accepted widths are one digit from 1 to 9: "{n:05}" gives 5, while "{n:00}" and
    // "{n:010}" are errors.
    if (inside == QStringLiteral("n")) {
      width = 0;
    } else if (inside.size() == 4 && inside.startsWith(QStringLiteral("n:0")) && inside[3] >= u'1' &&
               inside[3] <= u'9') {
      width = inside[3].digitValue();
    } else {
      if (error) {
        *error = QStringLiteral("'%1' at %2 is not a field: '{n}' or '{n:03}' (write '{{' for the brace)")
                     .arg(close < 0 ? pattern.mid(i) : pattern.mid(i, close - i + 1))
                     .arg(i + 1);
      }
      return false;
    }
    field(width);
    i = close + 1;
  }
  return true;
}

}  // namespace

std::optional<SpecimenNumbering> SpecimenNumbering::Read(const QString& pattern, QString* error) {
  if (pattern.size() > kMaxSpecimenNumbering) {
    if (error) *error = QStringLiteral("it is longer than %1 characters").arg(kMaxSpecimenNumbering);
    return std::nullopt;
  }
  for (const QChar c : pattern) {
    if (c.category() == QChar::Other_Control) {
      if (error) *error = QStringLiteral("it holds a control character");
      return std::nullopt;
    }
  }
  if (!Walk(
          pattern, [](QChar) {}, [](int) {}, error))
    return std::nullopt;
  SpecimenNumbering read;
  read.text_ = pattern;
  return read;
}

QString SpecimenNumbering::idOf(int number) const {
  QString id;
  // Width 0 pads nothing: number 7 gives "7" from "{n}" and "007" from "{n:03}".
  Walk(
      text_, [&](QChar c) { id += c; },
      [&](int width) { id += QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0')); }, nullptr);
  return id;
}

}  // namespace vestrix::capture
