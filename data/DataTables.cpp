/*
 * Builds the sheet names once, on first use, from the same macro as the fields.
 */
#include "data/DataTables.h"

const std::array<std::string_view, DataTables::SheetCount>& DataTables::SheetNames() {
#define MF_TABLE_NAME(S) std::string_view(#S),
  static const std::array<std::string_view, SheetCount> names{MF_TABLE_SHEETS(MF_TABLE_NAME)};
#undef MF_TABLE_NAME
  return names;
}
