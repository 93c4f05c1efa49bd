// The branch fire and the road flood: swipes through the swipe markers, the reward once, the time
// limit's penalty and popup, and what a flood leaves on its road.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "incidents/Fire.h"
#include "incidents/FireManage.h"
#include "incidents/IncidentPenaltyPopup.h"
#include "incidents/SlideMode.h"
#include "incidents/Storm.h"
#include "incidents/StormManage.h"
#include "IncidentWorld.h"
#include "platform/components/Collider.h"

namespace {

// Adds swiping to the incident world. Burning has two forms: without an argument it raises a fire,
// with a fire it counts the flames still lit.
class SwipeIncident : public IncidentWorld {
protected:
  // Five branches with the tap scheduler held paused, so that only swipe incidents come.
  void FiveBranches() {
    AddBranches(5);
    // The host counts its branches and starts the loops in this frame; only then is there a tap
    // loop to pause.
    Frame();
    ClickEventSystem::Instance()->EventActived(false);
  }
  // The first swipe cycle has raised a fire.
  Fire* Burning() {
    FiveBranches();
    // The swipe wait is 100 s, so the fire is about half a second old when this returns. The time
    // limit tests count on that.
    Run(100.5f);
    Fire* f = Find<Fire>();
    // Not fatal, as the method returns a value; callers assert on the pointer themselves.
    EXPECT_NE(f, nullptr);
    return f;
  }
  // One full pass over a marker. The swipe counts when the finger leaves, so both calls are
  // needed.
  static void Swipe(SlideMode* m) {
    m->SlideIn();
    m->SlideOut();
  }
  static int Burning(Fire* f) {
    int n = 0;
    // ActiveSelf adds 1 for each lit flame.
    for (int k = 0; k < Fire::kFlames; ++k) n += f->GetNode()->GetChild(static_cast<std::size_t>(k))->ActiveSelf();
    return n;
  }
  void FailFire(bool merge);
  // Reads how far the road has drained: 0 is fully flooded, 1 is dry. A missing road, material or
  // value gives -1, which matches no real level.
  static float Water(Road* r) { return r && r->mat ? r->mat->GetFloat("_disapper").value_or(-1.f) : -1.f; }
};

}  // namespace

TEST_F(SwipeIncident, FourSwipesPutOutTheFireAndPayOnce) {
  Fire* fire = Burning();
  ASSERT_NE(fire, nullptr);
  // A checked handle, since the set is destroyed during the test and the handle then reads as
  // false.
  engine::Ref<engine::Node> set = fire->GetNode();
  SlideMode* mark = set->Parent()->GetComponent<SlideMode>();
  ASSERT_NE(mark, nullptr) << "the marker sits on the branch";
  const long before = Gold();
  fire->OnClick();  // a tap does nothing
  EXPECT_EQ(Burning(fire), 5);
  Swipe(mark);
  // Five flames go in four swipes; the first puts out two, starting from the last child.
  EXPECT_EQ(Burning(fire), 3);
  EXPECT_FALSE(set->GetChild(4)->ActiveSelf());
  EXPECT_FALSE(set->GetChild(3)->ActiveSelf());
  Swipe(mark);
  Swipe(mark);
  // Three swipes are not enough; only the fourth pays.
  EXPECT_EQ(Gold(), before);
  Swipe(mark);
  EXPECT_EQ(Burning(fire), 0);
  EXPECT_EQ(Gold(), before + 1800);
  // The marker is still there for a moment after the fire is out, and a fifth swipe must not pay
  // again.
  Swipe(mark);
  EXPECT_EQ(Gold(), before + 1800);
  Run(3);
  EXPECT_FALSE(set);
  EXPECT_TRUE(Live().empty());
  Frame();
  EXPECT_EQ(branches[0]->GetNode()->GetComponent<SlideMode>(), nullptr);
  // All branches are checked, so the test does not depend on which one caught fire.
  for (Rest* b : branches) EXPECT_EQ(b->GetNode()->GetComponent<SlideMode>(), nullptr) << "marker taken off";
  // isActive is true while a scheduler waits for its own incident, so false means that the next
  // one may come.
  EXPECT_FALSE(SlideEventSystem::Instance()->isActive);
}

