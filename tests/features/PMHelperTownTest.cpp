// The developer panel on a fresh "shipin" loaded by the game's own boot: the H key through the
// engine's input, and each row's command with good and refused field texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "delivery/DeliverymanMgr.h"
#include "features/PM.h"
#include "features/PMActionKinds.h"
#include "features/PMCamera.h"
#include "features/PMHelper.h"
#include "headquarters/Company.h"
#include "platform/components/Renderers.h"
#include "platform/core/Log.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/input/InputSystem.h"
#include "tests/features/PMTownFixture.h"
#include "town/CityManger.h"
#include "town/EasyCamera.h"
#include "town/Resident.h"
#include "town/Rest.h"
#include "town/Reward.h"
#include "town/SceneQuery.h"

namespace {

// Indexes into the panel's items, so the numbers must follow the order in which the panel adds its
// rows. Rows 5, 6 and 8 have no name here and are used by number below.
enum Row { kGold = 0, kRiders = 1, kFollow = 2, kCamera = 3, kTimeScale = 9, kMaxTown = 10, kCoins = 11, kHideCoins = 12 };

class PMHelperTown : public PMTownFixture {
protected:
  void SetUp() override {
    PMTownFixture::SetUp();
    if (HasFatalFailure()) return;
    engine::Node* slot = SceneHelper::SceneSlotObject();
    ASSERT_TRUE(slot);
    // Takes the panel the level load attached instead of adding one, so the tests work on the row
    // handlers set up by the boot.
    panel = slot->GetComponent<PMHelper>();
    ASSERT_TRUE(panel) << "the level load puts the panel on SceneObject";
  }

  // Presses a row's first (or second) button with the given field texts.
  void Press(int row, const std::string& a, const std::string& b = "", bool second = false) {
    ViewItem& item = *panel->items[static_cast<std::size_t>(row)];
    // The texts are stored in the row and then raised from there, as a drawn pass would hand them
    // over. They stay in the row afterwards, so its initial texts are lost after the first press.
    item.label = a;
    item.label2 = b;
    (second ? item.OnButtonEvent1 : item.OnButtonEvent).Raise(item.label, item.label2);
  }
  void PressSecond(int row, const std::string& a, const std::string& b) { Press(row, a, b, true); }

  // Collected anew on each call, so a loop after a hire sees the current riders and not an earlier
  // list.
  std::vector<DeliveryRider*> Riders() const {
    std::vector<DeliveryRider*> out;
    DeliverymanMgr::Instance()->ForEachDeliveryMen([&](DeliveryRider* r) { out.push_back(r); });
    return out;
  }
  void SetGold(long long g) { company->SetGold(Money(static_cast<long>(g))); }

  PMHelper* panel = nullptr;
};

}  // namespace

TEST_F(PMHelperTown, TheHKeyThroughScriptedInputShowsThenHidesThePanel) {
  engine::LogCapture log;
  // The boot has already used up engine time, so the key times are set relative to now. The first
  // press at +0.1 s falls in the 0.3 s run, the second at +0.5 s in the following 0.4 s.
  const double now = world->engine.UnscaledTime();
  engine::InputScript script = engine::InputScript::Parse(
      std::to_string(now + 0.1) + " key H\n" + std::to_string(now + 0.5) + " key H\n", "pm.txt");
  ASSERT_TRUE(script.Ok()) << script.error;
  engine::InputScriptPlayer player(world->engine, world->services->Input(), std::move(script));
  EXPECT_FALSE(panel->bShow);
  world->Run(0.3f);
  EXPECT_TRUE(panel->bShow);
  world->Run(0.4f);
  EXPECT_FALSE(panel->bShow);
  // Exactly one line per press: a key read twice would show and hide the panel at once and double
  // these counts.
  EXPECT_EQ(log.Count("[PM] 显示开发者面板"), 1u);
  EXPECT_EQ(log.Count("[PM] 隐藏开发者面板"), 1u);
}

