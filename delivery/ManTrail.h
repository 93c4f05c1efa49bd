#pragma once
// Colours the trail renderers of a trail object, a vehicle or a trail effect by rider quality:
// renderers on objects named with "Add" take the additive material, "Alpha" the blended one.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/TableEnums.h"
#include "platform/components/Renderers.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class ManTrail : public engine::Component {
public:
  std::vector<engine::Ref<engine::TrailRenderer>> TagAddList;
  std::vector<engine::Ref<engine::TrailRenderer>> TagAlphaList;
  // Quality -> (material of the "Add" renderers, material of the "Alpha" renderers), as asset paths.
  std::map<::Quality, std::pair<std::string, std::string>> materialTable;
  bool hasInit = false;

  // The first call collects the renderers and loads the materials; later calls do nothing.
  void ConstructLoad();
  void Load();
  void Change(::Quality quality);

  // The material paths (under "Assets/Package/", without extension) of a quality.
  static std::pair<std::string, std::string> MaterialPaths(::Quality quality);

protected:
  void Awake() override { ConstructLoad(); }
};
