// Scripted input files (--input): one command per line.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    (void)engine::InputScript::Parse(text, "fuzz.txt");
  } catch (const std::exception&) {
    // A refused script is an answer; only crashes, hangs and leaks are findings.
  }
  return 0;
}
