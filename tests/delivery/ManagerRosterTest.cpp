// The roster of owned riders: enumeration order across firings, index, counts and levels.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/delivery/ManagerWorld.h"

using RiderRoster = ManagerWorld;

TEST_F(RiderRoster, ANewRiderTakesThePlaceOfTheLatestFiredOne) {
  struct Case {
    std::vector<std::string> hired, fired, hiredAfter, order;
  } cases[] = {
      {{"A", "B", "C"}, {"B"}, {"D"}, {"A", "D", "C"}},
      {{"A", "B", "C"}, {"B", "C"}, {"D", "E"}, {"A", "E", "D"}},
      {{"A", "B", "C"}, {"C", "A"}, {"D", "E", "F"}, {"D", "B", "E", "F"}},
      {{"A", "B"}, {"A"}, {"A"}, {"A", "B"}},  // hired again into its own old place
      {{"A", "B"}, {}, {"C"}, {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    for (const auto& n : c.hired) ASSERT_NE(Hire(n), nullptr) << n;
    for (const auto& n : c.fired) Mgr()->DismissalDeliveryman(Mgr()->GetDeliveryManByName(n)->data);
    Frame();
    for (const auto& n : c.hiredAfter) ASSERT_NE(Hire(n), nullptr) << n;
    EXPECT_EQ(Names(), c.order);
    std::vector<std::string> byIndex;
    for (int i = 0; i < Mgr()->AllDeliveryMenCount(); ++i) byIndex.push_back(Mgr()->GetDeliverymanByIndex(i)->Name());
    EXPECT_EQ(byIndex, c.order);
    // A new level for the next case: vacant places would carry over otherwise.
    for (const auto& n : c.order) Mgr()->DismissalDeliveryman(Mgr()->GetDeliveryManByName(n)->data);
    Frame();
    ASSERT_TRUE(Town().GetDeliverymans().empty());
    engine.DestroyImmediate(Mgr());
  }
}

TEST_F(RiderRoster, IndexOutsideTheRosterAndLevelCounts) {
  for (const char* n : {"A", "B", "C"}) ASSERT_NE(Hire(n), nullptr);
  const int count = Mgr()->AllDeliveryMenCount();
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Mgr()->GetDeliverymanByIndex(-1), nullptr);
  EXPECT_EQ(Mgr()->GetDeliverymanByIndex(count), nullptr);
  EXPECT_EQ(Mgr()->GetDeliverymanByIndex(count - 1)->Name(), "C");
  EXPECT_EQ(Mgr()->GetManCountLimitLevel(1), count);
  Mgr()->GetDeliveryManByName("B")->data->SetLevel(4);
  Mgr()->GetDeliveryManByName("C")->data->SetLevel(2);
  EXPECT_EQ(Mgr()->GetManCountLimitLevel(2), 2);
  EXPECT_EQ(Mgr()->GetManCountLimitLevel(4), 1);
  EXPECT_EQ(Mgr()->GetManCountLimitLevel(5), 0);
  EXPECT_EQ(Mgr()->GetDeliveryManByName("Nobody"), nullptr);
}

// The walk is over the riders owned when it began: one hired by the action is not visited, one
// destroyed by it is skipped.
TEST_F(RiderRoster, AWalkOverTheRidersSurvivesHiringAndDestroyingOnTheWay) {
  for (const char* n : {"A", "B", "C"}) ASSERT_NE(Hire(n), nullptr);
  std::vector<std::string> visited;
  Mgr()->ForEachDeliveryMen([&](DeliveryRider* r) {
    visited.push_back(r->Name());
    if (r->Name() == "A") {
      ASSERT_NE(Hire("D"), nullptr);
      engine.DestroyImmediate(Mgr()->GetDeliveryManByName("B")->GetNode());
    }
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"A", "C"}));
  std::vector<std::string> now = Names();
  std::sort(now.begin(), now.end());
  EXPECT_EQ(now, (std::vector<std::string>{"A", "C", "D"}));
  EXPECT_EQ(Mgr()->AllDeliveryMenCount(), 3);
}