// Outside a merge game the popup opens and the fire stays until it is closed; during one, no popup
// and the fire goes 2.5 s later. Either way the penalty is charged once.
void SwipeIncident::FailFire(bool merge) {
  Fire* fire = Burning();
  ASSERT_NE(fire, nullptr);
  engine::Ref<engine::Node> set = fire->GetNode();
  // Set before the time limit is reached, as that is when the choice between popup and no popup is
  // made.
  MergeGameMain3D::isGame = merge;
  const long before = Gold();
  // The fire is already about 0.5 s old, so its 300 s limit falls just before the end of this run.
  Run(300);
  EXPECT_EQ(Gold(), before - 900);
  IncidentPenaltyPopup* popup = FireManage::Instance()->popup.get();
  EXPECT_EQ(popup != nullptr, !merge);
  if (popup) {
    EXPECT_EQ(popup->view->m_Penalty->m_money->text(), "900.0") << "no minus sign";
    EXPECT_EQ(popup->view->m_Penalty->m_TextTitle->text(), "网点楼被烧了！");
    // Well past the 2.5 s of the other case, to show that only closing the popup ends the fire.
    Run(10);
    EXPECT_TRUE(set);
    EXPECT_TRUE(SlideEventSystem::Instance()->isActive) << "no further fire while the popup is open";
    popup->Close();
  }
  Run(3);
  EXPECT_FALSE(set);
  EXPECT_FALSE(SlideEventSystem::Instance()->isActive);
  // Neither closing the popup nor removing the fire charges a second time.
  EXPECT_EQ(Gold(), before - 900);
}

TEST_F(SwipeIncident, FireFailureWaitsForItsPopup) { FailFire(false); }
TEST_F(SwipeIncident, FireFailureDuringAMergeGameHasNoPopup) { FailFire(true); }

TEST_F(SwipeIncident, AFirePutOutJustBeforeItsLimitIsNotChargedAfterwards) {
  Fire* fire = Burning();
  ASSERT_NE(fire, nullptr);
  SlideMode* mark = fire->GetNode()->Parent()->GetComponent<SlideMode>();
  // Brings the fire to about 299.5 s; the 3 s run after the swipes then crosses the 300 s limit
  // while the put-out fire is being cleared away.
  Run(299);
  const long before = Gold();
  for (int k = 0; k < 4; ++k) Swipe(mark);
  Run(3);
  EXPECT_EQ(Gold(), before + 1800);
  EXPECT_EQ(FireManage::Instance()->popup, nullptr);
}

