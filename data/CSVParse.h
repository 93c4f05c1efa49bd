#pragma once
// The CSV sheet reader: splits a sheet's text into a header and data rows and sets the fields of a
// row class by column name. Sheet format: lines split at LF; leading lines beginning with '#', '*' or
// '"' (and empty leading lines) are comments; the next line is the header; a later line whose first
// cell is empty or begins with '#' is skipped; no quoting, escaping or trimming; one trailing CR is
// dropped from the header and from a row's last cell.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/TableCellContext.h"
#include "data/TableField.h"

// Walks a sheet's text row by row without copying it.
class CsvReader {
public:
  explicit CsvReader(std::string_view text);
  // The header's column names (empty when the sheet has no header).
  const std::vector<std::string_view>& Columns() const { return columns_; }
  // The next data row's cells and its 1-based line number; false at the end.
  bool Next(std::vector<std::string_view>& cells, std::size_t& lineNumber);

private:
  bool NextLine(std::string_view& line);
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 0;
  bool done_ = false;
  std::vector<std::string_view> columns_;
};

// Column names against field names, ignoring case by ASCII folding (never the locale).
bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b);

class CSVParse {
public:
  // Names of the list fields of a holder (DataTables), in declaration order.
  template <class Holder> static std::vector<std::string> GetSheetList() {
    std::vector<std::string> names;
    for (auto n : Holder::SheetNames()) names.emplace_back(n);
    return names;
  }

  // The data rows in file order; the header's names go to columns (empty without a header).
  static std::vector<std::vector<std::string>> SplitCsvGrid(std::string_view csvText,
                                                            std::vector<std::string>& columns);

  // Reads a sheet into new rows appended to rows. A bad enumeration cell throws TableEnumError naming
  // the sheet and line; the rows before it stay appended.
  template <class R> static void LoadObject(std::string_view csvName, std::string_view csvText, std::vector<R>& rows);

  // Which field each distinct column sets: (column position, field), in order of first appearance;
  // a repeated column uses its later position, a column that names no field is left out.
  template <class R>
  static std::vector<std::pair<std::size_t, const TableField<R>*>> BindColumns(
      const std::vector<std::string_view>& columns);

  // Removes one trailing CR.
  static std::string_view trimWrapAlpha(std::string_view src);
};

template <class R>
std::vector<std::pair<std::size_t, const TableField<R>*>> CSVParse::BindColumns(
    const std::vector<std::string_view>& columns) {
  std::vector<std::pair<std::string_view, std::size_t>> positions;  // distinct names, first-seen order
  for (std::size_t i = 0; i < columns.size(); ++i) {
    bool seen = false;
    for (auto& [name, pos] : positions)
      if (name == columns[i]) {
        pos = i;
        seen = true;
        break;
      }
    if (!seen) positions.emplace_back(columns[i], i);
  }
  std::vector<std::pair<std::size_t, const TableField<R>*>> bound;
  const auto& fields = R::Fields().fields;
  for (const auto& [name, pos] : positions) {
    for (const auto& f : fields)
      if (AsciiEqualsIgnoreCase(f.name, name)) {
        bound.emplace_back(pos, &f);
        break;
      }
  }
  return bound;
}

template <class R>
void CSVParse::LoadObject(std::string_view csvName, std::string_view csvText, std::vector<R>& rows) {
  CsvReader reader(csvText);
  const auto bound = BindColumns<R>(reader.Columns());
  rows.reserve(rows.size() + static_cast<std::size_t>(std::count(csvText.begin(), csvText.end(), '\n')) + 1);
  table_cell::CellContextScope scope(csvName);
  auto& where = table_cell::CellContext::Current();
  std::vector<std::string_view> cells;
  std::size_t line = 0;
  while (reader.Next(cells, line)) {
    where.line = line;
    R& row = rows.emplace_back();  // filled in place; taken back when a cell stops the sheet
    for (const auto& [pos, field] : bound) {
      if (pos >= cells.size()) continue;
      where.column = field->name;
      try {
        field->set(row, cells[pos]);
      } catch (const TableEnumError& e) {
        rows.pop_back();
        throw TableEnumError("[Excel] " + std::string(csvName) + " line " + std::to_string(line) + ", column " +
                             std::string(field->name) + ": " + e.what());
      }
    }
  }
}
