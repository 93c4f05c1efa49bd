// UI text markup: UBB and HTML tags from package texts and game strings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/TextMarkup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (int mode = 0; mode < 4; ++mode) {
    auto runs = fgui::ParseTextMarkup(text, (mode & 1) != 0, (mode & 2) != 0);
    (void)fgui::PlainText(runs);
  }
  return 0;
}
