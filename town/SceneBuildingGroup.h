#pragma once
// One area's group of restaurants or residential buildings: gives every child the building component of its kind.
#include <string>

#include "platform/core/Component.h"

class SceneBuildingGroup : public engine::Component {
public:
  enum class BuildingKind { Rest = 1, Merchant = 2, Resident = 3, Road = 4 };

  BuildingKind Kind = BuildingKind::Merchant;
  std::string RestName;
  std::string MerchantName;

  void Init();
};
