/*
 * Builds asset paths for signboard models and their looping clips from a kind and a level.
 */
#include "town/ZhaoPaiConfig.h"

namespace Merchants {

const std::map<std::string, std::string> ZhaoPaiConfig::ZhaoPaiPrefab = {
    {"1", "Mi"},    {"2", "Miani"}, {"3", "Naicha"}, {"4", "Tiantianquan"}, {"5", "Shousi"},   {"6", "Hanbao"},
    {"7", "Gali"},  {"8", "Pisa"},  {"9", "Niupai"}, {"10", "Banfan"},      {"11", "Mianbao"}, {"12", "Kaorou"},
};

const std::map<std::string, std::string> ZhaoPaiConfig::NewZhaoPaiPrefab = {
    {"1", "chaofan"}, {"2", "mianguan"}, {"3", "naicha"}, {"4", "tiantianquan"}, {"5", "riliao"},
    {"6", "hanbao"},  {"7", "galifan"},  {"8", "pisa"},   {"9", "niupai"},       {"10", "hanguobanfan"},
    {"11", "mianbao"}, {"12", "kaorou"},
};

namespace {
// Empty for an unknown kind, which puts two underscores side by side in the path GetString
// returns.
std::string ModelName(const std::string& kind) {
  auto it = ZhaoPaiConfig::ZhaoPaiPrefab.find(kind);
  return it == ZhaoPaiConfig::ZhaoPaiPrefab.end() ? std::string() : it->second;
}
}  // namespace

// The level does not matter: kind "3" gives a path ending in Zhaopai_Naicha_Lv1_Start_Loop.FBX at
// every level.
std::string ZhaoPaiConfig::GetString(int /*level*/, const std::string& kind) {
  return "Prefabs/Role/ZhaoPai/Animation/NewFBXAsset/TestFBX/Zhaopai_" + ModelName(kind) + "_Lv1_Start_Loop.FBX";
}

// Kind "1" at level 2 gives a path ending in Zhaopai_Mi_Lv2_Start_Loop.anim, kind "3" an empty
// string; the level goes into the name as given.
std::string ZhaoPaiConfig::GetClipName(int level, const std::string& kind) {
  if (kind != "1" && kind != "4" && kind != "5" && kind != "11") return "";
  return "Prefabs/Role/ZhaoPai/Animation/NewFBXAsset/Clip/Zhaopai_" + ModelName(kind) + "_Lv" + std::to_string(level) +
         "_Start_Loop.anim";
}

}  // namespace Merchants
