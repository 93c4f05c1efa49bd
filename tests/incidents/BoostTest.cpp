// Timed boosts in a small town: offers swept every 20 s, accepted through their popup, the markers on
// what was there at acceptance and what reads them, the minute's drain, and the offers' routines ending
// with the service when the main screen goes.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "delivery/RiderTestWorld.h"
#include "incidents/BoostMarkers.h"
#include "incidents/BufferGroupController.h"
#include "incidents/BufferSubSystem.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "town/Reward.h"
#include "views/BUFF/UI_BUFF.h"
#include "views/BUFF/UI_BuffWindowPopup.h"

namespace {

// Hosts the boost service on a node named like the main screen, with a bare list in place of that
// screen's icon list. One resident and one rider are there from the start to receive markers, and
// the controller keeps the list in step with the service's offers.
class Boosts : public RiderWorld {
protected:
  void SetUp() override {
    RiderWorld::SetUp();
    MakeBranch("区域1", {0, 0, 0});
    home = MakeResident("住宅1", {20, 0, 0});
    rider = MakeRider("骑手A");
    Mgr().Add(rider);
    screen = Make("FUI_Main");
    service = screen->AddComponent<BufferSubSystem>();
    service->Init();
    list = std::make_shared<fgui::GList>();
    icons = std::make_unique<BufferGroupController>(list);
    Step();
  }
  void TearDown() override {
    // The icon controller goes while the service and the town it works with still exist.
    icons.reset();
    RiderWorld::TearDown();
  }

  std::vector<std::shared_ptr<BufferGroupBase>> Offers() const {
    std::vector<std::shared_ptr<BufferGroupBase>> out;
    // The copies share ownership, so a test can still inspect an offer after a sweep has dropped
    // it from the service. An entry of another type would become a null element and not be left
    // out, so the size matches the service's list.
    for (const auto& a : service->activeBufferGroups) out.push_back(std::dynamic_pointer_cast<BufferGroupBase>(a));
    return out;
  }
  // Runs past the next sweep and the scheduling draws after it.
  void NextSweep() { RunFor(service->life + 1.5f); }
  // An offer of the kind listed by hand, as a script may.
  std::shared_ptr<BufferGroupBase> Offer(BufferGroupType kind) {
    auto offer = service->Create(kind);
    // Create only builds the offer. Raising the event announces it to those who list it and show
    // its icon.
    service->EventCreate(offer);
    return offer;
  }
  static std::shared_ptr<BUFF::UI_BuffWindow> Window(const BufferGroupBase& offer) {
    // Null means that no popup is open, and the tests use it in that sense before they press a
    // button.
    return offer.PopupPanel ? offer.PopupPanel->m_BuffWindow : nullptr;
  }
  // Taps the icon and takes the boost in its popup, as a player does.
  static void Accept(const BufferGroupBase& offer) {
    offer.BufferIcon()->onClick.Call();
    // A failed ASSERT here leaves this helper only; the calling test goes on.
    ASSERT_TRUE(Window(offer));
    Window(offer)->m_BtnReceive->view->asButton()->FireClick(false);
  }
  // Looks at the icon's parent, so an icon that was taken out of the list counts as unlisted even
  // while the offer still holds it.
  bool Listed(const std::shared_ptr<fgui::GComponent>& icon) const { return icon && icon->parent() == list; }

  Resident* home = nullptr;
  DeliveryRider* rider = nullptr;
  engine::Node* screen = nullptr;
  BufferSubSystem* service = nullptr;
  std::shared_ptr<fgui::GList> list;
  std::unique_ptr<BufferGroupController> icons;
};

}  // namespace

