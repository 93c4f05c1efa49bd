// The bombs of the mini-game: bought on the game's screen, dropped like a box, clearing an area or a
// food group for a point a box, or nothing at the bottom.
#include <gtest/gtest.h>

#include "merge_game/AreaBomb.h"
#include "merge_game/ColorBomb.h"
#include "merge_game/SyntheticInterface.h"
#include "platform/ui/GButton.h"
#include "tests/merge_game/MergeWorld.h"
#include "views/SyntheticTakeout/UI_BtnColorBomb.h"
#include "views/SyntheticTakeout/UI_BtnRange.h"
#include "views/SyntheticTakeout/UI_SyntheticInterface.h"

namespace {

class MergeBomb : public MergeWorld {
protected:
  // Asks for a bomb as the game's screen does and waits until it is the pending piece.
  BombBase* Ready(int kind) {
    Game().nextBomb = kind;
    world.Run(0.05f);
    return Game()._bomb.Get();
  }
  // A bomb dropped into an empty tray goes off at the bottom trigger: nothing cleared, the landing
  // pause kept, and an area bomb bought while it fell dropped with it.
  void FallsToTheBottom(int kind) {
    Enter();
    world.Run(0.1f);
    BombBase* bomb = Ready(kind);
    ASSERT_TRUE(bomb);
    engine::Ref<engine::Node> node = bomb->GetNode();
    DropAt(0, 0.5f);
    Game().nextBomb = 1;
    ASSERT_TRUE(world.RunUntil([&] { return !node || node->GetComponent<BombBase>()->hasCollision; }, 3));
    EXPECT_EQ(Game().nextBomb, 0);
    EXPECT_TRUE(Game().isHit);
    world.Run(0.7f);
    EXPECT_FALSE(node);
    EXPECT_EQ(Game().WinGameCount(), 0);
    EXPECT_TRUE(Game().itemContainer->GetComponentsInChildren<BombBase>(true).empty());
  }
  // Drops the pending bomb from above a point of the tray.
  void DropAt(float x, float y) {
    Game().nextItem->SetLocalPosition({x, y, 0});
    Game().DropItem();
  }
};

}  // namespace

TEST_F(MergeBomb, TheScreenButtonsBuyABombAfterAnAdvertAndLabelIt) {
  Enter();
  auto bar = MainPageController::Instance()->syntheticInterface;
  ASSERT_TRUE(bar && bar->m_BtnRange && bar->m_BtnColorBomb);
  std::dynamic_pointer_cast<fgui::GButton>(bar->m_BtnRange->view)->FireClick(false);
  world.Run(0.1f);
  EXPECT_EQ(Game().nextBomb, 0);  // the advert comes after 0.3 s
  world.Run(0.3f);
  EXPECT_TRUE(Game()._bomb && dynamic_cast<AreaBomb*>(Game()._bomb.Get()));
  EXPECT_EQ(bar->m_BtnRange->m_n4->text(), "使用中");
  // Two presses of the other button before its bomb is made: one bomb.
  std::dynamic_pointer_cast<fgui::GButton>(bar->m_BtnColorBomb->view)->FireClick(false);
  std::dynamic_pointer_cast<fgui::GButton>(bar->m_BtnColorBomb->view)->FireClick(false);
  world.Run(0.5f);
  int bombs = 0;
  for (auto* b : Game().itemContainer->GetComponentsInChildren<BombBase>(true)) bombs += !!b;
  EXPECT_EQ(bombs, 1);
  EXPECT_TRUE(dynamic_cast<ColorBomb*>(Game()._bomb.Get()));
  EXPECT_EQ(bar->m_BtnColorBomb->m_n4->text(), "使用中");
  EXPECT_EQ(bar->m_BtnRange->m_n4->text(), " ");
  Game().DropItem();
  EXPECT_EQ(bar->m_BtnColorBomb->m_n4->text(), " ");
}

