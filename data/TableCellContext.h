#pragma once
// Where the reader is: sheet, line and column of the cell being converted, for error lines.
#include <cstddef>
#include <string>
#include <string_view>

namespace table_cell {

class CellContext {
public:
  std::string_view sheet;
  std::size_t line = 0;
  std::string_view column;

  // " at {sheet} line {n}, column {name}", or empty outside a sheet.
  std::string Trace() const;
  static CellContext& Current();
};

// Sets the current context for its lifetime and restores the previous one.
class CellContextScope {
public:
  explicit CellContextScope(std::string_view sheet) : saved_(CellContext::Current()) {
    CellContext::Current() = CellContext{sheet, 0, {}};
  }
  ~CellContextScope() { CellContext::Current() = saved_; }
  CellContextScope(const CellContextScope&) = delete;
  CellContextScope& operator=(const CellContextScope&) = delete;

private:
  CellContext saved_;
};

}  // namespace table_cell
