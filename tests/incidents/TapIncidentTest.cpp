// The food thief and the rival car: five taps clear them and pay once, a pan is no tap, the time
// limit charges once (never below 0 gold) with a popup outside a merge game, and a walker cleared
// just before its limit is not charged afterwards.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "incidents/HudBloodBar.h"
#include "incidents/IncidentPenaltyPopup.h"
#include "incidents/PeerCompetition.h"
#include "incidents/PeerCompetitionManage.h"
#include "incidents/StealFood.h"
#include "incidents/StealFoodManage.h"
#include "IncidentWorld.h"
#include "views/TownEvent/UI_Penalty.h"

namespace {

// Drives the walkers through the IncidentWorld helpers: Run passes time, Frame lets one update
// happen, and Find looks a walker up in the live list.
class TapIncident : public IncidentWorld {
protected:
  // Four branches; the first tap cycle has raised the thief.
  StealFood* Thief() {
    AddBranches(4);
    Frame();
    Run(60.5f);
    StealFood* t = Find<StealFood>();
    // A non-fatal check, because gtest's ASSERT macros need a function that returns void. Each
    // test therefore repeats the null check with ASSERT_NE before it uses the pointer.
    EXPECT_NE(t, nullptr);
    return t;
  }
  // A press and release on the walker's body with the camera moved `travel` units between them.
  static void Press(EventTriggerBase* t, engine::Node* cam, float travel) {
    t->OnMouseDown();
    // The camera moves while the walker stays put, so a tap is told from a pan by camera travel
    // between press and release.
    cam->SetPosition(cam->Position() + engine::Vector3{travel, 0, 0});
    t->OnMouseUp();
  }
  // Null until the thief's manager has opened a popup. The rival car's manager holds its own, so
  // this one says nothing about the car.
  static IncidentPenaltyPopup* Popup() { return StealFoodManage::Instance()->popup.get(); }
};

}  // namespace

TEST_F(TapIncident, FiveTapsClearTheThiefAndPayOnce) {
  StealFood* thief = Thief();
  ASSERT_NE(thief, nullptr);
  // The Ref turns false once the node is destroyed, so it can still be tested after the walker has
  // gone, when the raw thief pointer must not be used.
  engine::Ref<engine::Node> body = thief->GetNode();
  EXPECT_EQ(body->Name(), "Thief");
  EXPECT_EQ(body->Parent(), nullptr) << "detached from its restaurant";
  ASSERT_TRUE(thief->DeadTimeStamp.has_value());
  const long before = Gold();
  for (int k = 0; k < 4; ++k) thief->OnClick();
  // Each tap takes one of five lives: after four, 1 / 5 = 0.2 of the bar is left and nothing has
  // been paid yet.
  EXPECT_FLOAT_EQ(thief->_hudBloodBar->Fill(), 0.2f);
  EXPECT_FALSE(body->GetChild(1)->ActiveSelf()) << "the second child goes at the first tap";
  EXPECT_EQ(Gold(), before);
  thief->OnClick();
  EXPECT_EQ(Gold(), before + 1200);
  EXPECT_TRUE(thief->isdead);
  // The cleared walker is hidden by shrinking its first child to zero. The node itself lives on
  // until its delayed removal.
  EXPECT_EQ(body->GetChild(0)->LocalScale(), engine::Vector3::Zero());
  thief->OnClick();  // a sixth tap before it goes
  EXPECT_EQ(Gold(), before + 1200);
  Run(1);
  EXPECT_TRUE(Live().empty()) << "off the list once over";
  EXPECT_TRUE(body);
  // Three seconds in all since the fifth tap, past the 2.5 s after which the node is removed. One
  // second in, it was off the list but still there.
  Run(2);
  EXPECT_FALSE(body) << "gone 2.5 s after it was cleared";
  EXPECT_FALSE(ClickEventSystem::Instance()->isActive) << "its removal resumes the scheduler";
  EXPECT_EQ(Gold(), before + 1200);
}

TEST_F(TapIncident, APanIsNoTap) {
  StealFood* thief = Thief();
  ASSERT_NE(thief, nullptr);
  // The limit is exclusive: a travel of 5.0 costs no life, while 4.9 counts as a tap and takes the
  // lives from 5 to 4.
  Press(thief, camera, 5.0f);
  EXPECT_EQ(thief->lifeValue, 5);
  Press(thief, camera, 4.9f);
  EXPECT_EQ(thief->lifeValue, 4);
}

TEST_F(TapIncident, DuringAMergeGameTapsAreIgnoredAndTheBarHidden) {
  StealFood* thief = Thief();
  ASSERT_NE(thief, nullptr);
  MergeGameMain3D::isGame = true;
  // The bar follows the flag in the frame update, so a frame must pass after each change before
  // its visibility is read.
  Frame();
  EXPECT_FALSE(thief->HudGo->ActiveSelf());
  // With no camera travel this would be a tap, so only the running game can be what rejects it.
  Press(thief, camera, 0);
  EXPECT_EQ(thief->lifeValue, 5);
  MergeGameMain3D::isGame = false;
  Frame();
  EXPECT_TRUE(thief->HudGo->ActiveSelf());
  Press(thief, camera, 0);
  EXPECT_EQ(thief->lifeValue, 4);
}

