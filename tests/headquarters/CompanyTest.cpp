/*
 * Runs the Company component against player and town saves: gold changes, the order count, player
 * upgrades, exterior models and the income from other towns. Sheets are bound before the company
 * is made, and a frame is stepped where its start has to run first. Gold belongs to the player
 * data behind GlobalDataManager, so SetMoney and the company work on the same amount. The dirty
 * flags show whether an operation wrote anything, which is why the money cases reload the saves
 * first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "data/GlobalDataManager.h"
#include "incidents/BoostMarkers.h"
#include "platform/core/Log.h"
#include "support/HqWorld.h"
#include "town/SceneQuery.h"

namespace {

// A row describes the step out of its level: leaving level 1 needs 10 orders and pays 100. Level 3
// is the last, so its 60 and 2000 never come into play.
const Sheets kPlayerLevels = {{"PlayerLevelUpInfo", "PlayerLevel,NeedOrder,AddMoney\n1,10,100\n2,30,500\n3,60,2000\n"}};

class Headquarters : public HqWorld {
protected:
  // Writes everything and loads the saves again, so that both flags start clear.
  void Reload() {
    // The save has to be written before the instance is dropped, or the gold just set would be
    // lost with it.
    GlobalDataManager::inst().CheckSaveData();
    GlobalDataManager::DestroyInstance();
    GlobalDataManager::inst();
    GlobalDataManager::SetCurrentScene("shipin");
    // A fatal assertion in a helper leaves only the helper; the calling test runs on with the
    // failure recorded.
    ASSERT_FALSE(GlobalDataManager::inst().IsDirty());
    ASSERT_FALSE(Town().IsDirty());
  }
  static void SetMoney(long v) { GlobalDataManager::Player()->SetGold(Money(v)); }
};

}  // namespace

TEST_F(Headquarters, MoneyOperations) {
  struct Case {
    const char* name;
    long gold;
    std::function<void(Company&)> op;
    long expected;
    bool writes;        // raises GoldChange once and marks both saves
    bool throws = false;
    bool doubleRevenue = false;
  };
  // SetGoldByHand takes a new total and treats the rise as the reward: under the marker 550
  // against 500 is a gain of 50, counted twice, giving 600. SetGold stores its total as it is, so
  // there the marker changes nothing. GoldCost stops at 0, so 30 less 100 leaves 0.
  const Case cases[] = {
      {"cost", 500, [](Company& c) { c.SetGold(c.Gold() - Money(100)); }, 400, true},
      {"plain write of the same value", 500, [](Company& c) { c.SetGold(c.Gold()); }, 500, true},
      {"plain write under the double-revenue marker is not doubled", 500,
       [](Company& c) { c.SetGold(c.Gold() + Money(50)); }, 550, true, false, true},
      {"reward", 500, [](Company& c) { c.SetGoldByHand(c.GoldByHand() + Money(50)); }, 550, true},
      {"reward of 0", 500, [](Company& c) { c.SetGoldByHand(c.GoldByHand() + Money(0)); }, 500, true},
      {"reward under the double-revenue marker", 500, [](Company& c) { c.SetGoldByHand(c.GoldByHand() + Money(50)); },
       600, true, false, true},
      {"lower reward", 500, [](Company& c) { c.SetGoldByHand(c.GoldByHand() - Money(1)); }, 500, false, true},
      {"penalty", 500, [](Company& c) { c.GoldCost(Money(100)); }, 400, true},
      {"penalty above the money", 30, [](Company& c) { c.GoldCost(Money(100)); }, 0, true},
      {"penalty at 0", 0, [](Company& c) { c.GoldCost(Money(100)); }, 0, false},
      {"penalty below 0", -5, [](Company& c) { c.GoldCost(Money(100)); }, -5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetMoney(c.gold);
    // Comes after SetMoney, which marks the save itself, and before the subscription, because the
    // reload replaces the manager that holds the player data.
    Reload();
    Company* hq = MakeCompany();
    if (c.doubleRevenue) hq->GetNode()->AddComponent<DoubleRevenueBufferGroup::Buffer>();
    int raised = 0;
    Money delta;
    const auto sub = GlobalDataManager::Player()->GoldChange.Subscribe([&](PlayerData&, const Money& d) {
      ++raised;
      delta = d;
    });
    if (c.throws) {
      try {
        c.op(*hq);
        ADD_FAILURE() << "no error";
      } catch (const NotSupportedError& e) {
        EXPECT_STREQ(e.what(), "value should not smaller then zero");
      }
    } else {
      c.op(*hq);
    }
    // These checks also run after the throwing case, where the gold must be unchanged, no event
    // raised and both flags clear.
    EXPECT_EQ(hq->Gold(), Money(c.expected));
    EXPECT_EQ(raised, c.writes ? 1 : 0);
    if (c.writes) {
      // The event carries the real change, not the requested one: a penalty of 100 on 30 gold
      // reports -30, and the doubled reward reports 100.
      EXPECT_EQ(delta, Money(c.expected - c.gold));
    }
    EXPECT_EQ(GlobalDataManager::inst().IsDirty(), c.writes);
    EXPECT_EQ(Town().IsDirty(), c.writes);
    // The handler refers to locals of this pass, so it must be gone before they are.
    GlobalDataManager::Player()->GoldChange.Unsubscribe(sub);
    engine::DestroyImmediate(hq->GetNode());
  }
}

TEST_F(Headquarters, OrderCountIsMirroredIntoExperienceAndDoubledUnderTheMarker) {
  GlobalDataManager::GlobalData().Experience = 7;
  Reload();
  Company* hq = MakeCompany();
  Frame();  // start: the town's count takes the global experience
  EXPECT_EQ(hq->OrderCount(), 7);
  // Clears the town's flag, so that the check at the end speaks only of the orders added below.
  Town().CheckSaveData();
  std::optional<int> added;
  hq->EvtOrderCountAdded.Subscribe([&](Company*, int n) { added = n; });
  hq->AddOrderCount(1);
  EXPECT_EQ(hq->OrderCount(), 8);
  EXPECT_EQ(added, 1);
  hq->GetNode()->AddComponent<DoubledExperienceBufferGroup::Buffer>();
  hq->AddOrderCount(1);
  EXPECT_EQ(hq->OrderCount(), 10);
  EXPECT_EQ(added, 2) << "the event carries the doubled amount";
  EXPECT_EQ(GlobalDataManager::GlobalData().Experience, 10);
  EXPECT_TRUE(Town().IsDirty());
}

TEST_F(Headquarters, PlayerUpgradePaysTheRowOfTheLevelLeftAndStopsAtTheLast) {
  Bind(kPlayerLevels);
  Company* hq = MakeCompany();
  Frame();
  SetMoney(1000);
  EXPECT_FALSE(hq->PlayerUpgrade()) << "0 orders of 10";
  EXPECT_EQ(hq->PlayerLevel(), 1);
  // Exactly the 10 orders needed, so the threshold is inclusive.
  hq->AddOrderCount(10);
  EXPECT_TRUE(hq->CouldPlayerUpgrade());
  EXPECT_TRUE(hq->PlayerUpgrade());
  EXPECT_EQ(hq->PlayerLevel(), 2);
  EXPECT_EQ(hq->Gold(), Money(1100)) << "AddMoney of level 1, not of level 2";

  // 1010 orders exceed the need of every row, yet one call climbs one level and pays row 2: 1100 +
  // 500 = 1600. After that the end of the table stops the upgrade, not a lack of orders.
  hq->AddOrderCount(1000);
  EXPECT_TRUE(hq->PlayerUpgrade());
  EXPECT_EQ(hq->PlayerLevel(), 3);
  EXPECT_EQ(hq->Gold(), Money(1600));
  EXPECT_FALSE(hq->CouldPlayerUpgrade()) << "the last level of the table";
  EXPECT_FALSE(hq->PlayerUpgrade());
  EXPECT_EQ(hq->PlayerLevel(), 3);
  EXPECT_EQ(hq->Gold(), Money(1600));
}

TEST_F(Headquarters, ExteriorModelsAndSpawnPoints) {
  engine::Node* hqNode = Make("公司");
  // Slot 0 stays null so that the index equals the digit in the name; the company's own lists
  // count from 0, so modelSwitcher[1] is m[2].
  engine::Node* m[5] = {};
  for (int d = 1; d <= 4; ++d) m[d] = Make("外观" + std::to_string(d), hqNode);
  Make("出生点 (2)", m[2]);
  Make("出生点 (3)", m[3]);
  Make("路灯5", hqNode);
  // The children must exist by now: the lists are checked right after this call, before a frame
  // has run.
  Company* hq = hqNode->AddComponent<Company>();
  Company::_Instance = hq;
  EXPECT_EQ(hq->modelSwitcher[1].Get(), m[2]);
  EXPECT_EQ(hq->bornPosList[0].Get(), nullptr);
  EXPECT_EQ(hq->bornPosList[2]->Name(), "出生点 (3)");
  Frame();
  EXPECT_EQ(hq->bornPos.Get(), hqNode) << "no \"出生点\": the building itself";

  hq->SetBuildingModel(2, false);
  for (int d = 1; d <= 4; ++d) EXPECT_EQ(m[d]->ActiveSelf(), d == 2) << d;
  // The spawn point does not follow the model shown: model 2 is active, but the point lies under
  // model 3.
  EXPECT_EQ(hq->bornPos->Name(), "出生点 (3)") << "the last spawn point found among the four models";
  EXPECT_EQ(SceneQuery::Instance()->LastUpgradeBuilding.Get(), hqNode);
}

TEST_F(Headquarters, IncomeOfTheOtherUnlockedTownsEvery180Seconds) {
  const char* kOffline = "CompanyLevel,CityBackground\n1,10\n2,20\n3,30\n";
  for (const auto& town : GlobalDataManager::TownScenes()) {
    Sheets s = RoomSheets();
    s["RegionOffline"] = town == "Sanya" ? "CompanyLevel,CityBackground\n1,1000\n2,2000\n" : kOffline;
    Bind(town, s);
  }
  // Sanya was played up to management level 2; wulumuqi was unlocked but never played (level 0).
  GlobalDataManager::GetData("Sanya")->GetRoomData("经理室")->SetLevel(2);
  GlobalDataManager::UnlockScene("Sanya");
  GlobalDataManager::UnlockScene("wulumuqi");
  GlobalDataManager::GetData("shipin")->GetRoomData("经理室")->SetLevel(1);
  MakeInterior();
  Company* hq = MakeCompany();
  Frame();
  SetMoney(0);
  engine::LogCapture log;
  // 358 steps of 0.5 s make 179 s; the four further steps cross the 180 s mark once.
  for (int i = 0; i < 179 * 2; ++i) engine.Step(0.5f);
  EXPECT_EQ(hq->Gold(), Money(0)) << "nothing before 180 s";
  for (int i = 0; i < 4; ++i) engine.Step(0.5f);
  EXPECT_EQ(hq->Gold(), Money(2000)) << "Sanya's row 2; the never-played town reads no row; shipin cancels out";
  EXPECT_TRUE(log.Contains("非当前城镇收益=======2000"));
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(Headquarters, OnlyTheCurrentTownUnlockedPaysZero) {
  Sheets s = RoomSheets();
  s["RegionOffline"] = "CompanyLevel,CityBackground\n1,10\n2,20\n";
  Bind(s);
  MakeInterior();
  Company* hq = MakeCompany();
  Frame();
  SetMoney(5);
  int raised = 0;
  GlobalDataManager::Player()->GoldChange.Subscribe([&](PlayerData&, const Money&) { ++raised; });
  // Called directly instead of waiting out the 180 s.
  hq->PayOtherTownsIncome();
  EXPECT_EQ(hq->Gold(), Money(5));
  EXPECT_EQ(raised, 1) << "a payment of 0 is still a write";
}

// A town's share is read the same way whether it is added or taken off again, whatever the order of
// the sheet's keys; the payment never lowers the gold.
TEST_F(Headquarters, OtherTownsIncomeIsNeverNegative) {
  struct Case {
    const char* name;
    const char* current;  // shipin's sheet
    long sanya;           // Sanya's share at its level 1; 0: Sanya is locked
    long paid;
  };
  const char* reversed = "CompanyLevel,CityBackground\n2,10\n1,500\n";
  // Taking the first row on one side and the row of level 1 on the other would give 10 - 500 =
  // -490 for the first sheet and 500 - 10 = 490 for the second, so a mismatch shows in either
  // direction.
  const Case cases[] = {
      {"keys in reverse order", reversed, 0, 0},
      {"keys in reverse order, the other way", "CompanyLevel,CityBackground\n2,500\n1,10\n", 0, 0},
      {"with another town", reversed, 1000, 1000},
      {"a negative share", "CompanyLevel,CityBackground\n1,10\n", -1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Unlocked towns and bound sheets must not carry over between cases. Tearing down first keeps
    // the calls paired with the SetUp and TearDown that gtest runs around the test body.
    TearDown();
    SetUp();
    Sheets s = RoomSheets();
    s["RegionOffline"] = c.current;
    Bind("shipin", s);
    s["RegionOffline"] = "CompanyLevel,CityBackground\n1," + std::to_string(c.sanya) + "\n";
    Bind("Sanya", s);
    GlobalDataManager::GetData("Sanya")->GetRoomData("经理室")->SetLevel(1);
    // A locked Sanya still has its sheet and level 1, so only the lock keeps its share out.
    if (c.sanya != 0) GlobalDataManager::UnlockScene("Sanya");
    MakeInterior();
    Company* hq = MakeCompany();
    Frame();
    SetMoney(100);
    EXPECT_EQ(hq->OtherTownsIncome(), Money(c.paid));
    hq->PayOtherTownsIncome();
    EXPECT_EQ(hq->Gold(), Money(100 + c.paid));
  }
}
