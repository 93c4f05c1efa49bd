// The dormant flat variant in a Box2D world: made from its built-in template when first asked for,
// two pieces of a group make the next stack, and a piece that stays in the trigger blinks.
#include <gtest/gtest.h>

#include <cmath>

#include "merge_game/MergeGameItem.h"
#include "merge_game/MergeGameMain.h"
#include "platform/components/CanvasUI.h"
#include "platform/core/Node.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "tests/foundation/BootWorld.h"

namespace {

class FlatVariant : public ::testing::Test {
protected:
  void TearDown() override { MergeGameMain::_instance = nullptr; }

  MergeGameMain& Game() {
    MergeGameMain* g = MergeGameMain::Instance();
    EXPECT_TRUE(g);
    return *g;
  }
  std::shared_ptr<MergeGameItemGroup> Group(int i) { return Game().Cfgs.at(i); }

  // A piece of group i at a world point, falling.
  MergeGameItem* Put(int i, const MergeTemplate& tpl, engine::Vector2 at) {
    engine::Node* n = world.loader->Instantiate(*tpl, Game().panel.Get());
    n->SetName(MergeGameItemGroup3D::NameOf(tpl));
    n->SetPosition({at.x, at.y, n->Position().z});
    auto* item = n->AddComponent<MergeGameItem>();
    item->group = Group(i);
    return item;
  }
  // Pieces in play by name; the one waiting at the top is not.
  int Count(const std::string& name) {
    int n = 0;
    for (auto* item : Game().GetNode()->GetComponentsInChildren<MergeGameItem>(true))
      n += item->GetNode()->Name() == name && !item->hasCollision && item->GetNode() != Game().nextItem.Get();
    return n;
  }

  BootWorld world{"flatmerge"};
};

}  // namespace

TEST_F(FlatVariant, TheRuleHasStacksOfTwoAndThreeAndNoCap) {
  const auto& g = *Group(0);
  const std::string e = MergeGameItemGroup3D::NameOf(g.ItemElements[0]);
  const std::string e2 = MergeGameItemGroup3D::NameOf(g.ItemElements[2]);
  const std::string l2 = MergeGameItemGroup3D::NameOf(g.Level2), l3 = MergeGameItemGroup3D::NameOf(g.Level3);
  const struct {
    std::string self, other;
    bool mergeable;
    std::string made;
  } cases[] = {{e, e2, true, l2}, {e, l2, true, l3}, {l2, e, true, l3}, {l2, l2, true, l3},
               {l2, l3, false, ""}, {l3, l2, false, ""}, {l3, e, false, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(g.MergeAble(c.self, c.other), c.mergeable) << c.self << " + " << c.other;
    EXPECT_EQ(MergeGameItemGroup3D::NameOf(g.NextItem(c.self, c.other)), c.made) << c.self << " + " << c.other;
  }
  EXPECT_EQ(MergeGameItemGroup3D::NameOf(g.NextItem(e)), l2);
  EXPECT_EQ(MergeGameItemGroup3D::NameOf(g.NextItem(l2)), l3);
  EXPECT_EQ(MergeGameItemGroup3D::NameOf(g.NextItem(l3)), "");
  // Another group's element is not one of this group's.
  EXPECT_FALSE(g.MergeAble(l2, MergeGameItemGroup3D::NameOf(Group(1)->ItemElements[0])));
}

TEST_F(FlatVariant, TwoTouchingPiecesOfAGroupBecomeTheStackBetweenThem) {
  MergeGameMain& game = Game();
  ASSERT_TRUE(game.panel);
  world.Run(0.1f);
  const auto& g = *Group(1);
  Put(1, g.ItemElements[0], {1.0f, -4.0f});
  Put(1, g.ItemElements[1], {1.0f, -2.5f});
  Put(2, Group(2)->ItemElements[0], {-2.0f, -4.0f});
  world.Run(1.5f);
  EXPECT_EQ(Count(MergeGameItemGroup3D::NameOf(g.Level2)), 1);
  EXPECT_EQ(Count(MergeGameItemGroup3D::NameOf(g.ItemElements[0])), 0);
  EXPECT_EQ(Count(MergeGameItemGroup3D::NameOf(Group(2)->ItemElements[0])), 1);
}

TEST_F(FlatVariant, APieceInTheTriggerBlinksUntilItsTimeIsUpAndStopsWhenItLeaves) {
  MergeGameMain& game = Game();
  world.Run(0.1f);
  // Held in the line at the top, out of the fall.
  MergeGameItem* piece = Put(0, Group(0)->ItemElements[0], {3.0f, 8.0f});
  auto* body = piece->GetNode()->GetComponent<engine::Rigidbody2D>();
  body->SetGravityScale(0);
  world.Run(0.02f);  // it starts with its fall speed; stop it there
  body->SetVelocity({0, 0});
  piece->GetNode()->SetPosition({3.0f, 4.5f, piece->GetNode()->Position().z});
  world.Run(0.1f);
  ASSERT_GT(piece->expireTime, 0);
  const float start = piece->expireTime - MergeGameItem::kExpireSeconds;
  // Before the last π seconds the alpha is untouched; then it follows the blink.
  EXPECT_FLOAT_EQ(piece->image->color.a, 1.0f);
  world.Run(1.5f);
  const float left = piece->expireTime - engine::Time::RealtimeSinceStartup();
  ASSERT_LT(left, MergeGameItem::kPi);
  EXPECT_NEAR(piece->image->color.a, 0.75f + 0.25f * std::sin(4 * (left + 0.02f)), 0.06f);
  world.Run(3.0f);
  EXPECT_GT(engine::Time::RealtimeSinceStartup(), start + MergeGameItem::kExpireSeconds);
  EXPECT_FLOAT_EQ(piece->image->color.a, 1.0f);
  // Out of the trigger the time is off.
  piece->GetNode()->SetPosition({3.0f, -1.0f, piece->GetNode()->Position().z});
  world.Run(0.1f);
  EXPECT_EQ(piece->expireTime, 0);
  (void)game;
}

TEST_F(FlatVariant, ADragKeepsThePendingPieceInsideThePanelAndTheDropSimulatesIt) {
  MergeGameMain& game = Game();
  world.Run(0.1f);
  ASSERT_TRUE(game.nextItem);
  auto* body = game.nextItem->GetComponent<engine::Rigidbody2D>();
  EXPECT_FALSE(body->Simulated());
  const float y = game.nextItem->Position().y;
  game.DragItem({100000, 0});
  // Panel 8 wide, piece 1 wide, margin 5 panel units.
  EXPECT_NEAR(game.nextItem->Position().x, 4.0f - 0.5f - 0.05f, 1e-3);
  EXPECT_FLOAT_EQ(game.nextItem->Position().y, y);
  engine::Ref<engine::Node> dropped = game.nextItem;
  game.DropItem();
  EXPECT_TRUE(body->Simulated());
  world.Run(0.5f);
  EXPECT_LT(dropped->Position().y, y);
  EXPECT_FALSE(game.nextItem);  // the next comes a second after the drop
  world.Run(0.6f);
  EXPECT_TRUE(game.nextItem);
}
