// UI package files (*_fui.bytes).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "platform/ui/PackageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A package refused with a std::exception is a normal result; any other exception escapes and
  // stops the run as a finding.
  try {
    (void)fgui::ParsePackage(text, "fuzz_fui.bytes");
  } catch (const std::exception&) {
  }
  return 0;
}
