/*
 * Lets a test build a small town and drive its incidents by stepping the engine by hand. SetUp
 * fills process-wide state (assets, UI packages, scenes, gold) and TearDown clears the assets,
 * packages and merge-game flag again, so both must stay in step when something is added. A test
 * adds its branches, runs a frame so that the host starts and counts them, then moves time on with
 * Run and reads the outcome through Live, Find and Gold. A branch added after that first frame is
 * noticed when the test calls the host's ActiveSystem.
 */
#pragma once
// A headless level for the incidents: the headquarters, N built branches (each with one restaurant
// of no known kind, its arrival point and a road with the flood pieces), the repository's templates
// and UI packages, a scene loader, a tween runner, a town camera and the reward tables (level 1:
// taps 1200 / 600, swipes 1800 / 900).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/BootComponentTypes.h"
#include "foundation/ScenePlace.h"
#include "foundation/ui/UiPackageList.h"
#include "incidents/CityTriggerSystem.h"
#include "incidents/ClickEventSystem.h"
#include "incidents/EventTriggerBase.h"
#include "incidents/SlideEventSystem.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/assets/Assets.h"
#include "platform/components/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/TweenRunner.h"
#include "support/HqWorld.h"
#include "town/CityManger.h"
#include "town/Merchant.h"
#include "town/Rest.h"
#include "town/Road.h"
#include "town/SceneQuery.h"
#include "town/TownWallet.h"

// Adds the two reward tables to the headquarters' sheets. Each level has its own amounts, so a
// lookup in the wrong row shows in the gold: a swipe reward of 1500 instead of 1800 means row 0
// was read.
inline Sheets IncidentSheets() {
  Sheets s = RoomSheets();
  s["ClickEventReward"] = "CompanyLevel,CompleteReward,FailPunish\n0,1000,500\n1,1200,600\n2,1440,720\n";
  s["SlideEventReward"] = "CompanyLevel,CompleteReward,FailPunish\n0,1500,750\n1,1800,900\n2,2160,1080\n";
  return s;
}

class IncidentWorld : public HqWorld {
protected:
  static constexpr float kFrame = 0.1f;

  // The asset root is set before the UI packages are registered, and the tables are bound before
  // the company is made. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    HqWorld::SetUp();
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
    RegisterBootComponentTypes(engine::ComponentRegistry::Global());
    loader = std::make_unique<engine::SceneLoader>(engine, engine::Assets::Global(), engine::ComponentRegistry::Global());
    tweens = std::make_unique<engine::TweenRunner>(engine);
    fgui::UIPackage::ResetReaders();
    ASSERT_TRUE(RegisterUiPackages("Assets"));
    Bind(IncidentSheets());
    auto& scenes = SceneHelper::Instance()->SceneSet;
    // The list lives in a singleton, so entries of an earlier test, with cameras of its engine,
    // are dropped first. Three slots must cover the SP_City index used below.
    scenes.clear();
    for (int i = 0; i < 3; ++i) scenes.push_back(std::make_shared<SceneHelper::SingleScene>());
    camera = Make("Main Camera");
    camera->SetPosition({0, 60, -60});
    scenes[static_cast<std::size_t>(ScenePlace::SP_City)]->mainCamera = camera->AddComponent<engine::Camera>();
    company = MakeCompany();
    // Enough gold that a penalty of 600 or 900 can be charged in full and seen as an exact
    // difference.
    TownWallet::SetGold(Money(100000));
  }
  // Takes things down from the outside in: UI objects before their packages, tweens and loader
  // before the base's TearDown. The isGame flag is static and one fire test sets it, so it is put
  // back here.
  void TearDown() override {
    fgui::GRoot::inst()->RemoveChildren(0, -1, true);
    MergeGameMain3D::isGame = false;
    tweens.reset();
    loader.reset();
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot({});
    fgui::UIPackage::RemoveAllPackages();
    HqWorld::TearDown();
  }

  // Branch "区域i" built, with a restaurant and a road of five pieces; joins the built list.
  Rest* AddBranch(bool withRestaurant = true) {
    // Numbering starts at 1: the third branch is "区域3", with its area at (90, 0, 10), its shop at
    // (98, 0, 10) and its road at (90, 0, 0).
    const int i = static_cast<int>(branches.size()) + 1;
    const std::string name = "区域" + std::to_string(i);
    engine::Node* area = Make(name);
    area->SetPosition({30.f * static_cast<float>(i), 0, 10});
    Make("zuobiaodian", area)->SetLocalPosition({0, 0, -6});
    // The level is set before the Rest component is added, so the branch already counts as built
    // when its Rest appears.
    Town().GetRestData(name)->SetLevel(1);
    Rest* rest = area->AddComponent<Rest>();
    SceneQuery::Instance()->RegisterRest(rest);
    // Without a restaurant the branch still counts as built but gives a thief no target.
    if (withRestaurant) {
      engine::Node* shop = Make("店" + std::to_string(i));
      shop->SetPosition(area->Position() + engine::Vector3{8, 0, 0});
      rest->lstMerchants.emplace_back(shop->AddComponent<Merchant>());
    }
    engine::Node* road = Make(name + "road");
    road->SetPosition({30.f * static_cast<float>(i), 0, 0});
    road->SetLocalScale({30, 0.05f, 12});
    // The order matters: the flood's object must be child 0, and tests reach the pieces as
    // children 1 to 4.
    for (const char* piece : {"积水", "路段1", "路段2", "路段3", "路段4"}) Make(piece, road);
    Road* r = road->AddComponent<Road>();
    // Each road gets its own material, because the water level is stored in it; a shared one would
    // flood all roads at once.
    r->mat = std::make_shared<engine::Material>("road");
    rest->Roads.emplace_back(r);
    branches.push_back(rest);
    return rest;
  }
  void AddBranches(int n) {
    for (int k = 0; k < n; ++k) AddBranch();
  }

  // Steps whole frames of 0.1 s. The added 0.5 rounds to the nearest frame, so 100.5 s gives 1005
  // frames even if the division lands just below; under 0.05 s no frame runs.
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int k = 0; k < frames; ++k) engine.Step(kFrame);
  }
  CityTriggerSystem* Host() { return CityTriggerSystem::Instance(); }
  // The live incidents' kinds in their order.
  std::vector<E_TriggerType> Live() {
    std::vector<E_TriggerType> kinds;
    // A handle whose incident is gone reads as false and is skipped.
    for (auto& t : Host()->Triggers)
      if (t) kinds.push_back(t->Type);
    return kinds;
  }
  template <class T>
  T* Find() {
    // The cast of an empty handle is null too, so it needs no check of its own. The first match in
    // list order wins.
    for (auto& t : Host()->Triggers)
      if (auto* k = dynamic_cast<T*>(t.Get())) return k;
    return nullptr;
  }
  // std::stol stops at the first character that is not a digit, so a fraction is dropped; the
  // whole amounts used here compare exactly.
  static long Gold() { return std::stol(TownWallet::Gold().ToString()); }

  std::unique_ptr<engine::SceneLoader> loader;
  std::unique_ptr<engine::TweenRunner> tweens;
  // Points at a node of the engine and is not owned here.
  engine::Node* camera = nullptr;
  Company* company = nullptr;
  // In building order, so branches[0] is "区域1". Each test gets a new fixture object, so the
  // numbering starts over.
  std::vector<Rest*> branches;
};
