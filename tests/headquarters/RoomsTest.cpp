/*
 * Checks the headquarters rooms against small text tables: which rooms a new game builds, what an
 * upgrade costs and when it is refused, which furniture groups show at a level, and how rest room
 * seats are handed out. SetUp gives each test a fresh interior and company with the rooms already
 * started. Gold is set on the global player and read back there or through the company, so tests
 * set it just before the upgrade they measure. A paid upgrade needs EnableRoom first, because an
 * unbuilt room refuses it; SetLevel moves a room to a level without charging.
 */
#include <gtest/gtest.h>

#include "headquarters/CompanyRoomSeat.h"
#include "platform/core/Log.h"
#include "support/HqWorld.h"

namespace {

class Rooms : public HqWorld {
protected:
  void SetUp() override {
    HqWorld::SetUp();
    // The tables are bound before the interior exists, so the rows are there when the rooms start
    // in the Frame below.
    Bind(RoomSheets());
    inside = MakeInterior();
    hq = MakeCompany();
    Frame();
  }
  RoomBase* Get(RoomBase::RoomType t) { return inside->GetRoom(t); }
  // One flag per entry of LevelTree, in group order. An empty entry counts as not shown, and
  // ActiveSelf looks at the group's own switch, so a hidden parent does not change the result.
  static std::vector<bool> Shown(RoomBase* r) {
    std::vector<bool> out;
    for (auto& g : r->LevelTree) out.push_back(g && g->ActiveSelf());
    return out;
  }
  CompanyInside* inside = nullptr;
  Company* hq = nullptr;
};

using T = RoomBase::RoomType;

}  // namespace

TEST_F(Rooms, NewGameBuildsManagementReceptionAndSofaOnly) {
  ASSERT_EQ(inside->Rooms().size(), 9u);
  for (int t = 0; t < 9; ++t) {
    RoomBase* room = Get(static_cast<T>(t));
    ASSERT_TRUE(room) << t;
    // Types 0, 1 and 5 are management, reception and sofa; the loop relies on the enum running
    // from 0 to 8 without gaps.
    const bool built = t == 0 || t == 1 || t == 5;
    EXPECT_EQ(room->Enable(), built) << t;
    EXPECT_EQ(room->Level(), built ? 1 : 0) << t;
  }
  EXPECT_EQ(inside->Rooms()[3]->GetNode()->Name(), "人力资源部") << "ascending by type";
}

TEST_F(Rooms, RegistrationKeepsTypeOrderAndFirstComeFirst) {
  engine::Node* n = Make("另一个内部");
  CompanyInside registry;  // not on a node: only its list is used
  std::vector<RoomBase*> made;
  // Management comes twice, as made[1] and made[3], so the sort has to be stable: the expected
  // order is made 1, 3, 0, 2, with the personnel room ahead of the spa.
  for (T t : {T::Hr, T::Management, T::Spa, T::Management}) {
    auto* r = Make("r", n)->AddComponent<EnergyRoom>();
    r->type = t;
    registry.RegisterRoom(r);
    made.push_back(r);
  }
  std::vector<RoomBase*> order = registry.Rooms();
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], made[1]);
  EXPECT_EQ(order[1], made[3]);
  EXPECT_EQ(order[2], made[0]);
  EXPECT_EQ(order[3], made[2]);
  // With two rooms of one type the lookup gives the one registered first, and a type without a
  // room gives null.
  EXPECT_EQ(registry.GetRoom(T::Management), made[1]);
  EXPECT_EQ(registry.GetRoom(T::Train), nullptr);
}

TEST_F(Rooms, UpgradeReasonTable) {
  struct Case {
    int level;
    long gold;
    Company::UpgradeReason reason;
  };
  // Train room rows: level 0 costs 100, 1 costs 200, 2 costs 300, 3 is the last.
  const Case cases[] = {
      {1, 199, Company::UpgradeReason::NotEnough}, {1, 200, Company::UpgradeReason::OK},
      {1, 201, Company::UpgradeReason::OK},        {2, 299, Company::UpgradeReason::NotEnough},
      {2, 300, Company::UpgradeReason::OK},        {3, 0, Company::UpgradeReason::Limit},
      {3, 1000000, Company::UpgradeReason::Limit},
  };
  RoomBase* train = Get(T::Train);
  // Built first, because an unbuilt room would not answer OK at any amount of gold.
  train->EnableRoom();
  // Level and gold are both set outright for each case, so the cases do not depend on their order.
  // Gold equal to the price is enough: at level 1, 199 is refused and 200 passes. At level 3 the
  // answer is Limit with 0 gold as well as with a million, so the last level outranks the money
  // check.
  for (const Case& c : cases) {
    train->SetLevel(c.level);
    GlobalDataManager::Player()->SetGold(Money(c.gold));
    EXPECT_EQ(train->CouldUpgrade(), c.reason) << c.level << " " << c.gold;
  }
}