TEST_F(Boosts, EverySweepReplacesTheOffersNobodyAcceptedAndKeepsTheAcceptedOne) {
  RunFor(19.5f);
  EXPECT_TRUE(service->activeBufferGroups.empty()) << "nothing before the first sweep";
  NextSweep();
  auto first = Offers();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NE(first[0]->GroupType(), first[1]->GroupType()) << "never one kind twice";
  EXPECT_EQ(list->numChildren(), 2);
  for (const auto& o : first) EXPECT_FLOAT_EQ(o->Fill(), 1) << "a new icon starts full";

  NextSweep();
  auto second = Offers();
  ASSERT_EQ(second.size(), 2u);
  for (const auto& o : first) {
    // The offers are compared by pointer, so a new offer of the same kind as a swept one does not
    // count as the old one.
    EXPECT_EQ(std::count(second.begin(), second.end(), o), 0) << "an idle offer is swept";
    EXPECT_TRUE(o->BufferIcon()->IsDisposed());
  }
  EXPECT_EQ(list->numChildren(), 2);

  // Accepting one of the two offers separates the cases for the next sweep: this one must stay,
  // while second[1] must go.
  auto kept = second[0];
  Accept(*kept);
  EXPECT_EQ(kept->State(), BufferState::Running);
  NextSweep();
  auto third = Offers();
  ASSERT_EQ(third.size(), 2u);
  EXPECT_EQ(std::count(third.begin(), third.end(), kept), 1) << "an accepted offer is never swept";
  EXPECT_EQ(std::count(third.begin(), third.end(), second[1]), 0);
  EXPECT_NE(third[0]->GroupType(), third[1]->GroupType());
  EXPECT_EQ(list->numChildren(), 2);

  // Its minute over, the accepted offer leaves; the one left is replaced at the next sweep.
  RunFor(60);
  // With a 20 s life, the last sweep took 21.5 s and this run 60 s, so acceptance lies 81.5 s
  // back, well past the boost's minute.
  auto after = Offers();
  EXPECT_EQ(std::count(after.begin(), after.end(), kept), 0);
  EXPECT_TRUE(kept->BufferIcon()->IsDisposed());
  EXPECT_EQ(after.size(), 1u);
}

TEST_F(Boosts, ACancelledOfferLosesItsIconAndIsReplacedAtTheNextSweepNotBefore) {
  NextSweep();
  auto offers = Offers();
  ASSERT_EQ(offers.size(), 2u);
  auto declined = offers[0];
  declined->BufferIcon()->onClick.Call();
  ASSERT_TRUE(Window(*declined));
  EXPECT_EQ(Window(*declined)->m_TextTitle->text(), declined->PopupTitle);
  EXPECT_EQ(Window(*declined)->m_text->text(), declined->PopupDescription);
  // The view is held here because cancelling closes the popup, and the test still has to ask
  // whether it was disposed.
  auto popup = declined->PopupPanel->view;
  Window(*declined)->m_BtnCancel->view->asButton()->FireClick(false);
  EXPECT_TRUE(popup->IsDisposed());
  EXPECT_FALSE(Listed(declined->BufferIcon()));
  EXPECT_EQ(list->numChildren(), 1);
  // This stops half a second short of a full life. Declining took away the icon at once, but the
  // offer itself stays in the service's list in the idle state until a sweep removes it.
  RunFor(service->life - 0.5f);
  EXPECT_EQ(service->activeBufferGroups.size(), 2u) << "still listed, idle, until the sweep";
  EXPECT_EQ(declined->State(), BufferState::Idle);
  NextSweep();
  auto now = Offers();
  EXPECT_EQ(now.size(), 2u);
  EXPECT_EQ(std::count(now.begin(), now.end(), declined), 0);
  EXPECT_EQ(list->numChildren(), 2) << "the swept icon, gone already, left the list as it was";
}

