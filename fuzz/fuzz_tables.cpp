// Configuration sheets: the CSV reader and the binder into table rows. An input is the sheet's name,
// a newline and the sheet's text, so one target reaches every row type.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/DataTables.h"
#include "data/ExcelBinder.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderr(false);  // refusals are answers, not findings
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto nl = input.find('\n');
  if (nl == std::string_view::npos) return 0;
  DataTables tables;
  (void)ExcelBinder::BindDatas(input.substr(0, nl), input.substr(nl + 1), tables);
  return 0;
}
