#pragma once

#include <QByteArray>

#include <optional>
#include <string>

namespace vestrix::config {

// The first key that an object of a JSON document has twice (a parser
// keeps the last and says nothing, so that the document means what its
// reader guesses); nothing when none has. The document is taken to be
// JSON already: what is not is left to the parser to refuse.
std::optional<std::string> DuplicateKey(const QByteArray& json);

}  // namespace vestrix::config
