// Tip coins: how they pay (path, factor, once), the four-coin cap, expiry, taps on the building and
// stacking in the physics world.
#include <gtest/gtest.h>

#include "incidents/BoostMarkers.h"
#include "platform/components/Renderers.h"
#include "platform/physics/Rigidbody.h"
#include "town/ResidentTestWorld.h"

namespace {

class RewardTest : public ResidentWorld {};

Reward* Newest(Resident* r) { return r->Coins().empty() ? nullptr : r->Coins().back().Get(); }

TEST_F(RewardTest, PickUpPaysOnceThroughTheRewardPathByHandAndThroughGoldByTheBranch) {
  // The reward path doubles under the headquarters' double-revenue marker, plain income does not:
  // that tells the two paths apart. Factor 1.9 counts once.
  company->GetNode()->AddComponent<DoubleRevenueBufferGroup::Buffer>();
  enum class First { TapBuilding, TapCoin, Branch };
  struct Case {
    First first;
    bool branchAgain;  // the branch collects while the first pick-up is under way
    long paid;
  };
  const Case cases[] = {
      {First::TapBuilding, false, 200}, {First::TapCoin, false, 200}, {First::Branch, false, 100},
      {First::TapBuilding, true, 200},  {First::Branch, true, 100},
  };
  Rest* rest = MakeRest(false);
  Resident* home = MakeResidents({"楼A"})[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first " << static_cast<int>(c.first) << " branch again " << c.branchAgain);
    company->SetGold(Money(0));
    home->AddTippingCoin(Money(100));
    engine::Ref<Reward> coin = Newest(home);
    ASSERT_TRUE(coin);
    EXPECT_EQ(rest->pickupLst.back().Get(), coin.Get());
    switch (c.first) {
      case First::TapBuilding: home->TouchBuilding(); break;
      case First::TapCoin: coin->OnMouseDown(); break;
      case First::Branch: rest->CollectRewards(); break;
    }
    EXPECT_TRUE(coin->_picked);
    EXPECT_TRUE(home->Coins().empty()) << "a picked coin leaves the building's list";
    EXPECT_FALSE(coin->GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_FALSE(coin->GetComponent<engine::BoxCollider>()->Enabled());
    engine::Node* fx = coin->GetNode()->Find("Fx_Reward(Clone)");
    ASSERT_TRUE(fx);
    EXPECT_TRUE(fx->GetComponent<engine::ParticleSystem>()->IsPlaying());
    if (c.branchAgain) rest->CollectRewards();
    home->TouchBuilding();  // nothing left to tap
    RunFor(0.7f);
    EXPECT_EQ(Gold(), Money(0)) << "pays 0.8 s after the pick";
    if (c.branchAgain) coin->Pickup(true);
    RunFor(0.2f);
    EXPECT_EQ(Gold(), Money(c.paid));
    EXPECT_FALSE(coin);
    RunFor(2.0f);
    EXPECT_EQ(Gold(), Money(c.paid));
  }
}

TEST_F(RewardTest, CreditCountsTheWholeIncomeFactorOnly) {
  const std::pair<int, long> cases[] = {{0, 100}, {1, 100}, {2, 200}, {3, 200}};  // factors 1, 1.9, 2.5, 2.8
  for (auto [level, credit] : cases) {
    inside->GetRoom(RoomBase::RoomType::Management)->SetLevel(level);
    EXPECT_EQ(Reward::Credit(Money(100)), Money(credit)) << "room level " << level;
  }
}

TEST_F(RewardTest, FourCoinsAtMostAndExpiredCoinsGiveTheirPlaceBack) {
  MakeRest(false);
  Resident* home = MakeResidents({"楼A"})[0];
  for (int i = 0; i < 5; ++i) home->AddTippingCoin(Money(10));
  ASSERT_EQ(home->Coins().size(), 4u) << "the fifth tip is lost";
  home->TouchBuilding();
  EXPECT_EQ(home->Coins().size(), 3u);
  home->AddTippingCoin(Money(10));
  EXPECT_EQ(home->Coins().size(), 4u) << "a picked coin frees a place";
  // Two neighbours expire; both places come back at the next tip.
  home->Coins()[1]->SetLife(0.01f);
  home->Coins()[2]->SetLife(0.01f);
  Frame();
  Frame();
  home->AddTippingCoin(Money(10));
  EXPECT_EQ(home->Coins().size(), 3u);
  for (const auto& c : home->Coins()) EXPECT_TRUE(c);
  // All of them expired: the building keeps receiving tips.
  for (const auto& c : home->Coins()) c->SetLife(0.01f);
  Frame();
  Frame();
  home->AddTippingCoin(Money(10));
  ASSERT_EQ(home->Coins().size(), 1u);
  EXPECT_TRUE(home->Coins()[0]);
}

TEST_F(RewardTest, CoinLeftForItsLifeVanishesUnpaid) {
  Rest* rest = MakeRest(false);
  Resident* home = MakeResidents({"楼A"})[0];
  home->AddTippingCoin(Money(100));
  engine::Ref<Reward> coin = Newest(home);
  RunFor(299.5f, 0.1f);
  ASSERT_TRUE(coin);
  RunFor(1.0f, 0.1f);
  EXPECT_FALSE(coin);
  EXPECT_EQ(Gold(), Money(0));
  rest->CollectRewards();  // the branch skips it
  home->TouchBuilding();   // and so does a tap
  RunFor(1.0f);
  EXPECT_EQ(Gold(), Money(0));
}

TEST_F(RewardTest, CoinPickedJustBeforeItsEndStillPays) {
  MakeRest(false);
  Resident* home = MakeResidents({"楼A"})[0];
  home->AddTippingCoin(Money(100));
  Reward* coin = Newest(home);
  coin->SetLife(0.3f);
  home->TouchBuilding();
  RunFor(1.0f);
  EXPECT_EQ(Gold(), Money(100));
}

TEST_F(RewardTest, TapOnTheBuildingPicksTheNewestLiveCoinOrNone) {
  MakeRest(false);
  Resident* home = MakeResidents({"楼A"})[0];
  home->AddTippingCoin(Money(100));
  home->AddTippingCoin(Money(30));
  home->AddTippingCoin(Money(5));
  engine::Ref<Reward> oldest = home->Coins()[0], middle = home->Coins()[1], newest = home->Coins()[2];
  newest->SetLife(0.01f);
  Frame();
  Frame();
  ASSERT_FALSE(newest);
  // Gone in this very frame: destroyed but not yet removed.
  engine::Destroy(middle->GetNode());
  home->TouchBuilding();
  EXPECT_TRUE(oldest->_picked);
  RunFor(1.0f);
  EXPECT_EQ(Gold(), Money(100));
  home->TouchBuilding();  // only destroyed coins are left, or none
  RunFor(1.0f);
  EXPECT_EQ(Gold(), Money(100));
}

TEST_F(RewardTest, CoinsStackWhenTheyTouchAndRestOnTheRoofOtherwise) {
  MakeRest(false);
  Resident* home = MakeResidents({"楼A"})[0];
  home->AddTippingCoin(Money(1));
  engine::Ref<Reward> lower = Newest(home);
  auto* lowerBody = lower->GetComponent<engine::Rigidbody>();
  EXPECT_FLOAT_EQ(lower->GetNode()->Position().y, 20.0f);
  RunFor(3.0f);
  const float roofY = lower->GetNode()->Position().y;
  EXPECT_NEAR(roofY, 2.2f, 0.1f) << "lands on the roof";
  EXPECT_TRUE(lowerBody->UseGravity()) << "the roof is no coin";
  EXPECT_EQ(lowerBody->Constraints(), engine::FreezeNone);

  home->AddTippingCoin(Money(1));
  engine::Ref<Reward> upper = Newest(home);
  EXPECT_NEAR(upper->GetNode()->Position().y, roofY + 20.0f, 1e-3f);
  RunFor(3.0f);
  const int frozen = engine::FreezePosition | engine::FreezeRotationX | engine::FreezeRotationZ;
  for (Reward* c : {lower.Get(), upper.Get()}) {
    auto* body = c->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(body->UseGravity());
    EXPECT_EQ(body->Constraints(), frozen);
  }
  // They met at some 20 units a second and may sink into each other before they freeze.
  const float upperY = upper->GetNode()->Position().y, lowerY = lower->GetNode()->Position().y;
  EXPECT_GT(upperY, lowerY);
  EXPECT_LT(upperY, roofY + 1.0f);
  RunFor(2.0f);
  EXPECT_FLOAT_EQ(upper->GetNode()->Position().y, upperY) << "frozen where they touched";
  EXPECT_FLOAT_EQ(lower->GetNode()->Position().y, lowerY);
}

}  // namespace
