#include "config/json_keys.h"

#include <set>
#include <vector>

namespace vestrix::config {

namespace {

// A JSON string from its opening quote: its raw text (escapes kept, which
// is enough to tell two keys apart but for "\u0061" against "a") and the
// index after its closing quote.
std::size_t StringEnd(const QByteArray& json, std::size_t at, std::string* text) {
  for (std::size_t i = at + 1; i < static_cast<std::size_t>(json.size()); ++i) {
    if (json[static_cast<qsizetype>(i)] == '\\') {
      text->push_back('\\');
      if (++i < static_cast<std::size_t>(json.size())) text->push_back(json[static_cast<qsizetype>(i)]);
      continue;
    }
    if (json[static_cast<qsizetype>(i)] == '"') return i + 1;
    text->push_back(json[static_cast<qsizetype>(i)]);
  }
  return static_cast<std::size_t>(json.size());
}

}  // namespace

std::optional<std::string> DuplicateKey(const QByteArray& json) {
  // Per open container: whether it is an object, its keys, and whether the
  // next string in it is a key.
  struct Level {
    bool object;
    std::set<std::string> keys;
    bool expectKey;
  };
  std::vector<Level> open;
  const std::size_t size = static_cast<std::size_t>(json.size());
  for (std::size_t i = 0; i < size;) {
    const char c = json[static_cast<qsizetype>(i)];
    if (c == '"') {
      std::string text;
      const std::size_t end = StringEnd(json, i, &text);
      if (!open.empty() && open.back().object && open.back().expectKey) {
        if (!open.back().keys.insert(text).second) return text;
        open.back().expectKey = false;
      }
      i = end;
      continue;
    }
    if (c == '{' || c == '[') open.push_back({c == '{', {}, c == '{'});
    if ((c == '}' || c == ']') && !open.empty()) open.pop_back();
    if (c == ',' && !open.empty() && open.back().object) open.back().expectKey = true;
    ++i;
  }
  return std::nullopt;
}

}  // namespace vestrix::config
