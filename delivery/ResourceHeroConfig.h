#pragma once
// The hero riders' own looks by card name: icon and profile pictures and the model file.
#include <map>
#include <string>

#include "foundation/Singleton.h"

struct ResourceStruct {
  std::string IconUrl;
  std::string ProfileUrl;
  std::string PrefabPath;
};

class ResourceHeroConfig : public Singleton<ResourceHeroConfig> {
public:
  ResourceHeroConfig();

  std::map<std::string, ResourceStruct> resourcePath;

  // The row's field; empty for a name without a row.
  std::string Prefab(const std::string& name) const;
  std::string Icon(const std::string& name) const;
  std::string Profile(const std::string& name) const;

private:
  const ResourceStruct* Row(const std::string& name) const;
};
