// The developer actions on a fresh "shipin" loaded by the game's own boot: each kind's caps, its
// payments through the town's own operations and its one log line.
#include <gtest/gtest.h>

#include <memory>

#include "delivery/DeliverymanMgr.h"
#include "features/PM.h"
#include "features/PMActionKinds.h"
#include "foundation/ui/UiPackageManager.h"
#include "headquarters/Company.h"
#include "headquarters/CompanyInside.h"
#include "platform/core/Log.h"
#include "tests/features/PMTownFixture.h"
#include "town/CityManger.h"
#include "town/Rest.h"

namespace {

class PMActionTown : public PMTownFixture {
protected:
  void SetUp() override {
    PMTownFixture::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so without this return the
    // code below would go on with a town that did not boot and a null company.
    if (HasFatalFailure()) return;
    city = CityManger::Instance();
    // Far more gold than the actions spend, so the ceilings stop them and not the price.
    company->SetGold(Money::FromString("1000000000000"));
  }
  int Built() const {
    int built = 0, all = 0;
    // UnlockNum fills both numbers by reference; the total is not needed here.
    city->UnlockNum(built, all);
    return built;
  }

  CityManger* city = nullptr;
};

}  // namespace

TEST_F(PMActionTown, BuildAndSignStopAtTheirCeilings) {
  engine::LogCapture log;
  BuildRest build;
  // Asks for 3 with a ceiling of 2, so the ceiling decides: two branches are built and the log
  // names 2, not the number asked for.
  build.buildCount = 3;
  build.maxCount = 2;
  build.Do();
  EXPECT_EQ(Built(), 2);
  EXPECT_TRUE(log.Contains("[PM] 成功建造网点2个"));

  SignMerchant sign;
  sign.signCount = 3;
  sign.maxSignCount = 2;
  sign.Do();
  EXPECT_EQ(city->GetUnlockMerchantNum(), 2);
  EXPECT_TRUE(log.Contains("[PM] 成功签约商店2个"));
  int signable = 0;
  // Summed after the build, so it covers the restaurants of the two built branches. The 30 asked
  // for and the ceiling of 100 are both high enough that running out of restaurants ends the
  // signing.
  for (const auto& rest : city->LstEnableRest) signable += rest->MerchantNum();
  sign.signCount = 30;
  sign.maxSignCount = 100;
  sign.Do();
  EXPECT_EQ(city->GetUnlockMerchantNum(), signable) << "only restaurants of built branches sign";
  // The action reports only its own signings; two were already signed by the first run.
  EXPECT_TRUE(log.Contains("[PM] 成功签约商店" + std::to_string(signable - 2) + "个"));

  UpgradeRest branches;
  branches.upgradeCount = 10;
  branches.maxUpgradeLev = 3;
  branches.Do();
  for (const auto& rest : city->LstEnableRest) EXPECT_EQ(rest->GetLevel(), 3);
  // The 4 is the total over the branches: two of them, each going from level 1 to 3.
  EXPECT_TRUE(log.Contains("[PM] 2个网点升4级"));

  UpgradeMerchant shops;
  shops.upgradeCount = 5;
  shops.maxUpgradeLev = 2;
  shops.Do();
  for (const auto& rest : city->LstEnableRest) EXPECT_EQ(rest->GetMerchantLevel(), 2);
  // The first number counts shops, the second the levels raised per branch: two branches going
  // from 1 to 2 make 2 levels.
  EXPECT_TRUE(log.Contains("[PM] " + std::to_string(signable) + "个商店升2级"));
}

TEST_F(PMActionTown, HiringStopsAtTheActionsCeilingAndEachHireIsPaid) {
  engine::LogCapture log;
  CallManyDelivery hire;
  // Five hires asked for, one allowed. The gold check below expects a single fee of 500, so a hire
  // beyond the ceiling would show there as well.
  hire.Count = 5;
  hire.maxManCount = 1;
  hire.Do();
  world->Simulate(0.2f);
  EXPECT_EQ(DeliverymanMgr::Instance()->AllDeliveryMenCount(), 1);
  EXPECT_EQ(company->Gold(), Money::FromString("1000000000000") - Money(500));
  EXPECT_TRUE(log.Contains("招聘外卖员1个，花费500"));
}

TEST_F(PMActionTown, ABuiltRoomIsUpgradedUpToTheLevelGivenAndAnUnbuiltOneNot) {
  engine::LogCapture log;
  UpCompanyInsideAction room;
  room.roomType = RoomBase::RoomType::Management;
  // Up to five upgrades with level 3 as the ceiling. The room starts at level 1, so two are
  // carried out, as the log line below says.
  room.nCount = 5;
  room.nMaxCount = 3;
  room.Do();
  EXPECT_EQ(CompanyInside::Instance()->GetRoom(RoomBase::RoomType::Management)->Level(), 3);
  // The same action runs again with only the room changed. Level 0 means not built, so it makes no
  // upgrade and still logs its line with 0.
  room.roomType = RoomBase::RoomType::Train;
  room.Do();
  EXPECT_EQ(CompanyInside::Instance()->GetRoom(RoomBase::RoomType::Train)->Level(), 0) << "building comes first";
  EXPECT_TRUE(log.Contains("[PM] 房间0升级2次，现在Lv3"));
  EXPECT_TRUE(log.Contains("[PM] 房间2升级0次，现在Lv0"));
}

TEST_F(PMActionTown, TheUiToggleHidesThenShowsTheMainScreen) {
  engine::Node* fui = UiPackageManager::Instance()->FUI();
  ASSERT_TRUE(fui);
  // The toggle depends on the present state, so the screen has to be visible first for the first
  // call to be the one that hides it.
  ASSERT_TRUE(fui->ActiveSelf());
  ToggleUIAction toggle;
  toggle.Do();
  EXPECT_FALSE(fui->ActiveSelf());
  toggle.Do();
  EXPECT_TRUE(fui->ActiveSelf());
}

TEST_F(PMActionTown, ActionsThatCannotActSayWhyAndTheHarnessLogsNothingForThem) {
  PM* pm = world->engine.CreateNode("PM")->AddComponent<PM>();
  engine::LogCapture log;
  const Money gold = company->Gold();
  const int level = company->PlayerLevel();
  AutoTakeMainLineTaskReward reward;
  pm->DoAction(&reward, "测试");
  LevelUpAction levelUp;
  pm->DoAction(&levelUp, "测试");
  ToggleDialogGirlAction girl;
  pm->DoAction(&girl, "测试");
  // A null action has to be tolerated: no crash and no line from the harness.
  pm->DoAction(nullptr, "测试");
  EXPECT_EQ(company->Gold(), gold);
  EXPECT_EQ(company->PlayerLevel(), level);
  EXPECT_TRUE(log.Contains("[PM] 领取主线奖励失败"));
  EXPECT_TRUE(log.Contains("[PM] 玩家不能升级"));
  EXPECT_TRUE(log.Contains("[PM] 找不到Canvas"));
  // The spaces belong to the harness's own log line. The gold did not change, so that line must be
  // absent although each action logged its reason.
  EXPECT_FALSE(log.Contains(" 执行 "));

  BuildRest build;
  build.buildCount = 1;
  pm->DoAction(&build, "测试");
  EXPECT_TRUE(log.Contains(" 执行 BuildRest 现有钱 ")) << "a build spends gold";
  // maxCount was not set here, so the 100 in the parameters is the action's default.
  EXPECT_TRUE(log.Contains(" : {\"buildCount\":1,\"maxCount\":100}"));
}
