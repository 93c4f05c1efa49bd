#pragma once
// The five towns: their place in the unlock order (also the index of their RegionPlan row) and their
// scene names.
#include <map>
#include <string>

namespace TownConfig {
enum class TownLocation { ZhanqiCun = 0, Sanya = 1, Urumqi = 2, Harbin = 3, Shanghai = 4 };
inline constexpr int kTownCount = 5;

inline const std::map<TownLocation, std::string> ScenceNameTable = {
    {TownLocation::ZhanqiCun, "shipin"},  {TownLocation::Sanya, "Sanya"},
    {TownLocation::Urumqi, "wulumuqi"},   {TownLocation::Harbin, "Haerbin"},
    {TownLocation::Shanghai, "Shanghai"},
};
}  // namespace TownConfig
