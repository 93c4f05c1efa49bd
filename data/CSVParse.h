#pragma once
// The CSV sheet reader: splits a sheet's text into a header and data rows and sets the fields of a
// row class by column name. Sheet format: lines split at LF; leading lines beginning with '#', '*' or
// '"' (and empty leading lines) are comments; the next line is the header; a later line whose first
// cell is empty or begins with '#' is skipped; no quoting, escaping or trimming; one trailing CR is
// dropped from the header and from a row's last cell.
#include <algorithm>
#include <cstddef>
#include <limits>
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
  // The next data row's cells (its first maxCells only) and its 1-based line number; false at the end.
  bool Next(std::vector<std::string_view>& cells, std::size_t& lineNumber,
            std::size_t maxCells = std::numeric_limits<std::size_t>::max());
  // How many LF bytes text holds: a bound on its number of rows.
  static std::size_t CountLineFeeds(std::string_view text);

private:
  bool NextLine(std::string_view& line);
  // Moves past the current line, which is span bytes long without its line end.
  void PassLine(std::size_t span);
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 0;
  bool done_ = false;
  std::vector<std::string_view> columns_;
};

// Column names against field names, ignoring case by ASCII folding (never the locale).
inline bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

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
  positions.reserve(columns.size());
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
  // When no two field names differ only in case, at most one field matches a name, so the search may
  // start anywhere: just after the last match finds the field at once in a sheet that keeps the row's
  // column order. Otherwise the first match in declaration order decides, as the search from the front.
  static const bool anyOrder = [&fields] {
    for (std::size_t a = 0; a < fields.size(); ++a)
      for (std::size_t b = a + 1; b < fields.size(); ++b)
        if (AsciiEqualsIgnoreCase(fields[a].name, fields[b].name)) return false;
    return true;
  }();
  bound.reserve(positions.size());
  std::size_t from = 0;
  for (const auto& [name, pos] : positions) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
      const std::size_t at = from + k < fields.size() ? from + k : from + k - fields.size();
      if (AsciiEqualsIgnoreCase(fields[at].name, name)) {
        bound.emplace_back(pos, &fields[at]);
        if (anyOrder) from = at + 1 < fields.size() ? at + 1 : 0;
        break;
      }
    }
  }
  return bound;
}

template <class R>
void CSVParse::LoadObject(std::string_view csvName, std::string_view csvText, std::vector<R>& rows) {
  CsvReader reader(csvText);
  const auto bound = BindColumns<R>(reader.Columns());
  std::size_t needed = 0;  // cells past the last bound column are never split off
  for (const auto& entry : bound) needed = std::max(needed, entry.first + 1);
  rows.reserve(rows.size() + CsvReader::CountLineFeeds(csvText) + 1);
  table_cell::CellContextScope scope(csvName);
  auto& where = table_cell::CellContext::Current();
  std::vector<std::string_view> cells;
  cells.reserve(needed);
  std::size_t line = 0;
  while (reader.Next(cells, line, needed)) {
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
