/*
 * Changes save records and checks both the value left behind and which dirty flag went up, the
 * current town's or the global one. The fixture first saves and reloads the root, so a raised flag
 * can be put down to the change under test. Records built on the stack, such as a plain
 * MerchantData, still mark the current town, so a scene has to be chosen before they are used. The
 * later tests cover records that also follow the calendar day or report through callbacks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SaveTestSupport.h"
#include "data/SaveJson.h"
#include "platform/core/Errors.h"

// Records over a save root whose global flag is clear, with "shipin" current.
class SaveRecords : public SaveFolderTest {
protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    // Needs the data folder chosen by the base SetUp. Choosing the scene afterwards leaves the
    // global flag clear.
    Restart();
    GlobalDataManager::SetCurrentScene("shipin");
  }
  bool GlobalMarked() { return GlobalDataManager::inst().IsDirty(); }
  // Setting the progress marks no town, so orders built here leave the flags as they were.
  static std::shared_ptr<OrderData> Order(float progress) {
    auto o = std::make_shared<OrderData>();
    o->SetProduceProgress(progress);
    return o;
  }
  static std::vector<float> Progresses(const OrderList& list) {
    std::vector<float> out;
    for (const auto& o : list) out.push_back(o->ProduceProgress());
    return out;
  }
};

TEST_F(SaveRecords, GoldChangeSeesTheOldBalanceAndTheDifference) {
  auto player = GlobalDataManager::Player();
  Money seenBalance, seenDiff;
  // Subscribers run before the new balance is stored: the sender still answers 25000 while the
  // difference is already 24000 - 25000 = -1000.
  player->GoldChange.Subscribe([&](PlayerData& sender, const Money& diff) {
    seenBalance = sender.Gold();
    seenDiff = diff;
  });
  ASSERT_FALSE(GlobalMarked());
  player->SetGold(Money(24000));
  EXPECT_EQ(seenBalance, Money(25000));
  EXPECT_EQ(seenDiff, Money(-1000));
  EXPECT_EQ(player->Gold(), Money(24000));
  EXPECT_TRUE(GlobalMarked());
}

// Company gold is one global amount reached through a town's record. The record comes from shipin
// while Sanya is current, so the write marks Sanya and the global data and leaves shipin clear,
// and 99 is then read in all towns.
TEST_F(SaveRecords, CompanyGoldIsGlobalAndMarksTheCurrentTownNotTheOwner) {
  GlobalDataManager::SetCurrentScene("Sanya");
  auto shipinCompany = Town("shipin").GetCompanyData("");
  shipinCompany->SetGold(Money(99));
  for (const auto& town : GlobalDataManager::TownScenes())
    EXPECT_EQ(Town(town).GetCompanyData("")->Gold(), Money(99)) << town;
  EXPECT_TRUE(GlobalMarked());
  EXPECT_TRUE(Town("Sanya").IsDirty());
  EXPECT_FALSE(Town("shipin").IsDirty());
  // The player level set through a company record also lands in the shared player record.
  shipinCompany->SetPlayerLevel(4);
  EXPECT_EQ(GlobalDataManager::Player()->PlayerLevel(), 4);
}

TEST_F(SaveRecords, SettersMarkAsTheirContractSays) {
  using Change = std::function<void(DataManager&)>;
  // The two flags are the exact expectation: false means the change must leave that flag clear,
  // not that it is ignored.
  struct Case { const char* what; Change change; bool town; bool global; };
  // Bound to the function, not to its result, so a call inside a change reaches the data loaded by
  // the latest Restart.
  auto& G = GlobalDataManager::GlobalData;
  const Case cases[] = {
      {"OrderData.Fee", [](DataManager&) { OrderData().SetFee(3); }, true, false},
      {"OrderData.ProduceProgress", [](DataManager&) { OrderData().SetProduceProgress(0.5f); }, false, false},
      {"CompanyData.AdvertisingLevel", [](DataManager& t) { t.GetCompanyData("")->SetAdvertisingLevel(2); }, false, false},
      {"CompanyData.OrderCount", [](DataManager& t) { t.GetCompanyData("")->SetOrderCount(7); }, true, false},
      {"RestData.RoadStatus", [](DataManager& t) { t.GetRestData("区域1")->SetRoadStatus(true); }, true, false},
      {"RoomData.Status", [](DataManager& t) { t.GetRoomData("经理室")->SetStatus(true); }, true, false},
      {"SocialImpactData.AdLevel", [](DataManager& t) { t.GetSocialImpactData("")->SetAdLevel(2); }, true, false},
      {"MerchantData.Enable", [](DataManager& t) { t.GetMerchantData("m")->SetEnable(true); }, true, false},
      {"DataManager.IsDataInit", [](DataManager& t) { t.SetIsDataInit(true); }, false, false},
      {"DataManager.CreateNewDeliverymanData", [](DataManager& t) { t.CreateNewDeliverymanData("rider"); }, true, false},
      {"GlobalData.ShockSwitch", [&](DataManager&) { G().SetShockSwitch(false); }, false, true},
      {"GlobalData.TaskId", [&](DataManager&) { G().SetTaskId(3); }, false, true},
      {"PlayerData.PlayerLevel", [](DataManager&) { GlobalDataManager::Player()->SetPlayerLevel(2); }, false, true},
      {"SignRecords.Add", [&](DataManager&) { G().SignRecords->Add(DateTime::Now(), DailySignMark::Got); }, false, true},
      {"DailyMissionData.Add", [&](DataManager&) { G().DailyMissionData->Add(std::make_shared<MissionData>()); }, false, true},
      {"GlobalData.Experience (plain field)", [&](DataManager&) { G().Experience = 5; }, false, false},
  };
  for (const auto& c : cases) {
    // Clears what the previous case marked. It also destroys the old instance, so the town
    // reference has to be fetched again after it.
    Restart();
    GlobalDataManager::SetCurrentScene("shipin");
    DataManager& town = Town("shipin");
    c.change(town);
    EXPECT_EQ(town.IsDirty(), c.town) << c.what;
    EXPECT_EQ(GlobalMarked(), c.global) << c.what;
  }
}

// 0.7 + 0.7 would be 1.4; progress stops at exactly 1, which is what makes the order complete.
TEST_F(SaveRecords, CookingClampsAtOne) {
  OrderData o;
  o.Produce(0.7f);
  o.Produce(0.7f);
  EXPECT_EQ(o.ProduceProgress(), 1.0f);
  EXPECT_TRUE(o.Complete());
}

TEST_F(SaveRecords, MerchantQueueOperations) {
  MerchantData m;
  for (float p : {0.3f, 1.0f, 1.0f}) m.Order().push_back(Order(p));
  // A shared pointer taken before the removal, so the result can be compared by identity and not
  // just by progress.
  auto second = m.Order()[1];
  EXPECT_EQ(m.CompleteOrderNum(), 2);
  EXPECT_EQ(m.GetProduceOrder(), m.Order()[0]);
  // Takes the first complete order, at index 1, and leaves the unfinished one ahead of it in
  // place.
  EXPECT_EQ(m.GetAndRemoveCompleteOrder(), second);
  EXPECT_EQ(Progresses(m.Order()), (std::vector<float>{0.3f, 1.0f}));
  EXPECT_FALSE(Town("shipin").IsDirty());  // the rider record that takes it marks

  // With no complete order, or no order at all, the answer is null.
  MerchantData one;
  one.Order().push_back(Order(0.3f));
  EXPECT_EQ(one.GetAndRemoveCompleteOrder(), nullptr);
  EXPECT_EQ(MerchantData().GetAndRemoveCompleteOrder(), nullptr);

  MerchantData q;
  for (float p : {1.0f, 0.4f, 0.0f, 0.0f}) q.Order().push_back(Order(p));
  auto third = q.Order()[2], fourth = q.Order()[3];
  // Only the untouched orders at the back are taken, last one first: the fourth, then the third.
  // The order at 0.4 has been started and stays.
  EXPECT_EQ(q.GetAndRemoveAllProduceOrder(), (OrderList{fourth, third}));
  EXPECT_EQ(Progresses(q.Order()), (std::vector<float>{1.0f, 0.4f}));
  EXPECT_TRUE(Town("shipin").IsDirty());

  // Saving clears the mark left by the removal above, so the next check can show that an empty
  // result marks nothing.
  Town("shipin").CheckSaveData();
  MerchantData r;
  for (float p : {0.0f, 0.2f}) r.Order().push_back(Order(p));
  // An untouched order ahead of a started one is not taken, so both stay in the queue.
  EXPECT_TRUE(r.GetAndRemoveAllProduceOrder().empty());
  EXPECT_EQ(r.OrderNum(), 2);
  EXPECT_FALSE(Town("shipin").IsDirty());

  auto keep = r.Order()[0];
  r.RemoveOrder(keep);
  EXPECT_EQ(r.OrderNum(), 1);
  EXPECT_TRUE(Town("shipin").IsDirty());
}

// The bag gives orders back in the order they were added. Popping an empty bag returns null and
// leaves the town unmarked.
TEST_F(SaveRecords, RiderBag) {
  DeliverymanData d;
  EXPECT_EQ(d.PopOrder(), nullptr);
  EXPECT_FALSE(Town("shipin").IsDirty());
  auto a = Order(1), b = Order(1);
  d.AddOrder(a);
  d.AddOrder(b);
  EXPECT_EQ(d.PopOrder(), a);
  EXPECT_EQ(d.Orders().size(), 1u);
  EXPECT_TRUE(Town("shipin").IsDirty());
}

// Seven entries leave isFirst set; the eighth clears it, and the list keeps all eight. Lookups by
// date compare the calendar day only, so 23:59 finds the entry made at 08:00. A date without an
// entry gives -1 or null, whereas an index out of range throws.
TEST_F(SaveRecords, SignInCycleEndsOnTheAppendPastMaxSize) {
  SignRecords s;
  s.Init();
  for (int i = 0; i < 7; ++i) s.Add(DateTime::FromParts(2024, 3, 1 + i), DailySignMark::Got);
  EXPECT_TRUE(s.isFirst);
  s.Add(DateTime::FromParts(2024, 3, 8), DailySignMark::Current);
  EXPECT_FALSE(s.isFirst);
  EXPECT_EQ(s.Datas().size(), 8u);

  SignRecords t;
  t.Init();
  t.Add(DateTime::FromParts(2024, 3, 7, 8, 0, 0), DailySignMark::Current);
  EXPECT_EQ(t.GetIndex(DateTime::FromParts(2024, 3, 7, 23, 59, 0)), 0);
  EXPECT_NE(t.Get(DateTime::FromParts(2024, 3, 7, 23, 59, 0)), nullptr);
  EXPECT_EQ(t.GetIndex(DateTime::FromParts(2024, 3, 8)), -1);
  EXPECT_EQ(t.Get(DateTime::FromParts(2024, 3, 8)), nullptr);
  EXPECT_THROW(t.Get(1), engine::ArgumentError);
  EXPECT_THROW(t.Set(-1, nullptr), engine::ArgumentError);
}

TEST_F(SaveRecords, OnlineTimeStartsANewDayOnReadOrWrite) {
  OnlineTimeSpan online;
  std::vector<bool> calls;
  online.ValueChange += [&](bool v) { calls.push_back(v); };
  EXPECT_EQ(online.Value(), TimeSpan(0));  // the earliest date: a new day
  EXPECT_EQ(online.currentDate, DateTime::FromParts(2024, 3, 7));
  online.SetValue(TimeSpan::FromSeconds(30));
  online.SetGot(true);
  EXPECT_EQ(online.Value(), TimeSpan::FromSeconds(30));
  now_ = DateTime::FromParts(2024, 3, 8, 0, 0, 1);
  online.SetValue(TimeSpan::FromSeconds(99));  // dropped: the day changed first
  EXPECT_EQ(online.Value(), TimeSpan(0));
  EXPECT_FALSE(online.Got());
  // One call from the first read, which starts a day; one from SetGot(true); one from the write on
  // 8 March, which starts the next day. Storing 30 seconds made no call.
  EXPECT_EQ(calls, (std::vector<bool>{false, true, false}));
}

// A mission standing alone reports through its callback and does not mark the global data itself.
// In the JSON the amounts are text, the enumerations are numbers, and the callback is not written.
TEST_F(SaveRecords, MissionSettersCallTheirCallback) {
  MissionData m;
  int calls = 0;
  m.ValueChanged = [&] { ++calls; };
  m.SetProgress(Money(5));
  m.SetState(MissionState::Complete);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(GlobalMarked());
  EXPECT_EQ(savejson::ToJson(m), R"({"missionId":0,"type":0,"progress":"5","state":1,"reward":"0"})");
}
