// The advert incidents: the tornado and the road damage, their scheduler, their popups and their
// rewards, paid once however often the player taps and picks.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include <set>

#include "incidents/AdEventSystem.h"
#include "incidents/AdvertPopup.h"
#include "incidents/HudIncident.h"
#include "incidents/RoadDamage.h"
#include "incidents/RoadDamageManage.h"
#include "incidents/Tornado.h"
#include "incidents/TornadoManager.h"
#include "incidents/IncidentWorld.h"
#include "platform/components/Collider.h"
#include "platform/components/Spline.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

namespace {

class Advert : public IncidentWorld {
protected:
  // Landing points and `paths` tornado paths of three points each, as the town scenes hold them.
  void TornadoContent(int paths) {
    engine::Node* landings = Make("FallDownTree");
    for (int k = 0; k < 3; ++k) Make("落点", landings)->SetPosition({60.f * static_cast<float>(k), 0, 30});
    engine::Node* tree = Make("TornadoPathTree");
    for (int p = 0; p < paths; ++p) {
      engine::Node* path = Make("路径" + std::to_string(p + 1), tree);
      path->AddComponent<engine::Spline>();
      for (int k = 0; k < 3; ++k) Make("点", path)->SetPosition({30.f * static_cast<float>(k), 0, 5.f * static_cast<float>(p)});
    }
  }
  // The road-damage children every area road has in the scenes.
  void RoadHazards() {
    for (Rest* rest : branches) {
      engine::Node* road = rest->Roads.front()->GetNode();
      Make("RoadDamageUI", road)->SetLocalPosition({0, 6, 0});
      engine::Node* zone = Make("RoadDamageCollider", road);
      zone->SetTag("RoadCollider");
      auto* box = zone->AddComponent<engine::BoxCollider>();
      box->SetIsTrigger(true);
      zone->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
      zone->SetActive(false);
    }
  }
  static void Press(const std::shared_ptr<fgui::GComponent>& button) {
    ASSERT_TRUE(button);
    button->onClick.Call();
  }
  int Logged(const std::string& fragment) const {
    int n = 0;
    for (const auto& l : capture.Lines()) n += l.text.find(fragment) != std::string::npos;
    return n;
  }
  engine::LogCapture capture;
};

TEST_F(Advert, TheFirstTornadoComesEightySecondsAfterTheThirdBranch) {
  TornadoContent(1);
  AddBranches(2);
  Frame();
  Run(200);
  EXPECT_TRUE(Live().empty());
  AddBranch();
  Host()->ActiveSystem();
  Run(79.5f);
  EXPECT_TRUE(Live().empty());
  Run(1);
  EXPECT_EQ(Live(), std::vector<E_TriggerType>{E_TriggerType::Tornado});
  EXPECT_TRUE(AdEventSystem::Instance()->isActive) << "paused while its tornado wanders";
  // It has no time limit and never costs anything.
  const long gold = Gold();
  Run(400);
  EXPECT_EQ(Live(), std::vector<E_TriggerType>{E_TriggerType::Tornado});
  EXPECT_EQ(Gold(), gold);
  EXPECT_FALSE(Find<Tornado>()->DeadTimeStamp.has_value());
}

TEST_F(Advert, ACycleThatPlacesNothingKeepsTheSchedulerRunning) {
  // No tornado path: the tornado's turn makes nothing, and the road damage still comes next.
  AddBranches(3);
  RoadHazards();
  Frame();
  Run(80.5f);
  EXPECT_TRUE(Live().empty());
  EXPECT_FALSE(AdEventSystem::Instance()->isActive);
  Run(80);
  EXPECT_EQ(Live(), std::vector<E_TriggerType>{E_TriggerType::RoadDamage});
  EXPECT_TRUE(AdEventSystem::Instance()->isActive);
}

TEST_F(Advert, ABranchWithoutRoadsGetsNoRoadDamageAndTheTornadoStillComes) {
  TornadoContent(1);
  AddBranches(3);
  for (Rest* rest : branches) rest->Roads.clear();
  EXPECT_EQ(RoadDamageManage::Instance()->MakeBreakage(), nullptr);
  Frame();
  // A tornado at 80 s, cleared; the road damage's turn at 160 s places nothing; a tornado at 240 s.
  Run(80.5f);
  Tornado* first = Find<Tornado>();
  ASSERT_TRUE(first);
  first->Popup(0);
  Press(first->OpenPopup()->AdvertButton());
  Run(3);  // gone 2.5 s after the advert: the scheduler resumes with a loop of its own
  EXPECT_TRUE(Live().empty());
  EXPECT_FALSE(AdEventSystem::Instance()->isActive);
  Run(77);  // 160.5 s: the road damage's turn placed nothing and paused nothing
  EXPECT_TRUE(Live().empty());
  EXPECT_FALSE(AdEventSystem::Instance()->isActive);
  Run(3.5f);  // the resumed loop's first cycle, 80 s after the tornado went, brings a tornado
  EXPECT_EQ(Live(), std::vector<E_TriggerType>{E_TriggerType::Tornado});
}

TEST_F(Advert, TornadoBubbleWaitsForItsPopupAndTheAdvertPaysTheSwipeRewardOnce) {
  TornadoContent(1);
  AddBranches(3);
  Frame();
  Tornado* tornado = TornadoManager::Instance()->MakeTornado();
  ASSERT_TRUE(tornado);
  AdEventSystem::Instance()->EventActived(false);  // as its scheduler does when it raises one
  engine::Ref<Tornado> alive(tornado);
  Run(0.5f);
  ASSERT_EQ(Live(), std::vector<E_TriggerType>{E_TriggerType::Tornado});
  EXPECT_NE(tornado->GetNode()->Position(), engine::Vector3::Zero()) << "on its path";
  HudIncident* bubble = tornado->Bubble();
  ASSERT_TRUE(bubble);
  bubble->OnClick().Call();
  auto popup = tornado->OpenPopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->view->m_Advertisement->m_TextTitle->text(), Tornado::kTitle);
  bubble->OnClick().Call();  // ignored while the popup is open
  EXPECT_EQ(tornado->OpenPopup(), popup);
  Press(popup->CloseButton());
  Run(0.5f);
  EXPECT_FALSE(tornado->OpenPopup());
  bubble->OnClick().Call();  // the bubble answers again
  popup = tornado->OpenPopup();
  ASSERT_TRUE(popup);
  const long gold = Gold();
  Press(popup->AdvertButton());
  Press(popup->AdvertButton());  // during the closing delay
  Press(popup->CloseButton());
  Run(0.5f);
  EXPECT_EQ(Gold(), gold + 1800) << "the swipe table's reward at level 1";
  EXPECT_TRUE(Live().empty());
  tornado->Success();  // another advert for the same tornado
  EXPECT_EQ(Gold(), gold + 1800);
  EXPECT_EQ(tornado->GetNode()->LocalScale(), engine::Vector3::Zero());
  EXPECT_TRUE(engine.Find("CoinUI"));
  EXPECT_TRUE(AdEventSystem::Instance()->isActive) << "resumed only when the tornado is gone";
  Run(2.5f);
  EXPECT_FALSE(alive);
  EXPECT_FALSE(AdEventSystem::Instance()->isActive);
  EXPECT_TRUE(TornadoManager::Instance()->ActiveTornadoes.empty());
}

