// The settings file (settings.ini in the data folder): key = value lines with the long option names.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/Settings.h"
#include "platform/core/Log.h"

namespace {

std::filesystem::path folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderr(false);
  // The process id in the name keeps fuzzers running side by side from overwriting each other's
  // file.
  folder = std::filesystem::temp_directory_path() / ("morvenfold-fuzz-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = folder / "settings.ini";
  {
    // The inner block closes the stream, so the bytes are on file before ParseSettings runs;
    // truncating drops the tail of a longer earlier input.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string dataDir = folder.string();
  const std::string settings = file.string();
  // These entries point into dataDir and settings, so both strings must outlive the call.
  const char* argv[] = {"morvenfold", "--data-dir", dataDir.c_str(), "--settings", settings.c_str()};
  (void)engine::ParseSettings(5, argv, {dataDir, dataDir, {}});
  return 0;
}
