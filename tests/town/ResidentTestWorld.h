#pragma once
// A headless town for residential buildings and their coins: headquarters and rooms for the income
// factor, the coin and effect templates and the UI packages from the repository's assets, one
// branch "区域1" and a residents group whose buildings carry a roof collider the coins land on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameObjectRunningParametersLoader.h"
#include "foundation/ui/UiPackageList.h"
#include "platform/assets/Assets.h"
#include "platform/components/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "foundation/BootComponentTypes.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/UIPackage.h"
#include "support/HqWorld.h"
#include "town/Rest.h"
#include "town/SceneBuildingGroup.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

// Management room levels 0..3 add 0, 0.9, 1.5 and 1.8 per order (factors 1, 1.9, 2.5, 2.8).
inline Sheets ResidentSheets() {
  Sheets s = RoomSheets();
  s["ManagementRoom"] = "CompanyLevel,UpgradeMoney,PerorderIncomeAddition,DisplayModel,TextDescription\n"
                        "0,100,0,0,M0\n1,200,0.9,1,M1\n2,300,1.5,2,M2\n3,0,1.8,4,M3\n";
  s["OrderInComeRange"] = "OrderQuality,MoneyRangeFirst,MoneyRangeSecond\nNormal,100,200\nRare,1500,1500\n";
  s["AdvertisingUpgrade"] = "AdvertisingLevel,CityADPerformance,TipMoneyUpgrade,AdvertisingUpgradeMoney,TextDescription\n"
                            "0,1,1,10,a\n1,1,1,20,b\n";
  s["CompanyRangeTipsRate"] = "CompanyLevelRangeFirst,CompanyLevelRangeSecond,TipAdditionRate\n0,99,0.2\n";
  s["BranchBuildingUpgrade"] = "Level,Model,UpgradeMoney,AutoPickingDuration\n1,1,100,10\n2,2,200,10\n";
  return s;
}

class ResidentWorld : public HqWorld {
protected:
  void SetUp() override {
    HqWorld::SetUp();
    const std::string assets = std::string(MORVENFOLD_SOURCE_DIR) + "/Assets";
    engine::Assets::Global().SetRoot(assets);
    GameObjectRunningParametersLoader::Instance()->CoreInit();
    fgui::UIPackage::ResetReaders();
    ASSERT_TRUE(RegisterUiPackages("Assets"));  // asset paths under the root set above
    RegisterBootComponentTypes(engine::ComponentRegistry::Global());  // the game's templates use its components
    loader = std::make_unique<engine::SceneLoader>(engine, engine::Assets::Global(), engine::ComponentRegistry::Global());
    tweens = std::make_unique<engine::TweenRunner>(engine);
    Bind(ResidentSheets());
    inside = MakeInterior();
    company = MakeCompany();
    Frame();
    company->SetGold(Money(0));
  }
  void TearDown() override {
    tweens.reset();
    loader.reset();
    fgui::UIPackage::RemoveAllPackages();
    HqWorld::TearDown();
  }

  // The branch "区域1", built or not.
  Rest* MakeRest(bool built) {
    engine::Node* n = Make("区域1");
    Town().GetRestData(n->Name())->SetLevel(built ? 1 : 0);
    Rest* rest = n->AddComponent<Rest>();
    SceneQuery::Instance()->RegisterRest(rest);
    return rest;
  }
  // Residential buildings of one group, set up as a signed restaurant's group is, then started.
  std::vector<Resident*> MakeResidents(const std::vector<std::string>& names, const std::string& restName = "区域1") {
    engine::Node* group = Make("商店1");
    for (size_t i = 0; i < names.size(); ++i) {
      engine::Node* b = Make(names[i], group);
      b->SetPosition({30.0f * static_cast<float>(i), 0, 0});
      auto* roof = b->AddComponent<engine::BoxCollider>();
      roof->SetCenter({0, 1, 0});
      roof->SetSize({10, 2, 10});
    }
    auto* g = group->AddComponent<SceneBuildingGroup>();
    g->Kind = SceneBuildingGroup::BuildingKind::Resident;
    g->RestName = restName;
    g->Init();
    Frame();
    std::vector<Resident*> out;
    for (engine::Node* b : group->Children()) out.push_back(b->GetComponent<Resident>());
    return out;
  }
  void RunFor(float seconds, float dt = 0.02f) {
    const float end = engine.GameTime() + seconds;
    while (engine.GameTime() < end - 1e-4f) engine.Step(dt);
  }
  Money Gold() const { return company->Gold(); }

  std::unique_ptr<engine::SceneLoader> loader;
  std::unique_ptr<engine::TweenRunner> tweens;
  CompanyInside* inside = nullptr;
  Company* company = nullptr;
};