TEST_F(Advert, RoadDamageTwoPopupsTwoPicksPayTheTapRewardOnce) {
  AddBranches(3);
  RoadHazards();
  Frame();
  RoadDamage* damage = RoadDamageManage::Instance()->MakeBreakage();
  ASSERT_TRUE(damage);
  engine::Ref<RoadDamage> alive(damage);
  Run(0.2f);
  ASSERT_EQ(Live(), std::vector<E_TriggerType>{E_TriggerType::RoadDamage});
  Road* road = damage->road.Get();
  ASSERT_TRUE(road);
  EXPECT_TRUE(road->roadDamageKey);
  EXPECT_EQ(road->mat->GetFloat("_damage"), 1);
  engine::Node* zone = damage->_roadDamageCollider.Get();
  ASSERT_TRUE(zone);
  EXPECT_TRUE(zone->ActiveSelf());
  EXPECT_EQ(damage->HudGo->Name(), "RoadDamageUI");
  EXPECT_FALSE(road->GetNode()->Find("Hud"));
  damage->Bubble()->OnClick().Call();
  damage->OnClick();  // a tap on the road itself
  ASSERT_EQ(damage->popups.size(), 2u);
  auto first = damage->popups[0], second = damage->popups[1];
  const long gold = Gold();
  Press(first->AdvertButton());
  Run(0.5f);
  EXPECT_EQ(Gold(), gold + 1200) << "the tap table's reward at level 1";
  EXPECT_FALSE(AdEventSystem::Instance()->isActive) << "resumed at once";
  EXPECT_FALSE(road->roadDamageKey);
  EXPECT_EQ(road->mat->GetFloat("_damage"), 0);
  Press(second->AdvertButton());
  Run(0.5f);
  EXPECT_EQ(Gold(), gold + 1200) << "the second pick only closes its popup";
  EXPECT_TRUE(damage->popups.empty());
  EXPECT_EQ(Logged("解决道路破坏事件"), 1);
  EXPECT_EQ(road->GetNode()->Children().front()->LocalScale(), engine::Vector3::Zero());
  // The zone rises out from under the riders, then is switched off with the component.
  Run(1.0f);
  EXPECT_GT(zone->Position().y, 40);
  Run(1.0f);
  EXPECT_FALSE(alive);
  EXPECT_FALSE(zone->ActiveSelf());
  EXPECT_TRUE(road->GetNode()->Find("RoadDamageCollider"));
}

TEST_F(Advert, TornadoPathsAreDrawnUniformly) {
  TornadoContent(2);
  AddBranches(3);
  Frame();
  std::set<engine::Spline*> used;
  for (int k = 0; k < 40; ++k) used.insert(TornadoManager::Instance()->QueryPath());
  EXPECT_EQ(used.size(), 2u);
}

}  // namespace

#endif