TEST_F(MergeBomb, AnAreaBombClearsTheDroppedBoxesInItsBlastForAPointEach) {
  MergeGameItemGroup3D::capOverride = 4;
  Enter();
  const float floor = FloorTop();
  // Three boxes of different groups side by side under the drop, one far off.
  Put(1, 1, {-0.22f, floor + 0.08f, 0});
  Put(2, 1, {0.0f, floor + 0.08f, 0});
  Put(3, 1, {0.22f, floor + 0.08f, 0});
  MergeGameItem3D* far = Put(4, 1, {0.55f, floor + 0.08f, 0});
  world.Run(1.0f);
  ASSERT_TRUE(Ready(1));
  DropAt(0, floor + 0.6f);
  ASSERT_TRUE(world.RunUntil([&] { return Game()._bomb.Get() == nullptr && Game().WinGameCount() >= 3; }, 3));
  world.Run(0.7f);
  EXPECT_EQ(Game().WinGameCount(), 3);
  EXPECT_TRUE(far);
  // The box made after the blast waits at the top, untouched.
  ASSERT_TRUE(Game().nextItem);
  EXPECT_FALSE(Game().nextItem->GetComponent<MergeGameItem3D>()->isActive);
  EXPECT_EQ(Game().itemContainer->GetComponentsInChildren<AreaBomb>(true).size(), 0u);
}

TEST_F(MergeBomb, AColourBombClearsEveryPieceOfTheGroupItHitsAndNoOther) {
  MergeGameItemGroup3D::capOverride = 4;
  Enter();
  const float floor = FloorTop();
  // The bomb, 0.3 wide, lands on the middle box only.
  Put(3, 1, {0.0f, floor + 0.08f, 0});
  Put(3, 2, {-0.55f, floor + 0.16f, 0});
  Put(3, 3, {0.55f, floor + 0.24f, 0});
  Put(1, 1, {0.3f, floor + 0.08f, 0});
  Put(2, 1, {-0.3f, floor + 0.08f, 0});
  world.Run(1.0f);
  ASSERT_EQ(Pieces(), 6);  // five and the pending box
  ASSERT_TRUE(Ready(-1));
  DropAt(0, floor + 0.5f);
  ASSERT_TRUE(world.RunUntil([&] { return Game().WinGameCount() == 3; }, 3));
  world.Run(0.7f);
  EXPECT_EQ(Game().WinGameCount(), 3);
  EXPECT_EQ(Count(MergeGameCfg::Config::ElementName(1, 0)), 1);
  EXPECT_EQ(Count(MergeGameCfg::Config::ElementName(2, 0)), 1);
  int group3 = 0;
  for (auto* item : Game().itemContainer->GetComponentsInChildren<MergeGameItem3D>(true))
    group3 += item->group == MergeGameCfg::Config::group3 && item->isActive;
  EXPECT_EQ(group3, 0);
}

TEST_F(MergeBomb, APieceBeingRemovedScoresOnceAndMergesNoMore) {
  MergeGameItemGroup3D::capOverride = 4;
  Enter();
  const float floor = FloorTop();
  engine::Ref<MergeGameItem3D> a = Put(6, 1, {0.0f, floor + 0.08f, 0});
  world.Run(0.8f);
  a->DestroyByColorBomb();
  a->DestroyByColorBomb();
  EXPECT_EQ(Game().WinGameCount(), 1);
  // A box of its group lands on it meanwhile: no stack comes of it.
  Put(6, 1, {0.0f, floor + 0.3f, 0}, true, 1);
  world.Run(0.3f);
  EXPECT_EQ(Count(MergeGameCfg::Config::StackName(6, 2)), 0);
  world.Run(0.4f);
  EXPECT_FALSE(a);
  EXPECT_EQ(Game().WinGameCount(), 1);
}

TEST_F(MergeBomb, AnAreaBombThatFallsToTheBottomClearsNothingAndKeepsTheLandingPause) { FallsToTheBottom(1); }

TEST_F(MergeBomb, AColourBombThatFallsToTheBottomClearsNothing) { FallsToTheBottom(-1); }
