#pragma once
// The settings of a scripted headless run of the real game over the repository's assets: a fixed
// frame of 1/60 s and a fixed seed, so that a run plays the same every time.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/app/Settings.h"

inline engine::Settings HeadlessSettings(const std::filesystem::path& script, double seconds, const std::string& dataDir,
                                         std::uint32_t seed) {
  engine::Settings s;
  s.headless = true;
  s.seconds = seconds;
  s.frameTime = 1.0 / 60.0;
  s.seed = seed;
  s.dataDir = dataDir;
  s.assets = (std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets").string();
  s.inputScript = script.string();
  return s;
}
