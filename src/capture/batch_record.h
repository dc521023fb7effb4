#pragma once

#include <QString>

#include <map>

namespace vestrix::capture {

// What a lab says about a batch beyond its tests: who tested, which lot,
// by which method, and each test's specimen and exclusion.
struct BatchRecord {
  QString methodName;  // "" for the rules as they stood, unnamed
  QString operatorName;
  QString lot;  // the lot or order
  QString notes;
  QString specimenPattern;            // "LOT42-{n:03}"; "" for none
  std::map<int, QString> specimens;   // IDs typed over the pattern's, by test number
  std::map<int, QString> exclusions;  // tests left out of the figures, with the reason, by number

  // The test's specimen ID: typed, else the pattern's, else "".
  QString specimenOf(int number) const;
  bool excluded(int number) const { return exclusions.contains(number); }

  bool operator==(const BatchRecord&) const = default;
};

}  // namespace vestrix::capture