// Building is the first step: an unbuilt room takes no upgrade, so no paid level is lost when it is
// built (level 1) or the town reloads (its new-game level).
TEST_F(Rooms, AnUnbuiltRoomCannotBeUpgraded) {
  RoomBase* hr = Get(T::Hr);
  ASSERT_FALSE(hr->Enable());
  GlobalDataManager::Player()->SetGold(Money(10000));
  int upgrades = 0;
  // Adding the bool counts successful upgrades alone; an event raised with false would leave the
  // counter at 0.
  hr->EvtUpgrade.Subscribe([&](RoomBase*, bool ok) { upgrades += ok; });
  EXPECT_NE(hr->CouldUpgrade(), Company::UpgradeReason::OK);
  EXPECT_FALSE(hr->Upgrade());
  EXPECT_EQ(hr->Level(), 0);
  EXPECT_EQ(hq->Gold(), Money(10000));
  EXPECT_EQ(upgrades, 0);
  hr->EnableRoom();
  EXPECT_EQ(hr->CouldUpgrade(), Company::UpgradeReason::OK);
  EXPECT_TRUE(hr->Upgrade());
  EXPECT_EQ(hr->Level(), 2);
  // 10000 less the 200 of the level 1 row; building took nothing.
  EXPECT_EQ(hq->Gold(), Money(9800));
}

// An upgrade needs the row of the level it leaves (the price) and of the level it reaches (the
// furniture shown): without either nothing is charged or changed.
TEST_F(Rooms, AnUpgradeWithoutItsRowsChargesAndChangesNothing) {
  Sheets s = RoomSheets();
  s["TrainUpgrade"] = "TrainLevel,DeliverymanMaxNumber,TrainUpgradeMoney,DisplayModel,TextDescription\n"
                      "0,3,100,0,T0\n1,5,200,1,T1\n3,15,0,4,T3\n";  // no row for level 2
  // Binding again after the rooms have started is enough, since the checks below already answer
  // from the new rows.
  Bind(s);
  RoomBase* train = Get(T::Train);
  train->EnableRoom();
  GlobalDataManager::Player()->SetGold(Money(1000));
  int upgrades = 0;
  train->EvtUpgrade.Subscribe([&](RoomBase*, bool ok) { upgrades += ok; });
  for (int level : {1, 2}) {  // the next row missing; the own row missing (it would be free)
    SCOPED_TRACE(level);
    train->SetLevel(level);
    EXPECT_EQ(train->CouldUpgrade(), Company::UpgradeReason::NotRow);
    // Starts as true so that a throwing Upgrade cannot leave behind a value that looks like a
    // proper refusal.
    bool upgraded = true;
    EXPECT_NO_THROW(upgraded = train->Upgrade());
    EXPECT_FALSE(upgraded);
    EXPECT_EQ(train->Level(), level);
    EXPECT_EQ(hq->Gold(), Money(1000));
  }
  EXPECT_EQ(upgrades, 0);
}

TEST_F(Rooms, UpgradeChargesTheRowOfTheLevelLeft) {
  RoomBase* train = Get(T::Train);
  train->EnableRoom();
  train->SetLevel(2);
  GlobalDataManager::Player()->SetGold(Money(1000));
  int upgrades = 0;
  train->EvtUpgrade.Subscribe([&](RoomBase*, bool ok) { upgrades += ok; });
  EXPECT_TRUE(train->Upgrade());
  EXPECT_EQ(train->Level(), 3);
  // 1000 less 300, the price in the row of level 2. Charging by the level reached would give
  // another sum, as that row is the last.
  EXPECT_EQ(hq->Gold(), Money(700));
  EXPECT_EQ(upgrades, 1);
  EXPECT_EQ(train->upgradeValueText(), "Max");
  EXPECT_FALSE(train->Upgrade()) << "at the last level";
  EXPECT_EQ(hq->Gold(), Money(700));
  EXPECT_EQ(upgrades, 1);
}