TEST_F(PMHelperTown, TheGoldRowSetsTheGoldAndRefusesNegativeOrUnreadableAmounts) {
  SetGold(777);
  engine::LogCapture log;
  // Presses with the row's own initial text, 12345678900. The 777 set above would show in the sum
  // if the amount were added.
  Press(kGold, panel->items[kGold]->label);
  EXPECT_EQ(company->Gold(), Money::FromString("12345678900")) << "set, not added";
  EXPECT_TRUE(log.Contains("[PM] 金币改为12345678900"));

  // "1.5" and "12x" begin with valid digits, so the whole text has to be a number, not just its
  // start. The gold must stay at the amount of the good press.
  for (const char* bad : {"-5", "abc", "", "1.5", "12x"}) {
    log.Clear();
    Press(kGold, bad);
    EXPECT_EQ(company->Gold(), Money::FromString("12345678900")) << bad;
    EXPECT_TRUE(log.Contains("[PM] 改钱")) << bad << ": says why";
  }
}

TEST_F(PMHelperTown, TheRiderRowHiresUpToTheCapAndUpgradesOneQualityUpToTheLevelGiven) {
  SetGold(1000000);
  ASSERT_TRUE(Riders().empty());
  engine::LogCapture log;
  // The training room at level 0 allows two riders; the hires cost 500 and 675.
  PressSecond(kRiders, "0", "3");
  // The riders are counted after a few frames, not straight after the press.
  world->Simulate(0.2f);
  ASSERT_EQ(Riders().size(), 2u);
  for (DeliveryRider* r : Riders()) EXPECT_EQ(r->Quality(), Quality::Normal);
  EXPECT_EQ(company->Gold(), Money(1000000 - 500 - 675));
  EXPECT_TRUE(log.Contains("招聘外卖员2个"));

  // Normal riders up to level 5, each upgrade paid; no rider of another quality is touched.
  Press(kRiders, "1", "5");
  // Quality 1 matches neither rider, since both are Normal, so no level moves.
  for (DeliveryRider* r : Riders()) EXPECT_EQ(r->Level(), 1);
  const Money before = company->Gold();
  Press(kRiders, "0", "5");
  for (DeliveryRider* r : Riders()) EXPECT_EQ(r->Level(), 5) << r->Name();
  EXPECT_LT(company->Gold(), before);
  // Two riders going from level 1 to 5 take four upgrades each, 8 in all.
  EXPECT_TRUE(log.Contains("[PM] 外卖员升级8次"));
}

TEST_F(PMHelperTown, RiderRowsRefuseOutOfRangeQualitiesAndUnreadableFields) {
  SetGold(1000000);
  engine::LogCapture log;
  struct Case {
    const char* a;
    const char* b;
  };
  // The first three pairs have a bad quality, the last three a bad count. The quality range is 0
  // to 4, so 5 and -1 lie just outside it.
  for (const Case c : {Case{"5", "3"}, Case{"-1", "3"}, Case{"x", "3"}, Case{"0", "abc"}, Case{"0", ""},
                       Case{"0", "-2"}}) {
    log.Clear();
    PressSecond(kRiders, c.a, c.b);
    // Runs some frames before looking, so that a rider arriving a little after the press would
    // still be caught.
    world->Simulate(0.1f);
    EXPECT_TRUE(Riders().empty()) << c.a << "," << c.b;
    EXPECT_EQ(company->Gold(), Money(1000000)) << c.a << "," << c.b;
    EXPECT_TRUE(log.Contains("未执行")) << c.a << "," << c.b;
  }
  // One real rider at level 1, so that the refused upgrades below have somebody they could have
  // changed.
  PressSecond(kRiders, "0", "1");
  world->Simulate(0.1f);
  ASSERT_EQ(Riders().size(), 1u);
  // Two bad qualities, then two bad levels; a target level of 0 is refused like text that is no
  // number.
  for (const Case c : {Case{"5", "50"}, Case{"q", "50"}, Case{"0", "many"}, Case{"0", "0"}}) {
    log.Clear();
    // Taken inside the loop, so each case is compared with the gold just before its own press.
    const Money gold = company->Gold();
    Press(kRiders, c.a, c.b);
    EXPECT_EQ(Riders()[0]->Level(), 1) << c.a << "," << c.b;
    EXPECT_EQ(company->Gold(), gold) << c.a << "," << c.b;
    EXPECT_TRUE(log.Contains("未执行")) << c.a << "," << c.b;
  }
  // Following: quality 4 is outside the row's 0-3.
  log.Clear();
  Press(kFollow, "4", "0");
  EXPECT_TRUE(log.Contains("未执行"));
}

