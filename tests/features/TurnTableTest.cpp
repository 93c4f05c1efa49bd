// The lucky wheel over the real "Turntable" package: the draw, the spin, the prize view and its pay.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include <array>

#include "data/Calculator.h"
#include "features/TurnTable.h"
#include "platform/device/Random.h"
#include "support/DailyPopupWorld.h"
#include "views/Turntable/UI_Get_AReward.h"
#include "views/Turntable/UI_Turntable.h"

namespace {

// Opens the wheel in the popup world, where Tap presses its buttons and Run lets the spin and the
// closing take their time.
class Wheel : public DailyPopupWorld {
 protected:
  std::shared_ptr<TurnTable> Open() {
    auto wheel = TurnTable::Open();
    EXPECT_TRUE(wheel);
    return wheel;
  }
  // The angle of the turning disc, which the tests compare with the spin's target and with the
  // rest position.
  static float Disc(const std::shared_ptr<TurnTable>& w) { return w->table->view->rotation(); }
};

}  // namespace

TEST(WheelSpin, TheStopAngleIsSlotTurnsAndJitter) {
  // Sixty degrees per slot, 360 per turn, plus the jitter: 5 x 60 + 5 x 360 + 29 = 2129. The last
  // value is the duration and plays no part in the angle.
  EXPECT_EQ((TurnTable::Spin{0, 3, 0, 4}).Rotation(), 1080.f);
  EXPECT_EQ((TurnTable::Spin{5, 5, 29, 4}).Rotation(), 2129.f);
}

// Seeded: every prize about as often as the others, the turns, jitter and length in their ranges.
TEST(WheelSpin, TheDrawIsUniformOverTheSixPrizes) {
  // The fixed seed makes each run draw the same sequence, so the counts below cannot vary by
  // chance.
  engine::Random random(99);
  std::array<int, 6> hits{};
  for (int i = 0; i < 6000; ++i) {
    const TurnTable::Spin s = TurnTable::DrawSpin(random);
    ASSERT_GE(s.slot, 0);
    ASSERT_LT(s.slot, 6);
    ++hits[static_cast<std::size_t>(s.slot)];
    ASSERT_GE(s.turns, 3);
    ASSERT_LE(s.turns, 5);
    // A jitter of at most 29 stays below half of a 60 degree slot, so the disc cannot stop on a
    // neighbouring prize.
    ASSERT_GE(s.jitter, -29);
    ASSERT_LE(s.jitter, 29);
    ASSERT_GE(s.duration, 4.f);
    ASSERT_LE(s.duration, 6.f);
  }
  // 6000 draws over six slots give 1000 each on average.
  for (int h : hits) EXPECT_NEAR(h, 1000, 150);
}

TEST_F(Wheel, PrizesShowTheRowOfTheOpeningLevel) {
  auto wheel = Open();
  EXPECT_EQ(wheel->table->m_Coin1->m_quota->text(), "+" + Calculator::GoldToString(Money(10)));
  EXPECT_EQ(wheel->table->m_Coin6->m_quota->text(), "+" + Calculator::GoldToString(Money(60)));
}

TEST_F(Wheel, ASpinStopsOnItsPrizeAndTheTakeButtonPaysItOnce) {
  auto wheel = Open();
  inside->GetRoom(RoomBase::RoomType::Management)->SetLevel(2);  // prizes stay those of the opening
  Tap(wheel->btn);
  ASSERT_TRUE(wheel->Spinning());
  EXPECT_GE(wheel->duration, 4.f);
  EXPECT_LE(wheel->duration, 6.f);
  Tap(wheel->btn);  // inert while turning
  // The longest spin is 6 s, so this covers any drawn length.
  Run(6.25f);
  EXPECT_FALSE(wheel->Spinning());
  // The disc turns the negative way, hence the sign.
  EXPECT_NEAR(Disc(wheel), -wheel->rotationTarget, 1e-3f);
  ASSERT_TRUE(wheel->getRewardIsOpen && wheel->getreward);
  const Money prize = wheel->rewardMoney;
  EXPECT_TRUE(prize == Money(10) || prize == Money(20) || prize == Money(30) || prize == Money(40) ||
              prize == Money(50) || prize == Money(60));
  EXPECT_EQ(wheel->getreward->m_RewardPopup->m_InCome->text(), "+" + Calculator::GoldToString(prize));
  // Read before both taps, so a second payment would show as twice the prize.
  const Money before = company->Gold();
  Tap(wheel->getreward->m_RewardPopup->m_BtnGot);
  Tap(wheel->getreward->m_RewardPopup->m_BtnGot);
  EXPECT_EQ(company->Gold(), before + prize);
  EXPECT_EQ(Disc(wheel), 0.f);
  EXPECT_FALSE(wheel->btn->onClick.isEmpty());  // ready for the next spin
}

TEST_F(Wheel, ClosingThePrizeViewPaysNothingAndAllowsTheNextSpin) {
  auto wheel = Open();
  Tap(wheel->btn);
  Run(6.25f);
  ASSERT_TRUE(wheel->getreward);
  const Money before = company->Gold();
  Tap(wheel->getreward->m_RewardPopup->m_closeButton);
  EXPECT_EQ(company->Gold(), before);
  EXPECT_TRUE(wheel->getreward->view->IsDisposed());
  Tap(wheel->btn);
  EXPECT_TRUE(wheel->Spinning());
}

TEST_F(Wheel, ClosingTheWheelMidSpinEndsTheSpinWithoutAPrize) {
  auto wheel = Open();
  // Counted with the wheel open, so closing it must leave one view fewer.
  const int before = OnRoot();
  Tap(wheel->btn);
  Run(1.0f);
  Tap(wheel->view->m_closeButton);
  EXPECT_FALSE(wheel->Spinning());
  // Eight seconds in total are past the longest spin, so an end that still fired would have opened
  // the prize view by now.
  Run(7.0f);
  EXPECT_FALSE(wheel->getreward);
  EXPECT_TRUE(wheel->view->view->IsDisposed());
  EXPECT_EQ(OnRoot(), before - 1);
}
#endif
