/*
 * A typed ID wins; otherwise the pattern text is read again on each call, and one that does not
 * read gives "".
 */
#include "capture/batch_record.h"

#include "capture/numbered_labels.h"

namespace vestrix::capture {

QString BatchRecord::specimenOf(int number) const {
  if (const auto typed = specimens.find(number); typed != specimens.end()) return typed->second;
  const std::optional<SpecimenNumbering> pattern = SpecimenNumbering::Read(specimenPattern, nullptr);
  return pattern ? pattern->idOf(number) : QString();
}

}  // namespace vestrix::capture
