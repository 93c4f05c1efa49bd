// Saves: the town record and the shared record. A save that reads must write back to text that reads
// to the same record, or a load-save cycle would change the player's game.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/GlobalData.h"
#include "data/SaveData.h"
#include "data/SaveJson.h"
#include "platform/core/Log.h"

namespace {

template <class T> void RoundTrip(std::string_view text) {
  T first;
  try {
    savejson::FromJson(text, first);
  } catch (const savejson::JsonError&) {
    return;
  }
  const std::string written = savejson::ToJson(first);
  T second;
  try {
    savejson::FromJson(written, second);
  } catch (const savejson::JsonError& e) {
    std::fprintf(stderr, "written save does not read back: %s\n%s\n", e.what(), written.c_str());
    std::abort();
  }
  if (savejson::ToJson(second) != written) {
    std::fprintf(stderr, "save changes on a second cycle:\n%s\n", written.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderr(false);  // refusals are answers, not findings
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  RoundTrip<SaveData>(text);
  RoundTrip<GlobalData>(text);
  return 0;
}
