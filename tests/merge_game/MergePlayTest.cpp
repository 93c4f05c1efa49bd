// Playing the mini-game in a booted level: drag and drop, merges and packing, the end line and the
// game over.
#include <gtest/gtest.h>

#include "features/NGActions.h"
#include "headquarters/Company.h"
#include "headquarters/TaskSystem.h"
#include "merge_game/FlyMove.h"
#include "merge_game/SettlementPop.h"
#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/ui/StageEngine.h"
#include "tests/merge_game/MergeWorld.h"
#include "views/SyntheticTakeout/UI_SyntheticInterface.h"

namespace {

// A point high in the tray that no UI covers (a band of the mini-game page lies across the middle).
constexpr engine::Vector2 kTray{540, 1500};

class MergePlay : public MergeWorld {};

}  // namespace

TEST_F(MergePlay, EnteringStartsAnEmptyGameWithAPendingBoxAtTheTop) {
  EXPECT_FALSE(MergeGameMain3D::isGame);
  Enter();
  EXPECT_EQ(Page(), 5);
  EXPECT_EQ(Game().WinGameCount(), 0);
  world.Run(0.1f);
  ASSERT_TRUE(Game().nextItem);
  EXPECT_NEAR(Game().nextItem->LocalPosition().y, MergeGameMain3D::kPendingHeight, 1e-4);
  EXPECT_FALSE(Game().nextItem->GetComponent<engine::Rigidbody>());
  // The walls stand on the screen points: the inner faces inside the screen, the end line above the floor.
  EXPECT_LT(Game().wall_left->Position().x, Game().wall_right->Position().x);
  EXPECT_GT(Game().tran_endline->Position().y, Game().wall_bottom->Position().y + 1.0f);
  EXPECT_EQ(fgui::HitPathAt(kTray.x, kTray.y), "");
}

TEST_F(MergePlay, APressOnTheUiOrSoonAfterADropStartsNoDrag) {
  Enter();
  world.Run(0.1f);
  ASSERT_TRUE(Game().nextItem);
  // On the bar's count, UI that is no button (a click on the finish button would end the game).
  auto bar = MainPageController::Instance()->syntheticInterface;
  ASSERT_TRUE(bar && bar->m_text);
  auto count = bar->m_text;
  const auto p = count->LocalToGlobal({count->width() / 2, count->height() / 2});
  const engine::Vector2 onUi{p.x, 1920 - p.y};
  ASSERT_NE(fgui::HitPathAt(onUi.x, onUi.y), "");
  auto* input = engine::InputSystem::Current();
  input->Enqueue(engine::InputEvent::MakeMouseButton(0, true, onUi));
  world.Run(0.05f);
  EXPECT_FALSE(Game().Drag);
  input->Enqueue(engine::InputEvent::MakeMouseButton(0, false, onUi));
  world.Run(0.05f);
  // 0.6 s after a drop (its delay ends 0.5 s after it), then 0.75 s after.
  Game().nextGenItemTime = engine::Time::RealtimeSinceStartup() - 0.1f;
  input->Enqueue(engine::InputEvent::MakeMouseButton(0, true, kTray));
  world.Run(0.02f);
  EXPECT_FALSE(Game().Drag);
  input->Enqueue(engine::InputEvent::MakeMouseButton(0, false, kTray));
  world.Run(0.1f);
  EXPECT_FALSE(Game().rearItem);
  input->Enqueue(engine::InputEvent::MakeMouseButton(0, true, kTray));
  world.Run(0.05f);
  EXPECT_TRUE(Game().Drag);
  input->Enqueue(engine::InputEvent::MakeMouseButton(0, false, kTray));
  world.Run(0.05f);
  EXPECT_FALSE(Game().Drag);
  EXPECT_TRUE(Game().rearItem);
  EXPECT_FALSE(Game().nextItem);
  EXPECT_TRUE(Game().isFall);
}

TEST_F(MergePlay, ADragMovesThePendingBoxSidewaysWithinTheTrayAndTheDropLetsItFall) {
  Enter();
  world.Run(0.1f);
  ASSERT_TRUE(Game().nextItem);
  engine::Ref<engine::Node> box = Game().nextItem;
  auto* input = engine::InputSystem::Current();
  input->Enqueue(engine::InputEvent::MakeMouseButton(0, true, {540, 1500}));
  world.Run(0.05f);
  input->Enqueue(engine::InputEvent::MakeMouseMove({1070, 1500}));
  world.Run(0.05f);
  EXPECT_NEAR(box->LocalPosition().x, Game().Extent - 0.1f, 1e-4);
  input->Enqueue(engine::InputEvent::MakeMouseMove({10, 1500}));
  world.Run(0.05f);
  EXPECT_NEAR(box->LocalPosition().x, 0.1f - Game().Extent, 1e-4);
  EXPECT_NEAR(box->LocalPosition().y, MergeGameMain3D::kPendingHeight, 1e-4);
  input->Enqueue(engine::InputEvent::MakeMouseButton(0, false, {10, 1500}));
  world.Run(0.05f);
  EXPECT_TRUE(box->GetComponent<engine::Rigidbody>());
  // It lands, the landing pause runs, and the next box waits.
  EXPECT_TRUE(world.RunUntil([&] { return Game().nextItem && Game().nextItem.Get() != box.Get(); }, 5));
  EXPECT_TRUE(box);
  EXPECT_TRUE(box->GetComponent<MergeGameItem3D>()->onPlane);
  world.Run(0.1f);
  EXPECT_TRUE(Game().EndLineOn());
}

