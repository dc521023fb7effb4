/*
 * Maps record columns to their command-line names and back, and finds the columns ticked by
 * default from the defaults of the settings keys.
 */
#include "cli/record_columns.h"

#include "settings/settings_keys.h"

#include <cstring>
#include <sstream>

namespace vestrix::cli {

// The columns the window ticks until the user changes them: the defaults
// of their settings keys.
record::ColumnChoice DefaultColumns() {
  record::ColumnChoice columns{};
  for (int i = 0; i < record::kColumnCount; ++i) {
    const char* key = record::ColumnSettingsKey(static_cast<record::Column>(i));
    for (const settings::KeySpec& spec : settings::Keys()) {
      // A column whose key is not among the settings keys stays unticked.
      if (std::strcmp(spec.name, key) == 0) columns[static_cast<std::size_t>(i)] = std::get<bool>(spec.defaultValue);
    }
  }
  return columns;
}

std::string ColumnName(record::Column column) {
  if (const std::optional<measure::Quantity> q = record::ColumnQuantity(column)) return measure::RowOf(*q).cliName;
  // Columns without a measured quantity are named by their number: 0 is date, 1 is time, 2 is no.
  constexpr const char* kOwnNames[] = {"date", "time", "no"};
  return kOwnNames[static_cast<int>(column)];
}

std::string ColumnNames(const record::ColumnChoice& columns) {
  std::string names;
  for (int i = 0; i < record::kColumnCount; ++i) {
    if (!columns[static_cast<std::size_t>(i)]) continue;
    if (!names.empty()) names += ',';
    names += ColumnName(static_cast<record::Column>(i));
  }
  return names;
}

std::optional<record::ColumnChoice> ParseColumns(const std::string& list) {
  record::ColumnChoice columns{};
  std::istringstream names(list);
  std::string name;
  bool any = false;
  while (std::getline(names, name, ',')) {
    int found = -1;
    for (int i = 0; i < record::kColumnCount; ++i) {
      if (name == ColumnName(static_cast<record::Column>(i))) found = i;
    }
    // An unknown or repeated name rejects the whole list; an empty name, as between the commas of
    // "date,,time", matches no column.
    if (found < 0 || columns[static_cast<std::size_t>(found)]) return std::nullopt;
    columns[static_cast<std::size_t>(found)] = true;
    any = true;
  }
  // getline drops a trailing empty field, so "date," would pass without the explicit check; an
  // empty list yields no name at all and is rejected too.
  if (!any || (!list.empty() && list.back() == ',')) return std::nullopt;
  return columns;
}

}  // namespace vestrix::cli