TEST_F(Rooms, DisplayModelsByLevel) {
  EXPECT_EQ(Shown(Get(T::Management)), (std::vector<bool>{true, false, false, false}));
  RoomBase* hr = Get(T::Hr);
  EXPECT_EQ(Shown(hr), (std::vector<bool>{false, false, false, false})) << "unbuilt: model None";
  int built = 0;
  hr->EvtEnable.Subscribe([&](RoomBase*, bool ok) { built += ok; });
  hr->EnableRoom();
  EXPECT_EQ(built, 1);
  EXPECT_EQ(hr->Level(), 1);
  EXPECT_EQ(Shown(hr), (std::vector<bool>{true, false, false, false}));
  hr->EnableRoom();
  EXPECT_EQ(built, 1) << "building twice does nothing";
  GlobalDataManager::Player()->SetGold(Money(10000));
  ASSERT_TRUE(hr->Upgrade());
  // The groups add up: level 2 keeps the first group and shows the second beside it.
  EXPECT_EQ(Shown(hr), (std::vector<bool>{true, true, false, false}));
  ASSERT_TRUE(hr->Upgrade());
  // Level 3 goes straight to Model4 and shows four groups, so the model comes from the table row
  // and not from the level number.
  EXPECT_EQ(hr->RoomDisplayModel(), RoomDisplayModel::Model4);
  EXPECT_EQ(Shown(hr), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(hr->ContentDesc(), "H3");
}

TEST_F(Rooms, ReloadedRoomShowsItsLevelsGroups) {
  // A second level load: the research room was built and raised to 2 in the save.
  auto data = Town().GetRoomData("科研室");
  RoomBase* research = Get(T::Research);
  EXPECT_EQ(Shown(research), (std::vector<bool>{false, false, false, false}));
  data->SetStatus(true);
  data->SetLevel(2);
  // The new node bears the same name as the saved record, and its four groups are made before the
  // component is added, so they are in place when the room starts.
  engine::Node* again = Make("科研室");
  for (const char* g : {"等级01", "等级02", "等级03", "等级04"}) Make(g, again);
  auto* reloaded = again->AddComponent<ResearchRoom>();
  Frame();
  EXPECT_EQ(reloaded->Level(), 2) << "a built room keeps its level";
  EXPECT_EQ(Shown(reloaded), (std::vector<bool>{true, true, false, false}));
}

TEST_F(Rooms, RestRoomsTakeTurnsAndReserveSeats) {
  auto rests = inside->EnergyRooms();
  ASSERT_EQ(rests.size(), 4u);
  // One free seat in the spa (the last rest room) under a shown group; a hidden group's seat never counts.
  engine::Node* spaGroup = rests[3]->GetNode()->Find("等级01");
  spaGroup->SetActive(true);
  auto* seat = Make("座位", spaGroup)->AddComponent<CompanyRoomSeat>();
  seat->Available = true;
  engine::Node* hidden = rests[1]->GetNode()->Find("等级04");
  hidden->SetActive(false);
  auto* hiddenSeat = Make("座位", hidden)->AddComponent<CompanyRoomSeat>();
  hiddenSeat->Available = true;
  rests[3]->seats.emplace_back(seat);
  rests[1]->seats.emplace_back(hiddenSeat);

  // The search begins one past this room: rests[2] has no seat to give, then rests[3] offers the
  // spa seat.
  inside->roomIndex = rests[1];
  auto pick = inside->RandomEnergyRoom();
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->first, rests[3].Get()) << "tries the rooms after the one chosen last";
  EXPECT_EQ(pick->second, seat);
  EXPECT_FALSE(seat->Available);
  // Starting after rests[3], the tries run 0, 1, 2, 3. The seat in rests[1] is passed over
  // although it is marked available, because its group is hidden.
  EXPECT_FALSE(inside->RandomEnergyRoom()) << "no free seat left";
  EXPECT_EQ(inside->roomIndex.Get(), rests[3].Get()) << "after four tries, back at the last room tried";
}

TEST_F(Rooms, ARiderComingHomeToAFullHeadquartersGetsNoFigure) {
  auto rests = inside->EnergyRooms();
  engine::Node* group = rests[0]->GetNode()->Find("等级01");
  auto* seat = Make("座位", group)->AddComponent<CompanyRoomSeat>();
  seat->Available = true;
  rests[0]->seats.emplace_back(seat);
  // These figures fill the headquarters, so the arrival reports the unchanged count of 31 instead
  // of 32.
  for (int i = 0; i < 31; ++i) inside->men.emplace_back(Make("figure")->AddComponent<Character>());
  std::optional<int> result;
  inside->DeliveryManComing(nullptr, [&](int n) { result = n; });
  EXPECT_FALSE(seat->Available) << "reserved at once";
  for (int i = 0; i < 200 && !result; ++i) Frame();
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, 31);
  EXPECT_TRUE(seat->Available) << "released again";

  seat->Available = false;
  inside->DeliveryManComing(nullptr, [&](int n) { result = n; });
  // No frame is run in between and result still held 31 from the first call, so this also shows
  // that the refusal is reported within the call itself.
  EXPECT_EQ(*result, -1) << "no free seat";
}

TEST_F(Rooms, RestRatesFeedTheRefillRate) {
  // A new game: the sofa room at level 1 (0.1), the other three at level 0 (0).
  EXPECT_FLOAT_EQ(static_cast<EnergyRoom*>(Get(T::Sofa))->HealthRecoveryRate(), 0.1f);
  // The spa is unbuilt and stays on its level 0 row. The casts are unchecked and hold because both
  // types are rest rooms.
  EXPECT_FLOAT_EQ(static_cast<EnergyRoom*>(Get(T::Spa))->HealthRecoveryRate(), 0.0f);
}
