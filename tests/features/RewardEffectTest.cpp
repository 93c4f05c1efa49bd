// The two reward effects in the middle of the main screen: how long each shows, and the top bar's
// light of the experience effect.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "features/ExperienceGiftBoxEffect.h"
#include "features/OnlineGotRewardEffect.h"
#include "foundation/MainPageController.h"
#include "support/DailyPopupWorld.h"
#include "views/Top/UI_TopNav.h"

namespace {

class Effects : public DailyPopupWorld {
 protected:
  void SetUp() override {
    DailyPopupWorld::SetUp();
    widget = MainPage::UI_MainTabWidget::CreateInstance();
    // Create is not given a parent; the effects find the main screen through this static pointer,
    // so it is set before each test.
    MainPageController::maintableWidget = widget;
  }
  void TearDown() override {
    widget.reset();
    DailyPopupWorld::TearDown();
  }
  // On the widget means that the effect exists, is not disposed and hangs directly under the main
  // view.
  bool OnWidget(const std::shared_ptr<fgui::GComponent>& effect) const {
    return effect && !effect->IsDisposed() && effect->parent() == widget->view;
  }
  std::shared_ptr<MainPage::UI_MainTabWidget> widget;
};

}  // namespace

TEST_F(Effects, TheCoinShowerStaysOneAndAQuarterSeconds) {
  auto coins = OnlineGotRewardEffect::Create();
  coins->EffectRun();
  // A reference of its own, so the component can still be asked for its state after the controller
  // is released and the effect disposed.
  const auto shown = coins->effect;
  coins.reset();  // the caller leaves it to itself
  EXPECT_TRUE(OnWidget(shown));
  Run(1.0f);
  EXPECT_TRUE(OnWidget(shown));
  // Checks at 1.0 s and 1.5 s enclose the end at 1.25 s.
  Run(0.5f);
  EXPECT_TRUE(shown->IsDisposed());
}

TEST_F(Effects, TheExperienceEffectLightsTheLevelButtonForItsLastHalfSecond) {
  auto topNav = Top::UI_TopNav::CreateInstance();
  auto light = topNav->m_TitleCompanyPlayerLevel->m_BtnUpgrade->m_light;
  // Switched off first, so that a light seen later is the effect's work.
  light->SetVisible(false);
  auto effect = ExperienceGiftBoxEffect::Create(topNav);
  effect->EffectRun();
  const auto shown = effect->effect;
  effect.reset();
  // The checks fall at 1.0, 1.5 and 2.0 s: dark, lit, then dark again with the effect disposed.
  Run(1.0f);
  EXPECT_TRUE(OnWidget(shown));
  EXPECT_FALSE(light->visible());
  Run(0.5f);
  EXPECT_TRUE(light->visible());
  EXPECT_TRUE(OnWidget(shown));
  Run(0.5f);
  EXPECT_FALSE(light->visible());
  EXPECT_TRUE(shown->IsDisposed());
}
#endif