TEST_F(PMHelperTown, FollowingARiderThatIsNotThereStopsTheCameraFollowing) {
  SetGold(1000000);
  PressSecond(kRiders, "0", "1");
  world->Simulate(0.2f);
  ASSERT_EQ(Riders().size(), 1u);
  EasyCamera* camera = PMCamera::Town();
  ASSERT_TRUE(camera);
  // The fields are the quality and a zero-based index: "0", "0" is the first Normal rider.
  Press(kFollow, "0", "0");
  EXPECT_TRUE(camera->followTarget);
  Press(kFollow, "0", "1");
  EXPECT_FALSE(camera->followTarget) << "one Normal rider: index 1 is past the end";
  // Follows again first; the camera had already let go, so otherwise the second button would have
  // nothing to stop and the check would prove nothing.
  Press(kFollow, "0", "0");
  PressSecond(kFollow, "0", "0");
  EXPECT_FALSE(camera->followTarget) << "the second button stops following";
}

TEST_F(PMHelperTown, TheTimeScaleRowTakesAFiniteNonNegativeScaleAndRefusesTheRest) {
  engine::LogCapture log;
  Press(kTimeScale, "2");
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.0f);
  // Zero is a valid scale, so the lower bound is inclusive.
  Press(kTimeScale, "0");
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
  // Leaves a value other than the default 1, so a refusal that reset the scale would be noticed in
  // the loop.
  Press(kTimeScale, "1.5");
  // "1e40" is a finite double but too large for a float, so the check has to hold for the type
  // that is stored.
  for (const char* bad : {"-1", "nan", "inf", "-inf", "abc", "", "1e40"}) {
    log.Clear();
    Press(kTimeScale, bad);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.5f) << bad;
    EXPECT_TRUE(log.Contains("[PM] 倍率：")) << bad;
  }
  // The scale is static and would outlast this test, so it is put back to 1.
  engine::Time::SetTimeScale(1);
}

TEST_F(PMHelperTown, TheCameraRowForcesAFiniteDistanceOrPitchAndRefusesTheRest) {
  EasyCamera* camera = PMCamera::Town();
  ASSERT_TRUE(camera);
  engine::LogCapture log;
  // The first button uses only the first field, as the distance; the second uses only the second
  // field, as the pitch. That is why each press is checked against one value.
  Press(kCamera, "40", "20");
  EXPECT_FLOAT_EQ(camera->lastdistanceFromTarget, 40);
  PressSecond(kCamera, "40", "45");
  EXPECT_FLOAT_EQ(camera->lasteulerAngles.x, 45);
  for (const char* bad : {"nan", "inf", "x", ""}) {
    Press(kCamera, bad, bad);
    PressSecond(kCamera, bad, bad);
    EXPECT_FLOAT_EQ(camera->lastdistanceFromTarget, 40) << bad;
    EXPECT_FLOAT_EQ(camera->lasteulerAngles.x, 45) << bad;
  }
  // Four bad texts on two buttons make 8 refusals. The log is not cleared in between, so this also
  // shows that the two good presses were not refused.
  EXPECT_EQ(log.Count("未执行"), 8u);
}

