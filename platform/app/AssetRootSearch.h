#pragma once
// Where the shipped asset tree is found when no --assets is given: beside the executable, in its
// install tree (PREFIX/share/morvenfold/Assets for PREFIX/bin/morvenfold) or in the source tree it
// was built in (build/<kind>/app/morvenfold), looked up at run time so a moved checkout still runs.
#include <string>
#include <vector>

namespace engine {

struct AssetRootSearch {
  std::string found;                  // empty when no candidate is a folder
  std::vector<std::string> searched;  // every place looked at, nearest first
};

// The running executable's path: the kernel's answer, else argv[0] made absolute; empty when unknown.
std::string ExecutablePath(const char* argv0);

// Looks for "Assets" in the executable's folder and up to three folders above it, and for
// "share/morvenfold/Assets" in each of them; the first folder found wins.
AssetRootSearch FindAssetRoot(const std::string& executable);

}  // namespace engine