TEST_F(MergePlay, AtCapTwoTwoBoxesOfAGroupMakeAStackThatIsPackedAtOnce) {
  MergeGameItemGroup3D::capOverride = 2;
  Enter();
  const float floor = FloorTop();
  Put(3, 1, {0.2f, floor + 0.1f, 0}, true, 0);
  Put(3, 1, {0.2f, floor + 0.4f, 0}, true, 4);
  const std::string stack = MergeGameCfg::Config::StackName(3, 2);
  ASSERT_TRUE(world.RunUntil([&] { return Game().WinGameCount() == 1; }, 3));
  world.Run(0.05f);
  EXPECT_EQ(Count(stack), 0);
  EXPECT_EQ(Count(MergeGameCfg::Config::ElementName(3, 0)), 0);
  // The packed copy flies to the box target and is gone after it.
  auto flying = Game().GetNode()->GetComponentsInChildren<FlyMove>(true);
  ASSERT_EQ(flying.size(), 1u);
  engine::Ref<engine::Node> copy = flying.front()->GetNode();
  engine::Node* target = Game().GetNode()->Find("GameObject/BoxTarget");
  world.Run(0.4f);
  const engine::Vector3 start = copy->Position();  // it waits half a second before it flies
  float last = 1e9f;
  ASSERT_TRUE(world.RunUntil([&] {
    if (!copy) return true;
    last = (copy->Position() - target->Position()).Magnitude();
    return false;
  }, 2));
  EXPECT_GT((start - target->Position()).Magnitude(), 0.3f);
  EXPECT_LT(last, 0.05f);
}

TEST_F(MergePlay, AtCapFourAnElementOnAStackOfThreeMakesFourWhichIsPacked) {
  MergeGameItemGroup3D::capOverride = 4;
  Enter();
  const float floor = FloorTop();
  Put(2, 3, {-0.3f, floor + 0.25f, 0});
  Put(2, 1, {-0.3f, floor + 0.75f, 0}, true, 2);
  ASSERT_TRUE(world.RunUntil([&] { return Game().WinGameCount() == 1; }, 3));
  world.Run(0.05f);
  EXPECT_EQ(Count(MergeGameCfg::Config::StackName(2, 3)), 0);
  EXPECT_EQ(Count(MergeGameCfg::Config::StackName(2, 4)), 0);
}

TEST_F(MergePlay, PiecesOfDifferentGroupsStayApartAndAStackAtTheCapIsPackedAtOnce) {
  MergeGameItemGroup3D::capOverride = 3;
  Enter();
  const float floor = FloorTop();
  // Two elements of different groups, one on the other; an element on another group's stack.
  Put(1, 1, {-0.4f, floor + 0.1f, 0});
  Put(2, 1, {-0.4f, floor + 0.35f, 0});
  Put(5, 2, {0.35f, floor + 0.2f, 0});
  Put(6, 1, {0.35f, floor + 0.6f, 0});
  world.Run(1.5f);
  EXPECT_EQ(Count(MergeGameCfg::Config::ElementName(1, 0)), 1);
  EXPECT_EQ(Count(MergeGameCfg::Config::ElementName(2, 0)), 1);
  EXPECT_EQ(Count(MergeGameCfg::Config::StackName(5, 2)), 1);
  EXPECT_EQ(Count(MergeGameCfg::Config::ElementName(6, 0)), 1);
  EXPECT_EQ(Game().WinGameCount(), 0);
  // A stack at the cap that falls into play is packed before it touches anything.
  Put(4, 3, {0, floor + 0.8f, 0});
  world.Run(0.05f);
  EXPECT_EQ(Count(MergeGameCfg::Config::StackName(4, 3)), 0);
  EXPECT_EQ(Game().WinGameCount(), 1);
}