TEST_F(PMHelperTown, HidingRidersSwitchesTheirSkinnedMeshesOffAndShowingOn) {
  SetGold(1000000);
  PressSecond(kRiders, "0", "2");
  world->Simulate(0.2f);
  ASSERT_EQ(Riders().size(), 2u);
  // Returns how many skinned meshes are enabled and how many there are, over the riders present at
  // the time of the call.
  auto meshesOn = [&] {
    int on = 0, all = 0;
    for (DeliveryRider* r : Riders())
      for (auto* mesh : r->GetNode()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        ++all;
        on += mesh->Enabled();
      }
    return std::make_pair(on, all);
  };
  // Without a mesh the checks below would compare 0 with 0 and pass for nothing.
  ASSERT_GT(meshesOn().second, 0);
  Press(8, "");
  EXPECT_EQ(meshesOn().first, 0);
  PressSecond(8, "", "");
  EXPECT_EQ(meshesOn().first, meshesOn().second);
}

TEST_F(PMHelperTown, TownMaxedBuildsSignsAndUpgradesWhatItsCallsReachAndNothingTwice) {
  SetGold(1000000000000LL);
  CityManger* city = CityManger::Instance();
  engine::LogCapture log;
  Press(kMaxTown, "");
  int built = 0, all = 0;
  city->UnlockNum(built, all);
  EXPECT_EQ(built, all) << "every branch built";
  EXPECT_EQ(built, 5);
  // 19 signings: this town has 20 restaurants, so the last branch keeps one unsigned and its shops
  // cannot level up.
  int signedCount = 0, restaurants = 0;
  // Counts over the whole town: first the signed restaurants, then all of them.
  city->UnlockMerchantNum(signedCount, restaurants);
  EXPECT_EQ(signedCount, 19);
  EXPECT_EQ(restaurants, 20);
  int shopsUp = 0;
  for (const auto& rest : city->LstEnableRest) {
    // The result reads the other way round from the name: false is what a branch at its top level
    // returns.
    EXPECT_FALSE(rest->IsLimit()) << rest->GetNode()->Name() << " at the top branch level";
    const bool allSigned = rest->UnlockMerchantNum() == rest->MerchantNum();
    // Shop levels are kept per branch and need every restaurant in it signed, so a branch with one
    // unsigned stays at 1 while the others reach 32.
    EXPECT_EQ(rest->GetMerchantLevel(), allSigned ? 32 : 1) << rest->GetNode()->Name();
    shopsUp += allSigned;
  }
  EXPECT_EQ(shopsUp, 4);
  EXPECT_EQ(log.Count("[PM] 商店满级："), 1u);
  // 124 is the four fully signed branches times 31 levels, from 1 to 32.
  EXPECT_TRUE(log.Contains("[PM] 商店满级：建造网点5个，签约商店19个，网点升15级，商店升124级"));

  log.Clear();
  const Money gold = company->Gold();
  // The second press signs the 20th restaurant, which opens the last branch's shop levels.
  // Branches and branch levels have nothing left to do, so their numbers are 0.
  Press(kMaxTown, "");
  city->UnlockNum(built, all);
  EXPECT_EQ(built, 5) << "a built branch is not built again";
  EXPECT_TRUE(log.Contains("建造网点0个，签约商店1个，网点升0级"));
  EXPECT_LT(company->Gold(), gold) << "the last signing and the shop levels are paid";
}

