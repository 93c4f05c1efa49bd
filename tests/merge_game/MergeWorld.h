#pragma once
// A booted level with the mini-game entered through the main screen's entry, and helpers that put
// pieces straight into the tray.
#include <gtest/gtest.h>

#include <string>

#include "data/GlobalData.h"
#include "data/GlobalDataManager.h"
#include "foundation/MainPageController.h"
#include "merge_game/MergeGameCfg.h"
#include "merge_game/MergeGameItem3D.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/components/Collider.h"
#include "platform/core/Node.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Controller.h"
#include "tests/foundation/BootWorld.h"

class MergeWorld : public ::testing::Test {
protected:
  void SetUp() override {
    GlobalData& global = GlobalDataManager::GlobalData();
    global.IsNewGuide_1 = global.IsNewGuide_2 = true;
    world.OpenBootScene();
    ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
    world.Run(0.5f);
    ASSERT_TRUE(MainPageController::Instance());
    ASSERT_TRUE(MergeGameMain3D::Instance());
  }
  void TearDown() override {
    MergeGameItemGroup3D::capOverride.reset();
    MergeGameMain3D::isGame = false;
  }

  MergeGameMain3D& Game() { return *MergeGameMain3D::Instance(); }
  int Page() const { return MainPageController::GetMainPage()->selectedIndex(); }

  // Through the main screen's entry; the game has begun when this returns.
  void Enter() {
    MainPageController::Instance()->MergeGameHandle();
    world.Run(1.2f);
    ASSERT_TRUE(MergeGameMain3D::isGame);
    ASSERT_TRUE(Game().IsActiveAndEnabled());
  }

  // A piece of group g (1..6): element 0..4, or a stack of `level` (2..4) when level > 1; fired
  // (falling) unless asked otherwise, at a place in the tray's space.
  MergeGameItem3D* Put(int g, int level, engine::Vector3 at, bool fire = true, int element = 0) {
    auto group = MergeGameCfg::Config::cfg.at(g - 1);
    MergeTemplate tpl = level <= 1 ? group->ItemElements.at(element)
                        : level == 2 ? group->Level2
                        : level == 3 ? group->Level3
                                     : group->Level4;
    engine::Node* n = world.loader->Instantiate(*tpl, Game().itemContainer.Get());
    n->SetLocalPosition(at);
    auto* item = n->AddComponent<MergeGameItem3D>();
    item->Init(MergeGameItemGroup3D::NameOf(tpl), group, false);
    if (fire) item->Fire();
    return item;
  }

  // Pieces in play (dropped, not consumed), by name.
  int Count(const std::string& name) {
    int n = 0;
    for (auto* item : Game().itemContainer->GetComponentsInChildren<MergeGameItem3D>(true))
      n += item->GetNode()->Name() == name && item->isActive && !item->hasCollision;
    return n;
  }
  int Pieces() { return static_cast<int>(Game().itemContainer->GetComponentsInChildren<MergeGameItem3D>(true).size()); }

  // The floor's top in the tray's space, where a piece resting on it has its bottom.
  float FloorTop() {
    engine::Node* floor = Game().wall_bottom.Get();
    const engine::Vector3 top = floor->Position() + engine::Vector3{0, 0.5f, 0};
    return Game().GetNode()->InverseTransformPoint(top).y;
  }

  // Drops whatever is pending with a press and release at a screen point.
  void PressAndRelease(engine::Vector2 at, float hold = 0.1f) {
    auto* input = engine::InputSystem::Current();
    input->Enqueue(engine::InputEvent::MakeMouseButton(0, true, at));
    world.Run(hold);
    input->Enqueue(engine::InputEvent::MakeMouseButton(0, false, at));
    world.Run(0.05f);
  }

  BootWorld world{"mergegame"};
};
