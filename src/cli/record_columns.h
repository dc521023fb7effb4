#pragma once

#include "record/record_line.h"

#include <optional>
#include <string>

namespace vestrix::cli {

inline constexpr record::ColumnChoice AllColumns() {
  record::ColumnChoice all{};
  all.fill(true);
  return all;
}

// A column's name on the command line: date, time and no for the PC's
// clock and the record number, a measured quantity's name in the output.
std::string ColumnName(record::Column column);
// The names of the columns chosen (all by default), in file order, between
// commas.
std::string ColumnNames(const record::ColumnChoice& columns = AllColumns());

// The columns the window ticks until the user changes them.
record::ColumnChoice DefaultColumns();
// "date,time,enc": the columns named (any order, each once, at least one),
// or nothing when a name is not a column's.
std::optional<record::ColumnChoice> ParseColumns(const std::string& list);

}  // namespace vestrix::cli