TEST_F(Boosts, EachKindMarksWhatIsThereAtAcceptanceForAMinuteAndItsReaderFeelsIt) {
  // One row for each kind: marked looks for that kind's marker on a node, target gives the node
  // that should carry it, and read measures the effect, expected to be plain without the marker
  // and boosted with it.
  struct Case {
    BufferGroupType kind;
    std::function<bool(engine::Node*)> marked;
    std::function<engine::Node*()> target;
    std::function<double()> read;  // what the boost changes, read now
    double plain, boosted;
  };
  const Case cases[] = {
      {BufferGroupType::DoubledExperience,
       [](engine::Node* n) { return n->GetComponent<DoubledExperienceBufferGroup::Buffer>() != nullptr; },
       [this] { return company->GetNode(); },
       [this] {
         // Reading adds a real order, so the total keeps growing from one reading to the next.
         // Taking the difference gives 1 without the marker and 2 with it, whatever the count was
         // before.
         const auto before = company->OrderCount();
         company->AddOrderCount(1);
         return static_cast<double>(company->OrderCount() - before);
       },
       1, 2},
      {BufferGroupType::DoubleRevenue,
       [](engine::Node* n) { return n->GetComponent<DoubleRevenueBufferGroup::Buffer>() != nullptr; },
       [this] { return home->GetNode(); }, [this] { return home->ThrowGold(Quality::Normal); }, 100, 200},
      {BufferGroupType::FullSpeedUp,
       [](engine::Node* n) { return n->GetComponent<FullSpeedUpBufferGroup::Buffer>() != nullptr; },
       [this] { return rider->GetNode(); }, [this] { return rider->Speed(); }, 22, 42},
      {BufferGroupType::DoubleTheTip,
       [](engine::Node* n) { return n->GetComponent<DoubleTheTipBufferGroup::Buffer>() != nullptr; },
       [this] { return home->GetNode(); },
       [this] {
         // Every reading leaves another coin on the resident, so the last one is the coin just
         // made: a tip of 10 becomes 10 or 20.
         home->AddTippingCoin(Money(10));
         return std::stod(home->Coins().back()->gold.ToString());
       },
       10, 20},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Reading the plain value first shows that the boost changes it, and that nothing from the
    // case before is still at work.
    EXPECT_DOUBLE_EQ(c.read(), c.plain);
    auto offer = Offer(c.kind);
    Accept(*offer);
    EXPECT_TRUE(c.marked(c.target()));
    EXPECT_DOUBLE_EQ(c.read(), c.boosted);
    // What comes after acceptance carries nothing.
    ++n;
    // Markers are handed out once, at acceptance, so a resident and a rider made afterwards must
    // stay without one although the boost is still running.
    Resident* later = MakeResident("后来住宅" + std::to_string(n), {40, 0, static_cast<float>(n) * 10});
    DeliveryRider* laterRider = MakeRider("后来骑手" + std::to_string(n));
    Mgr().Add(laterRider);
    for (engine::Node* x : {later->GetNode(), laterRider->GetNode()}) EXPECT_FALSE(c.marked(x));
    // The two runs check both sides of the minute: at 59.5 s the marker is still there, and at
    // 60.5 s it is gone and the plain value is back.
    RunFor(59.5f);
    EXPECT_TRUE(c.marked(c.target()));
    RunFor(1);
    EXPECT_FALSE(c.marked(c.target())) << "gone after a minute";
    EXPECT_DOUBLE_EQ(c.read(), c.plain);
    // Sweeps went on during the minute, so the list is emptied for the next kind to start without
    // leftover offers.
    service->activeBufferGroups.clear();
  }
}

TEST_F(Boosts, ASecondAcceptanceWhileMarkersLiveAddsASecondMarker) {
  Accept(*Offer(BufferGroupType::DoubleRevenue));
  RunFor(30);
  // Clearing the list drops the service's hold on the first offer but leaves its marker on the
  // resident, so the second acceptance at 30 s adds another beside it.
  service->activeBufferGroups.clear();
  Accept(*Offer(BufferGroupType::DoubleRevenue));
  auto count = [this] {
    int k = 0;
    for (auto* c : home->GetNode()->Components()) k += dynamic_cast<DoubleRevenueBufferGroup::Buffer*>(c) != nullptr;
    return k;
  };
  EXPECT_EQ(count(), 2);
  EXPECT_FLOAT_EQ(home->ThrowGold(Quality::Normal), 200) << "readers test presence: still doubled, not quadrupled";
  // This brings the clock to 61 s. The first marker, from 0 s, has run out, while the second, from
  // 30 s, has until 90 s.
  RunFor(31);
  EXPECT_EQ(count(), 1) << "each marker keeps its own minute";
}

TEST_F(Boosts, TheIconDrainsOverAMinuteOfRealTimeAndAGrantComesOnce) {
  auto offer = Offer(BufferGroupType::FullSpeedUp);
  EXPECT_FLOAT_EQ(offer->Fill(), 1);
  offer->BufferIcon()->onClick.Call();
  // The button is fetched before the first press, because that press closes the popup and the
  // second one needs something to land on.
  auto receive = Window(*offer)->m_BtnReceive->view;
  receive->asButton()->FireClick(false);
  receive->asButton()->FireClick(false);  // a second press on the closed popup
  // After two presses this asks for the grant directly, so the single marker shows that the offer
  // itself refuses a repeat and does not rely on the popup being closed.
  offer->Receive();
  int markers = 0;
  for (auto* c : rider->GetNode()->Components()) markers += dynamic_cast<FullSpeedUpBufferGroup::Buffer*>(c) != nullptr;
  EXPECT_EQ(markers, 1);
  offer->BufferIcon()->onClick.Call();
  EXPECT_FALSE(offer->PopupPanel) << "a running icon opens no popup";
  RunFor(30);
  // Fill falls evenly from 1 to 0 over 60 s: after 30 s it is 1 - 30/60 = 0.5, and after 59 s it
  // is 1/60, about 0.017.
  EXPECT_NEAR(offer->Fill(), 0.5f, 0.01f);
  RunFor(29);
  EXPECT_NEAR(offer->Fill(), 1 / 60.f, 0.01f);
  EXPECT_TRUE(Listed(offer->BufferIcon()));
  // The sixtieth second ends the boost, and the icon and the service's entry go together.
  RunFor(1);
  EXPECT_FALSE(Listed(offer->BufferIcon()));
  EXPECT_TRUE(service->activeBufferGroups.empty());
}