TEST_F(SwipeIncident, AFloodDrainsAFifthPerSwipe) {
  FiveBranches();
  // Asks the scheduler for a flood directly instead of waiting through its cycles; the cast gives
  // null if none was made.
  Storm* flood = dynamic_cast<Storm*>(SlideEventSystem::Instance()->Scheduler(E_TriggerType::Storm));
  ASSERT_NE(flood, nullptr);
  // The scheduler did not raise this flood in its own cycle, so the test pauses it by hand to keep
  // further swipe incidents away.
  SlideEventSystem::Instance()->EventActived(false);
  Frame();
  Road* road = flood->road.Get();
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(flood->GetNode()->Name(), "积水");
  EXPECT_FLOAT_EQ(Water(road), 0.f);
  engine::Node* pieces = road->GetNode();
  // Covers all five children, the flood's own object included.
  for (engine::Node* piece : pieces->Children()) {
    EXPECT_NE(piece->GetComponent<SlideMode>(), nullptr) << piece->Name();
    EXPECT_NE(piece->GetComponent<engine::BoxCollider>(), nullptr) << piece->Name();
  }
  const long before = Gold();
  flood->OnClick();  // its bubble does nothing
  // Moving straight from one piece onto the next counts nothing; leaving the road counts one.
  pieces->GetChild(1)->GetComponent<SlideMode>()->SlideIn();
  pieces->GetChild(1)->GetComponent<SlideMode>()->SlideOut();
  EXPECT_NEAR(Water(road), 0.2f, 1e-5f);
  // Another piece than the first swipe used: the count belongs to the road, so 0.2 + 3 * 0.2 =
  // 0.8. Sums of 0.2 are not exact in floats, hence the tolerance.
  for (int k = 0; k < 3; ++k) Swipe(pieces->GetChild(2)->GetComponent<SlideMode>());
  EXPECT_NEAR(Water(road), 0.8f, 1e-5f);
  EXPECT_EQ(Gold(), before);
  Swipe(pieces->GetChild(3)->GetComponent<SlideMode>());
  EXPECT_NEAR(Water(road), 1.f, 1e-5f);
  EXPECT_EQ(Gold(), before + 1800);
  EXPECT_TRUE(Live().empty());
  // The pieces keep their markers until the flood's object goes, so a sixth swipe is possible and
  // must not pay.
  Swipe(pieces->GetChild(3)->GetComponent<SlideMode>());
  EXPECT_EQ(Gold(), before + 1800);
  Run(5.5f);
  // With the old child 0 gone, the first piece has moved up into its place.
  EXPECT_EQ(pieces->GetChild(0)->Name(), "路段1") << "the flood's object went 5 s later";
  for (engine::Node* piece : pieces->Children()) {
    EXPECT_EQ(piece->GetComponent<SlideMode>(), nullptr) << piece->Name();
    EXPECT_EQ(piece->GetComponent<engine::BoxCollider>(), nullptr) << piece->Name();
  }
  EXPECT_FALSE(SlideEventSystem::Instance()->isActive);
}

TEST_F(SwipeIncident, AFailedFloodLeavesItsRoadAndResumes) {
  FiveBranches();
  Storm* flood = SlideEventSystem::Instance()->_stormManage->StagnantWater();
  ASSERT_NE(flood, nullptr);
  SlideEventSystem::Instance()->EventActived(false);
  // Both nodes are kept because the failure removes the Storm component from its object; flood
  // must not be used after the long run.
  engine::Node* object = flood->GetNode();
  engine::Node* pieces = object->Parent();
  Frame();
  // One swipe first, so that the test can tell a water level left alone (0.2) from one reset or
  // drained.
  Swipe(pieces->GetChild(1)->GetComponent<SlideMode>());
  const long before = Gold();
  // Carries the flood past its time limit. Both schedulers are paused, so the single 900 below can
  // only be this flood's penalty.
  Run(300);
  EXPECT_EQ(Gold(), before - 900);
  ASSERT_NE(StormManage::Instance()->popup, nullptr);
  EXPECT_EQ(StormManage::Instance()->popup->view->m_Penalty->m_money->text(), "900.0");
  EXPECT_EQ(StormManage::Instance()->popup->view->m_Penalty->m_TextTitle->text(), "发水灾了！");
  EXPECT_EQ(object->GetComponent<Storm>(), nullptr);
  EXPECT_EQ(pieces->GetChild(0), object) << "the object stays";
  EXPECT_NEAR(Water(pieces->GetComponent<Road>()), 0.2f, 1e-5f);
  for (engine::Node* piece : pieces->Children()) EXPECT_EQ(piece->GetComponent<SlideMode>(), nullptr);
  // The popup has not been closed here: unlike a fire, a failed flood lets its scheduler go on at
  // once.
  EXPECT_FALSE(SlideEventSystem::Instance()->isActive);
  EXPECT_EQ(Find<Storm>(), nullptr) << "out of the live list (the advert scheduler may have raised its own)";
}

#endif
