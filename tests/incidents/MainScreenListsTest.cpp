// The main screen's two lists over the town: the boost icons and the live incidents.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include <memory>

#include "data/DateTime.h"
#include "foundation/SceneHelper.h"
#include "incidents/BufferGroupController.h"
#include "incidents/BufferSubSystem.h"
#include "incidents/CityEventTriggerController.h"
#include "incidents/CityTriggerSystem.h"
#include "incidents/EventTriggerBase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "views/TownEvent/UI_BtnEvent.h"

namespace {

// The smallest offer the service accepts: it has a kind, a state and an icon but no effect, so the
// tests see only how the list follows the service.
class Offer : public IBufferGroupAble {
 public:
  explicit Offer(BufferGroupType t) : type_(t) {}
  BufferGroupType GroupType() const override { return type_; }
  void SetGroupType(BufferGroupType t) override { type_ = t; }
  std::shared_ptr<fgui::GComponent> BufferIcon() const override { return icon_; }
  void GetBufferEffect() override {}
  BufferState State() const override { return state_; }
  void SetState(BufferState s) override { state_ = s; }
  void Dispose() override { icon_->Dispose(); }

 private:
  BufferGroupType type_;
  BufferState state_ = BufferState::Idle;
  // Made once with the offer, so BufferIcon returns the same object each time; the list test
  // compares by that identity.
  std::shared_ptr<fgui::GComponent> icon_ = std::make_shared<fgui::GComponent>();
};

// The controller is made before the offers because it follows the service's create and remove
// notices. After that the test touches only the service and reads the list.
TEST(BoostList, IconsFollowTheServicesOffers) {
  engine::Engine engine;
  auto* service = engine::Node::Create("FUI_Main")->AddComponent<BufferSubSystem>();
  service->Init();
  EXPECT_EQ(service->ScheduleInterval, 20);
  EXPECT_EQ(service->life, 20.f);
  auto list = std::make_shared<fgui::GList>();
  BufferGroupController icons(list);
  auto a = std::make_shared<Offer>(BufferGroupType::DoubleRevenue), b = std::make_shared<Offer>(BufferGroupType::FullSpeedUp);
  service->EventCreate(a);
  service->EventCreate(b);
  ASSERT_EQ(list->numChildren(), 2);
  // The list holds the offer's own icon, not a copy.
  EXPECT_EQ(list->GetChildAt(0), a->BufferIcon());
  EXPECT_EQ(service->Item(BufferGroupType::FullSpeedUp), b);
  // A kind with no offer gives null rather than some other offer.
  EXPECT_EQ(service->Item(BufferGroupType::DoubleTheTip), nullptr);
  service->EventRemove(a);
  EXPECT_EQ(list->numChildren(), 1);
  EXPECT_EQ(service->activeBufferGroups.size(), 1u);
  service->EventRemove(a);  // an icon already gone leaves the list as it is
  EXPECT_EQ(list->numChildren(), 1);
}

// Here the controller ends before the list and the service do.
TEST(BoostList, ListOutlivedByTheServiceIsLeftAlone) {
  engine::Engine engine;
  auto* service = engine::Node::Create("FUI_Main")->AddComponent<BufferSubSystem>();
  service->Init();
  auto list = std::make_shared<fgui::GList>();
  { BufferGroupController icons(list); }
  // With the controller gone, this notice must reach nobody: a subscription left behind would call
  // into a destroyed object or still add an icon.
  service->EventCreate(std::make_shared<Offer>(BufferGroupType::DoubledExperience));
  EXPECT_EQ(list->numChildren(), 0);
}

// An incident that only holds its kind and time.
class Listed : public EventTriggerBase {
 public:
  void Success() override {}
  void EventTimeOut() override {}
  void Failed() override {}
};

// Drives the incident list by raising the host's events by hand; no test here steps the engine, so
// nothing but the test changes the list.
class IncidentList : public ::testing::Test {
 protected:
  // The UI package is loaded before the list names its default item from it. The two items are
  // placed before the controller is made, so the tests can see it empty the list.
  void SetUp() override {
    fgui::UIPackage::ResetReaders();
    ASSERT_TRUE(fgui::UIPackage::AddPackage(std::string(MORVENFOLD_SOURCE_DIR) + "/Assets/Package/Vestrane/TownEvent"));
    SceneHelper::Instance()->_SceneObject = engine::Node::Create("SceneObject");
    // A clock standing at 12:00:00 makes the times left exact, however slowly the test runs.
    DateTime::SetClock([] { return DateTime::FromParts(2024, 5, 1, 12, 0, 0); });
    list = std::make_shared<fgui::GList>();
    list->SetDefaultItem(TownEvent::UI_BtnEvent::URL);
    list->SetNumItems(2);  // what the editor left in it
    controller = std::make_unique<CityEventTriggerController>(list);
    host = CityTriggerSystem::Instance();
  }
  // The controller goes first, while the host and the scene it works with still exist. The fixed
  // clock and the scene helper are process-wide and would otherwise carry over into later tests.
  void TearDown() override {
    controller.reset();
    DateTime::SetClock(nullptr);
    SceneHelper::Instance()->ResetForTests();
    fgui::UIPackage::RemoveAllPackages();
  }
  // Kind and deadline are set before the notice is raised, because the entry is filled from them.
  // 300 gives a deadline of 12:05:00, -30 one of 11:59:30, and nullopt leaves it unset.
  EventTriggerBase* Start(E_TriggerType type, std::optional<int> secondsLeft) {
    auto* t = engine::Node::Create("incident")->AddComponent<Listed>();
    t->Type = type;
    if (secondsLeft) t->DeadTimeStamp = DateTime::Now() + TimeSpan::FromSeconds(*secondsLeft);
    host->OnEventCreate.Raise(host, t);
    return t;
  }
  // Looks the entry up by its current place, so call it again after a removal: the entries behind
  // move up.
  TownEvent::UI_BtnEvent Entry(int i) { return TownEvent::UI_BtnEvent(list->GetChildAt(i)->asCom()); }