TEST_F(Boosts, ASweepClosesTheOpenPopupOfTheOfferItTakesOut) {
  auto offer = Offer(BufferGroupType::DoubleRevenue);
  offer->BufferIcon()->onClick.Call();
  auto popup = offer->PopupPanel->view;
  // The popup hangs on the UI root and not in the icon list, so removing the icon would not close
  // it; the sweep has to do that itself.
  ASSERT_EQ(popup->parent(), fgui::GRoot::inst());
  NextSweep();
  auto now = Offers();
  EXPECT_EQ(std::count(now.begin(), now.end(), offer), 0);
  EXPECT_TRUE(popup->IsDisposed()) << "nothing left to accept";
  // A swept offer must refuse the grant: no marker appears on the resident and the state stays
  // idle.
  offer->Receive();  // what a press still queued would do
  EXPECT_EQ(home->GetNode()->GetComponent<DoubleRevenueBufferGroup::Buffer>(), nullptr);
  EXPECT_EQ(offer->State(), BufferState::Idle);
}

TEST_F(Boosts, CreateKnowsTheFourKindsOnly) {
  const std::set<std::string> titles = {"经验收益翻倍", "外卖收益翻倍", "全员加速", "小费收益翻倍"};
  std::set<std::string> made;
  for (int k = 0; k < 4; ++k) {
    auto offer = service->Create(static_cast<BufferGroupType>(k));
    ASSERT_TRUE(offer);
    EXPECT_EQ(static_cast<int>(offer->GroupType()), k);
    EXPECT_EQ(offer->Icon->m_BUFF->m_iconBack->url(), offer->iconUrl());
    EXPECT_EQ(offer->Icon->m_BUFF->m_iconFront->url(), offer->iconUrl());
    made.insert(offer->PopupTitle);
  }
  // Comparing sets catches a wrong title as well as two kinds sharing one, since a repeat would
  // leave fewer than four entries.
  EXPECT_EQ(made, titles);
  // The values just past either end of the range, 4 and -1, give null, so a caller has to check
  // the result.
  EXPECT_EQ(service->Create(static_cast<BufferGroupType>(4)), nullptr);
  EXPECT_EQ(service->Create(static_cast<BufferGroupType>(-1)), nullptr);
}

// A town switch destroys the main screen's object: the drain, the fly-in and the scheduling draws
// still waiting end with it, and the open popup closes.
TEST_F(Boosts, NothingOfTheBoostsRunsOnAfterTheMainScreenIsGone) {
  // The town has waiting routines of its own, so later counts are taken against this number.
  const std::size_t townTasks = engine.TaskCount();
  auto running = Offer(BufferGroupType::DoubleTheTip);
  Accept(*running);
  auto open = Offer(BufferGroupType::DoubledExperience);
  open->BufferIcon()->onClick.Call();
  auto popup = open->PopupPanel->view;
  service->Scheduler(service);
  EXPECT_EQ(engine.TaskCount(), townTasks + 3) << "the drain, the fly-in and a draw, all waiting";
  // Weak pointers do not keep the offers alive. Once the test lets go of its own pointers, the
  // icons and the list, an expired one shows that no routine or popup still owns the offer.
  std::weak_ptr<BufferGroupBase> weakRunning = running, weakOpen = open;
  running.reset();
  open.reset();
  icons.reset();
  list->Dispose();
  engine.Destroy(screen);
  Step();
  EXPECT_EQ(BufferSubSystem::Instance(), nullptr);
  EXPECT_TRUE(popup->IsDisposed());
  EXPECT_TRUE(weakRunning.expired());
  EXPECT_TRUE(weakOpen.expired());
  RunFor(2);  // past the draw's and the fly-in's waits: they were dropped, not resumed
  // At most, and not equal, because routines of the town itself may finish in the meantime.
  EXPECT_LE(engine.TaskCount(), townTasks);
  RunFor(70);  // under the sanitizer, a routine touching the service or a view would show here
}

#endif
