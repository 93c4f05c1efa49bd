#pragma once
// Maps a sheet name to its list in a town's DataTables and fills that list from the sheet's text.
#include <string_view>

#include "data/DataTables.h"

class ExcelBinder {
public:
  // Gives the named sheet a new list read from csvText. An unknown or empty name changes nothing.
  // Always returns: false when the sheet stopped early (a bad enumeration cell, logged with the sheet
  // and line; the rows before it stay) or the name is no sheet, true when the whole sheet was read.
  static bool BindDatas(std::string_view csvName, std::string_view csvText, DataTables& datas);

  // Diagnostic: one "[Excel] {Row} {count}, datas = {json}" line per table.
  static void ShowTableLog(const DataTables& dataTables);
};
