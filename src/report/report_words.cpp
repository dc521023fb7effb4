/*
 * Builds the words of a report in one language. The message function looks each identifier up in
 * the built-in translation table at call time, the directions come from the list whose source is
 * CaptureDirections, and the separator is passed through.
 */
#include "report/report_words.h"

#include "i18n/list_texts.h"
#include "i18n/lookup_message.h"
#include "i18n/translation_table.h"

#include <cstring>

namespace vestrix::report {

ReportWords WordsOf(int language, QChar separator) {
  ReportWords words;
  words.message = [language](const QString& identifier) {
    return i18n::LookupMessage(i18n::BuiltinTranslationTable(), language, identifier);
  };
  for (const i18n::TranslatedList& list : i18n::TranslatedLists()) {
    if (std::strcmp(list.source, "CaptureDirections") == 0) words.directions = i18n::ListEntries(list, language);
  }
  words.separator = separator;
  return words;
}

}  // namespace vestrix::report
