#pragma once

#include <QString>

#include <optional>

namespace vestrix::capture {

// The specimen IDs of a batch from a pattern: "{n}" is the test's number,
// "{n:03}" the same with zeros to three digits (up to 9), "{{" and "}}" are
// the braces themselves; the rest stands as written. "LOT42-{n:03}" gives
// LOT42-001, LOT42-002...
class SpecimenNumbering {
 public:
  // The pattern, or nullopt with the reason it is not one.
  static std::optional<SpecimenNumbering> Read(const QString& pattern, QString* error);

  QString idOf(int number) const;
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// The longest pattern, in characters.
constexpr int kMaxSpecimenNumbering = 80;

}  // namespace vestrix::capture
