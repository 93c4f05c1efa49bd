/*
 * Holds a table, filled in the constructor, from four hero card names to picture addresses and a
 * model path; the getters share one lookup.
 */
#include "delivery/ResourceHeroConfig.h"

ResourceHeroConfig::ResourceHeroConfig() {
  auto row = [](const char* picture, const char* model) {
    std::string url = std::string("ui://Animation/") + picture;
    return ResourceStruct{url, url, std::string("Prefabs/Role/Waimaiyuan/Hero/") + model};
  };
  resourcePath = {
      {"雷霆", row("HeroTakeout1", "LeiTing.FBX")},
      {"烈焰", row("HeroTakeout2", "LieYan.FBX")},
      {"星辰", row("HeroTakeout3", "XingChen.FBX")},
      {"苍穹", row("HeroTakeout4", "CangQiong.FBX")},
  };
}

// The pointer leads into the map, so it must not be kept past the removal of that entry.
const ResourceStruct* ResourceHeroConfig::Row(const std::string& name) const {
  auto it = resourcePath.find(name);
  return it == resourcePath.end() ? nullptr : &it->second;
}

std::string ResourceHeroConfig::Prefab(const std::string& name) const {
  const ResourceStruct* r = Row(name);
  return r ? r->PrefabPath : std::string();
}
std::string ResourceHeroConfig::Icon(const std::string& name) const {
  const ResourceStruct* r = Row(name);
  return r ? r->IconUrl : std::string();
}
std::string ResourceHeroConfig::Profile(const std::string& name) const {
  const ResourceStruct* r = Row(name);
  return r ? r->ProfileUrl : std::string();
}