TEST_F(PMHelperTown, CoinRowsGiveEveryResidentACoinAndHideThenShowThem) {
  SetGold(1000000000LL);
  // Setup is asserted by the number actually built and signed, so a town that falls short stops
  // the test here and not in the coin checks.
  ASSERT_EQ(world->BuildBranches(1), 1);
  ASSERT_EQ(world->SignRestaurants(2), 2);
  // The scene's list also holds residents that are not active; those are left out of all the
  // counts below.
  std::vector<Resident*> residents;
  for (Resident* r : SceneQuery::Instance()->Residents())
    if (r->GetNode()->ActiveInHierarchy()) residents.push_back(r);
  ASSERT_FALSE(residents.empty());
  std::vector<std::size_t> before;
  for (Resident* r : residents) before.push_back(r->Coins().size());
  Press(kCoins, "");
  // Each resident gains one coin, except one already holding kMaxCoins, whose number stays the
  // same; the min covers both.
  for (std::size_t i = 0; i < residents.size(); ++i)
    EXPECT_EQ(residents[i]->Coins().size(), std::min<std::size_t>(before[i] + 1, Resident::kMaxCoins));
  // Counts coins by their own active flag and skips empty handles, so hidden coins still exist but
  // are not counted.
  auto activeCoins = [&] {
    int n = 0;
    for (Resident* r : residents)
      for (const auto& c : r->Coins()) n += c && c->GetNode()->ActiveSelf();
    return n;
  };
  const int shown = activeCoins();
  // At least one coin has to be visible, or hiding them would prove nothing.
  ASSERT_GT(shown, 0);
  Press(kHideCoins, "");
  EXPECT_EQ(activeCoins(), 0);
  // The same button works both ways: the second press has to bring back exactly the number seen
  // before.
  Press(kHideCoins, "");
  EXPECT_EQ(activeCoins(), shown);
}

TEST_F(PMHelperTown, RowsOverSceneryTheTownLacksSayWhyAndChangeNothing) {
  SetGold(5000);
  engine::LogCapture log;
  // Each case names a row, which of its two buttons to press, and the start of the message
  // expected. Row 5 appears twice because its buttons look for different things.
  const struct {
    int row;
    bool second;
    const char* says;
  } cases[] = {{5, false, "关闭云：找不到"}, {5, true, "关闭公司：找不到"}, {6, false, "关闭灯光：场景里没有灯光组件"}};
  for (const auto& c : cases) {
    log.Clear();
    Press(c.row, "", "", c.second);
    EXPECT_TRUE(log.Contains(std::string("[PM] ") + c.says)) << c.says;
  }
  EXPECT_EQ(company->Gold(), Money(5000));
  // Missing scenery is reported as an ordinary log line, not as an error.
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(PMHelperTown, TheHarnessLogsAnActionOnlyWhenItChangedTheGold) {
  SetGold(5000);
  PM* pm = world->engine.CreateNode("PM")->AddComponent<PM>();
  // The PM node's own panel is looked for only after a few frames, not right after AddComponent.
  world->Simulate(0.1f);
  EXPECT_TRUE(pm->GetNode()->GetComponent<PMHelper>()) << "a panel of its own";

  engine::LogCapture log;
  auto show = std::make_shared<ShowMoneyAction>();
  show->param = "看看";
  // Showing the gold changes nothing, so the action's own line appears and the harness adds none.
  pm->DoAction(show.get(), "测试");
  EXPECT_TRUE(log.Contains("[PM] 看看---Gold = 5000"));
  EXPECT_FALSE(log.Contains("执行"));

  auto set = std::make_shared<SetMoneyAction>();
  set->money = Money(1200);
  PMActionScript script;
  // The null at the end of the list must be passed over without stopping or logging.
  script.Actions = {show, set, nullptr};
  pm->DoScript(&script, "脚本");
  EXPECT_EQ(company->Gold(), Money(1200));
  EXPECT_EQ(log.Count(" 执行 "), 1u);
  // The cost is the gold before minus the gold after: 5000 - 1200 = 3800. Of the three entries
  // only this one changed the gold, hence the single line counted above.
  EXPECT_TRUE(log.Contains("[PM]  脚本 执行 SetMoneyAction 现有钱 1200 消耗金钱3800 : {\"money\":\"1200\"}"));

  set->money = Money(-1);
  pm->InvokeActionList = {set};
  log.Clear();
  // Takes its actions from InvokeActionList instead of a script. The refused amount leaves the
  // gold alone, so the reason is logged without a harness line.
  pm->_InvokeAction();
  EXPECT_EQ(company->Gold(), Money(1200)) << "a negative amount is refused";
  EXPECT_TRUE(log.Contains("[PM] 改钱失败：金额不能为负数-1"));
  EXPECT_FALSE(log.Contains(" 执行 "));
}
