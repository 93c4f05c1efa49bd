#pragma once
// Signboard models of the restaurants by signboard kind ("1".."12", the configuration's PrimaryModel).
#include <map>
#include <string>

namespace Merchants {

class ZhaoPaiConfig {
public:
  static const std::map<std::string, std::string> ZhaoPaiPrefab;
  // A second naming of the same kinds; nothing reads it.
  static const std::map<std::string, std::string> NewZhaoPaiPrefab;

  // The signboard template of a kind; every level model hangs the same one. An unknown kind gives a
  // path that names no model.
  static std::string GetString(int level, const std::string& kind);
  // The start-loop clip of a kind at a level; only kinds "1", "4", "5" and "11" have clips.
  static std::string GetClipName(int level, const std::string& kind);
};

}  // namespace Merchants