TEST_F(MergePlay, TheEndLineEndsTheGameOnceInItsOrder) {
  Enter();
  Company* company = Company::Instance();
  const int games = company->MergeGameCount();
  TaskSystem::Instance()->FoodBoxClearCount = -1;
  Game().winGameCount = 2;
  struct Seen {
    int raised = 0, value = -1, games = 0, cleared = 0;
    bool isGame = false, ended = false;
  } seen;
  Game().RewardCount.Subscribe([&](int v) {
    ++seen.raised;
    seen.value = v;
    seen.games = company->MergeGameCount();
    seen.isGame = MergeGameMain3D::isGame;
    seen.cleared = TaskSystem::Instance()->FoodBoxClearCount;
    seen.ended = Game().gameEnd;
  });
  world.Run(0.1f);
  ASSERT_TRUE(Game().EndLineOn());
  // Two boxes reach the end line, one after the other.
  const float line = Game().GetNode()->InverseTransformPoint(Game().tran_endline->Position()).y;
  Put(4, 1, {-0.3f, line, 0});
  world.Run(0.1f);
  EXPECT_TRUE(Game().gameEnd);
  Put(4, 1, {0.3f, line, 0}, true, 1);
  world.Run(0.1f);
  Game().GameOver();  // the finish button after the game over
  EXPECT_EQ(seen.raised, 1);
  EXPECT_EQ(seen.value, 1);
  EXPECT_EQ(seen.games, games + 1);  // counted before the reward count
  EXPECT_TRUE(seen.ended);
  EXPECT_TRUE(seen.isGame);          // still running when it is raised
  EXPECT_EQ(seen.cleared, -1);       // the task runner hears of it last
  EXPECT_FALSE(MergeGameMain3D::isGame);
  EXPECT_EQ(TaskSystem::Instance()->FoodBoxClearCount, 2);
  EXPECT_EQ(company->MergeGameCount(), games + 1);
  ASSERT_TRUE(Game().settlement);
  EXPECT_EQ(Game().settlement->winCount, 2);
}

TEST_F(MergePlay, AGameWithNoPointRaisesZeroAndNoNewBoxComesAfterTheEnd) {
  Enter();
  int value = -1;
  Game().RewardCount.Subscribe([&](int v) { value = v; });
  world.Run(0.1f);
  Game().GameOver();
  EXPECT_EQ(value, 0);
  engine::Node* pending = Game().nextItem.Get();
  world.Run(1.0f);
  EXPECT_EQ(Game().nextItem.Get(), pending);
}

TEST_F(MergePlay, TheEndLineWaitsForTheLandedBoxAndNotForOneMergedAway) {
  MergeGameItemGroup3D::capOverride = 4;
  Enter();
  world.Run(0.1f);
  PressAndRelease(kTray);
  ASSERT_TRUE(Game().rearItem);
  EXPECT_FALSE(Game().EndLineOn());
  ASSERT_TRUE(world.RunUntil([&] { return Game().rearItem->GetComponent<MergeGameItem3D>()->onPlane; }, 3));
  // The landed box is gone before its half second: nothing switches the line back on.
  engine::DestroyImmediate(Game().rearItem.Get());
  world.Run(1.0f);
  EXPECT_FALSE(Game().EndLineOn());
  // The next game starts with the line on.
  Game().GameOver();
  Game().SetEnabled(false);
  Game().SetEnabled(true);
  EXPECT_TRUE(Game().EndLineOn());
  EXPECT_EQ(Pieces(), 0);
  EXPECT_EQ(Game().WinGameCount(), 0);
}

TEST_F(MergePlay, SetParamKeepsItsCountUntilTheNextEntryAndPlacesTheWallsAgain) {
  Enter();
  Game().wall_left->SetPosition(Game().wall_left->Position() + engine::Vector3{3, 0, 0});
  Game().SetParam(nullptr, 7, false);
  world.Run(0.1f);
  EXPECT_EQ(Game().WinGameCount(), 7);
  EXPECT_LT(Game().wall_left->Position().x, Game().GetNode()->Position().x);
  // A wider screen moves the side walls apart on the next frame.
  const float width = Game().wall_right->Position().x - Game().wall_left->Position().x;
  engine::Screen::SetSize(1440, 1920);
  world.Run(0.05f);
  EXPECT_GT(Game().wall_right->Position().x - Game().wall_left->Position().x, width);
  engine::Screen::SetSize(1080, 1920);
  world.Run(0.05f);
}

TEST_F(MergePlay, TheGuideActionSetsTheGamesOrderCount) {
  NG_3DGameSetParams action;
  action.OrderCount = 5;
  action.OnStart();
  EXPECT_EQ(action.OnUpdate(), TaskStatus::Success);
  EXPECT_EQ(Game().WinGameCount(), 5);
}

TEST_F(MergePlay, AGameTornDownBeforeItsEndLeavesTheTownsTapsOn) {
  Enter();
  engine::DestroyImmediate(Game().GetNode());
  EXPECT_FALSE(MergeGameMain3D::Instance());
  EXPECT_FALSE(MergeGameMain3D::isGame) << "bubbles and building taps would stay off for good";
}