TEST_F(TapIncident, FailureChargesOnceOpensThePopupAndWaitsForIt) {
  StealFood* thief = Thief();
  ASSERT_NE(thief, nullptr);
  engine::Ref<engine::Node> body = thief->GetNode();
  const long before = Gold();
  // Long enough to pass the time limit, whereas 299 s still leaves time to clear the thief, as a
  // later test relies on.
  Run(300);
  EXPECT_EQ(Gold(), before - 600);
  EXPECT_EQ(body->LocalScale(), engine::Vector3::Zero());
  ASSERT_NE(Popup(), nullptr);
  auto& penalty = *Popup()->view->m_Penalty;
  EXPECT_EQ(penalty.m_money->text(), "-600.0");
  EXPECT_EQ(penalty.m_TextTitle->text(), "外卖被偷走了！");
  EXPECT_EQ(Find<StealFood>(), nullptr) << "out of the live list (the advert scheduler may have raised its own)";
  // Far longer than the few seconds a removal takes, so it is the open popup that keeps the node
  // and holds the scheduler.
  Run(100);
  EXPECT_TRUE(body) << "stays (hidden) while the popup is open";
  EXPECT_TRUE(ClickEventSystem::Instance()->isActive) << "no further tap incident meanwhile";
  Popup()->Close();
  Popup()->Close();  // a second press during the closing delay
  Run(0.5f);
  EXPECT_FALSE(StealFoodManage::Instance()->ExistPop);
  // The removal delay counts from the closing of the popup, not from the charge: the node outlived
  // 100 s above and goes within 3 s here.
  Run(2.5f);
  EXPECT_FALSE(body);
  EXPECT_FALSE(ClickEventSystem::Instance()->isActive);
  EXPECT_EQ(Gold(), before - 600);
}

TEST_F(TapIncident, FailureDuringAMergeGameChargesWithoutAPopup) {
  StealFood* thief = Thief();
  ASSERT_NE(thief, nullptr);
  engine::Ref<engine::Node> body = thief->GetNode();
  const long before = Gold();
  MergeGameMain3D::isGame = true;
  Run(300);
  EXPECT_EQ(Gold(), before - 600);
  EXPECT_EQ(Popup(), nullptr);
  // With no popup to wait for, the hidden node goes after the usual short delay.
  Run(3);
  EXPECT_FALSE(body);
}

TEST_F(TapIncident, ClearedJustBeforeItsLimitIsNotChargedAfterwards) {
  StealFood* thief = Thief();
  ASSERT_NE(thief, nullptr);
  Run(299);
  const long before = Gold();
  for (int k = 0; k < 5; ++k) thief->OnClick();
  // Crosses the moment at which the limit would have run out. A charge still pending would leave
  // 1200 - 600 = 600 instead of the full reward.
  Run(3);
  EXPECT_EQ(Gold(), before + 1200);
  EXPECT_EQ(Popup(), nullptr);
}

// The time limit runs on game time, its deadline on the device clock: a stopped game does not fail.
TEST_F(TapIncident, AStoppedGameDoesNotFail) {
  StealFood* thief = Thief();
  ASSERT_NE(thief, nullptr);
  const long before = Gold();
  engine::Time::SetTimeScale(0);
  // Longer than the 300 s that fail a thief in a running game, so a limit counted on the device
  // clock would show up here.
  Run(400);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(Gold(), before);
  EXPECT_EQ(Find<StealFood>(), thief);
}

TEST_F(TapIncident, APenaltyNeverTakesGoldBelowZero) {
  StealFood* thief = Thief();
  ASSERT_NE(thief, nullptr);
  // 100 - 600 would be -500, and the balance must stop at 0.
  TownWallet::SetGold(Money(100));
  Run(300);
  EXPECT_EQ(Gold(), 0);
}

TEST_F(TapIncident, TheRivalCarFollowsTheThiefAndShowsThePackagesOwnTitle) {
  StealFood* thief = Thief();
  ASSERT_NE(thief, nullptr);
  for (int k = 0; k < 5; ++k) thief->OnClick();
  // Clearing the thief frees the scheduler, and its next cycle raises the car instead of a second
  // thief.
  Run(60);
  PeerCompetition* car = Find<PeerCompetition>();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->GetNode()->Parent()->Name(), "zuobiaodian") << "stays under its branch's arrival point";
  // Read from a freshly made view, so the car's popup is compared with the title the package
  // ships. The thief's popup replaces that title with its own.
  const std::string packageTitle = TownEvent::UI_Penalty::CreateInstance()->m_TextTitle->text();
  const long before = Gold();
  Run(300);
  EXPECT_EQ(Gold(), before - 600);
  IncidentPenaltyPopup* popup = PeerCompetitionManage::Instance()->popup.get();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->view->m_Penalty->m_money->text(), "-600.0");
  EXPECT_EQ(popup->view->m_Penalty->m_TextTitle->text(), packageTitle);
}

TEST_F(TapIncident, TheThiefWalksTheBuiltBranchesInOrder) {
  StealFood* thief = Thief();
  ASSERT_NE(thief, nullptr);
  auto* nav = thief->_nav.Get();
  ASSERT_NE(nav, nullptr);
  int expected = (StealFoodManage::Instance()->idx + 1) % 4;  // the branch after its spawn branch first
  // Five legs over four branches, to see the index wrap: a thief spawned at branch 2 heads for 3,
  // 0, 1, 2 and 3 again.
  for (int leg = 0; leg < 5; ++leg) {
    ASSERT_EQ(thief->restIdx, expected) << leg;
    const engine::Vector3 target = branches[static_cast<std::size_t>(expected)]->ArrivePosWorld();
    EXPECT_LT(engine::Vector3::Distance(nav->Destination(), target), 0.01f) << leg;
    // Placed near the target instead of walking there. At 1.5 units it counts as arrived, and the
    // next frame must pick the following branch.
    thief->GetNode()->SetPosition(target + engine::Vector3{1.5f, 0, 0});  // within 2 units
    Frame();
    expected = (expected + 1) % 4;
  }
}

#endif
