// The pool of recruitable cards that the rider manager keeps: owned riders' cards are out of it.
#include <gtest/gtest.h>

#include "tests/delivery/ManagerWorld.h"

using RiderCards = ManagerWorld;

namespace {
// Keeps the pool's own order, so the comparisons below check the order of the cards as well as
// which ones are there.
std::vector<std::string> Cards(const CardPoolBig& pool, Quality q) {
  std::vector<std::string> out;
  for (const auto& row : pool.Available(q)) out.push_back(*row.Name);
  return out;
}
}  // namespace

TEST_F(RiderCards, AFullPoolSortsTheCardsByQualityInFileOrder) {
  auto pool = CardPoolBig::Create();
  EXPECT_EQ(Cards(*pool, Quality::Normal), (std::vector<std::string>{"A", "E"}));
  EXPECT_EQ(Cards(*pool, Quality::Hero), std::vector<std::string>{"F"});
  EXPECT_EQ(pool->cards.size(), 6u);
  // One speed row for each of the five qualities in the sheet, while the six cards include two
  // Normal ones.
  EXPECT_EQ(pool->templates.size(), 5u);
  EXPECT_FLOAT_EQ(pool->templates.at(Quality::Rare).DefaultSpeed, 4.0f);
  EXPECT_EQ(pool->RatioList.size(), 4u);
}

TEST_F(RiderCards, EmployTakesACardOutAndDismissPutsItBackAtTheEnd) {
  auto pool = CardPoolBig::Create();
  pool->OnEmploy("A");
  EXPECT_EQ(Cards(*pool, Quality::Normal), std::vector<std::string>{"E"});
  // A was first in the file but is appended on its return, which gives E, A.
  pool->OnDisMiss("A");
  pool->OnDisMiss("A");  // listed once, whatever the calls
  EXPECT_EQ(Cards(*pool, Quality::Normal), (std::vector<std::string>{"E", "A"}));
  pool->OnEmploy("Nobody");
  pool->OnDisMiss("Nobody");
  std::size_t total = 0;
  // Sums over every quality, so a card filed under a wrong one or an unknown name let in would
  // show. Six are expected, as at the start.
  for (int q = 0; q <= static_cast<int>(Quality::Hero); ++q) total += pool->Available(static_cast<Quality>(q)).size();
  EXPECT_EQ(total, 6u);
}

TEST_F(RiderCards, TheManagersPoolFollowsHiringAndFiring) {
  ASSERT_NE(Hire("E"), nullptr);
  EXPECT_EQ(Cards(*Mgr()->CardPool, Quality::Normal), std::vector<std::string>{"A"});
  // Dismissal takes the rider's record, not its name. E returns behind A, which here happens to
  // equal the file order.
  Mgr()->DismissalDeliveryman(Mgr()->GetDeliveryManByName("E")->data);
  EXPECT_EQ(Cards(*Mgr()->CardPool, Quality::Normal), (std::vector<std::string>{"A", "E"}));
}