  // Declared first and so destroyed last, after the list and controller.
  engine::Engine engine;
  std::shared_ptr<fgui::GList> list;
  std::unique_ptr<CityEventTriggerController> controller;
  CityTriggerSystem* host = nullptr;
};

}  // namespace

TEST_F(IncidentList, OneEntryPerLiveIncidentWithItsIconAndTimeLeft) {
  EXPECT_EQ(list->numItems(), 0) << "emptied when made";
  struct Case {
    E_TriggerType type;
    std::optional<int> left;
    const char* icon;
    const char* time;
  };
  // One row each for a deadline ahead, no deadline and a deadline past.
  const Case cases[] = {
      {E_TriggerType::StealFood, 300, "ui://TownEvent/thief", "05:00"},
      {E_TriggerType::Tornado, std::nullopt, "ui://TownEvent/Tornado", ""},
      {E_TriggerType::Fire, -30, "ui://TownEvent/CatchFire", "00:30"},  // overdue reads without its sign
  };
  // Started in table order, so entry i belongs to row i below.
  for (const Case& c : cases) Start(c.type, c.left);
  ASSERT_EQ(list->numItems(), 3);
  for (int i = 0; i < 3; ++i) {
    auto entry = Entry(i);
    EXPECT_EQ(entry.m_icon->url(), cases[i].icon) << i;
    EXPECT_EQ(entry.m_time->text(), cases[i].time) << i;
  }
}

TEST_F(IncidentList, EndedIncidentLeavesAndTicksCountDown) {
  auto* thief = Start(E_TriggerType::StealFood, 300);
  auto* car = Start(E_TriggerType::PeerCompetition, 120);
  // Ten seconds pass on the clock, and the tick raised next makes the entries read it: 300 - 10 =
  // 290 s is 04:50, and 120 - 10 = 110 s is 01:50.
  DateTime::SetClock([] { return DateTime::FromParts(2024, 5, 1, 12, 0, 10); });
  host->OnTick.Raise(host, 1);
  EXPECT_EQ(Entry(0).m_time->text(), "04:50");
  host->OnEventDispose.Raise(host, thief);
  // The second notice must find nothing to remove; taking out an entry by a stale index would drop
  // the car's.
  host->OnEventDispose.Raise(host, thief);  // told twice
  ASSERT_EQ(list->numItems(), 1);
  // The car's entry has moved from place 1 to place 0.
  EXPECT_EQ(Entry(0).m_icon->url(), "ui://TownEvent/AdvertisingCar");
  EXPECT_EQ(Entry(0).m_time->text(), "01:50");
  host->OnEventDispose.Raise(host, car);
  EXPECT_EQ(list->numItems(), 0);
}

// The entry keeps a weak handle: once its incident is gone (the list not yet refreshed), a tap on it
// does nothing.
TEST_F(IncidentList, ATapOnAnEntryWhoseIncidentIsGoneDoesNothing) {
  auto* thief = Start(E_TriggerType::StealFood, 300);
  ASSERT_EQ(list->numItems(), 1);
  // Taken before the incident is destroyed, so the tap below lands on the very entry that was made
  // for it.
  auto entry = list->GetChildAt(0);
  engine::DestroyImmediate(thief->GetNode());
  // Started after the destruction, so the tap's own line is the only one expected.
  engine::LogCapture capture;
  entry->asCom()->onClick.Call();
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].text, "Incident list: that incident is over, nothing to show");
}

#endif
