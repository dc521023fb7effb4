/*
 * Finds a test's specimen ID, a typed one first; failing that, the pattern is read on this call
 * and asked for it.
 */
#include "batch/batch_record.h"

#include "batch/specimen_pattern.h"

namespace vestrix::batch {

QString BatchRecord::specimenOf(int number) const {
  if (const auto typed = specimens.find(number); typed != specimens.end()) return typed->second;
  const std::optional<SpecimenPattern> pattern = SpecimenPattern::Read(specimenPattern, nullptr);
  return pattern ? pattern->idOf(number) : QString();
}

}  // namespace vestrix::batch
