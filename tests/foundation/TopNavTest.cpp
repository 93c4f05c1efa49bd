// The top bar of a loaded level: the money and level labels, the level-up popup and its bonus, the
// settings switches and the layer of the top UI camera.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "BootWorld.h"
#include "data/Calculator.h"
#include "data/SaveData.h"
#include "foundation/MainPageController.h"
#include "foundation/ResLoadManager.h"
#include "foundation/TopNavController.h"
#include "foundation/VibrateHelper.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/ui/StageEngine.h"
#include "platform/ui/UI.h"
#include "views/SetUp/UI_SetUpPopup.h"
#include "views/UpgradeBenefits/UI_PopUpgradePlayerLevel.h"

namespace {

// Boots the game into a loaded level for each test and keeps pointers to the top bar and the
// company. The tests change the company's data, run a few frames so that the bar catches up, and
// then read the labels and buttons.
class TopNav : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalData& global = GlobalDataManager::GlobalData();
    // Set before the boot scene opens, so the whole load already sees both flags as true.
    global.IsNewGuide_1 = global.IsNewGuide_2 = true;
    world.OpenBootScene();
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use top and
    // company without checking them.
    ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
    world.Run(0.3f);
    ASSERT_TRUE(MainPageController::Instance());
    top = MainPageController::Instance()->topNavController.Get();
    ASSERT_TRUE(top);
    company = Company::Instance();
    ASSERT_TRUE(company);
  }
  // Enough orders for the next level at level `level`, and the bar refreshed.
  void ReadyToLevelUp(int level) {
    // The order count is set to exactly the number the table asks for at this level, the lowest
    // value that should make the level-up possible.
    company->SetPlayerLevel(level);
    company->companyData->SetOrderCount(Calculator::PlayerLevelOrderNum(level));
    world.Run(0.05f);
  }
  // Needs ReadyToLevelUp first: without a possible level-up the button has no click handler, and
  // no new popup would be opened.
  std::shared_ptr<UpgradeBenefits::UI_PopUpgradePlayerLevel> OpenLevelUp() {
    top->btnUpgrade->FireClick(false);
    return top->popUpgradePlayerLevel;
  }
  // Works only for views whose underlying object is a GButton.
  static void Press(const std::shared_ptr<UiView>& button) {
    std::dynamic_pointer_cast<fgui::GButton>(button->view)->FireClick(false);
  }

  BootWorld world{"topnav"};
  TopNavController* top = nullptr;
  Company* company = nullptr;
};

}  // namespace

TEST_F(TopNav, MoneyLabelFollowsTheMoneyText) {
  // The label keeps one decimal on both sides of a thousand: 1500 becomes 1.5K and 500 becomes
  // 500.0.
  for (auto [gold, text] : {std::pair{1500L, "1.5K"}, {500L, "500.0"}}) {
    company->SetGold(Money(gold));
    world.Run(0.05f);
    EXPECT_EQ(top->goldValue->text(), text);
  }
}

TEST_F(TopNav, LevelButtonOffersTheLevelUpOnlyWhileItIsPossible) {
  ReadyToLevelUp(3);
  EXPECT_EQ(top->levelText->text(), "升级");
  EXPECT_TRUE(top->upgradeTransition->playing());
  // The click handler itself comes and goes with the offer, so a press on the plain level label
  // has nothing to run.
  EXPECT_FALSE(top->btnUpgrade->onClick.isEmpty());
  company->companyData->SetOrderCount(0);
  world.Run(0.05f);
  EXPECT_EQ(top->levelText->text(), "LV3");
  EXPECT_FALSE(top->upgradeTransition->playing());
  EXPECT_TRUE(top->btnUpgrade->onClick.isEmpty());
  // The last level of the table never offers one.
  const int last = Calculator::CurrentTables().PlayerLevelLimit().second->PlayerLevel;
  // Twice the required orders are given, so a missing offer can only come from the end of the
  // level table.
  company->SetPlayerLevel(last);
  company->companyData->SetOrderCount(Calculator::PlayerLevelOrderNum(last) * 2);
  world.Run(0.05f);
  EXPECT_EQ(top->levelText->text(), "LV" + std::to_string(last));
  EXPECT_TRUE(top->btnUpgrade->onClick.isEmpty());
}

TEST_F(TopNav, LevelUpPaysItsBonusOnlyWithASuccessfulUpgradeAndOnce) {
  const int level = 3;
  const Money r3 = Calculator::PlayerUpgradeReward(level), r4 = Calculator::PlayerUpgradeReward(level + 1);
  struct Case {
    const char* name;
    bool advert;
    bool upgradePossibleAtPress;
    Money gain;
    int levelAfter;
  };
  // At level 3 a successful "take" brings in r3 twice, while the advert brings in r3 once and r4,
  // the reward of the next level, twice. When the upgrade is no longer possible, neither button
  // pays anything or raises the level.
  const Case cases[] = {
      {"take", false, true, r3 + r3, level + 1},
      {"advert", true, true, r3 + r4 + r4, level + 1},
      {"take, no longer possible", false, false, Money(0), level},
      {"advert, no longer possible", true, false, Money(0), level},
  };
  // The cases share one world, so gold, level and order count are set afresh each time.
  for (const Case& c : cases) {
    company->SetGold(Money(1000));
    ReadyToLevelUp(level);
    auto popup = OpenLevelUp();
    ASSERT_TRUE(popup) << c.name;
    EXPECT_EQ(popup->m_frame->m_InCome->text(), "+" + r3.ToString());
    EXPECT_EQ(popup->m_frame->m_Desc->text(), "恭喜！玩家等级提升至4级！");
    // The orders are taken away with the popup already open, so the upgrade has to be checked
    // again at the press; the check made on opening is not enough.
    if (!c.upgradePossibleAtPress) company->companyData->SetOrderCount(0);
    auto button = c.advert ? std::static_pointer_cast<UiView>(popup->m_frame->m_BtnAds)
                           : std::static_pointer_cast<UiView>(popup->m_frame->m_BtnGot);
    Press(button);
    // No frame runs between these three presses, so the popup is still waiting to close and its
    // buttons still exist. The gain below must be counted once all the same.
    Press(button);  // again during the closing delay
    Press(popup->m_frame->m_closeButton);
    world.Run(0.3f);
    EXPECT_EQ(company->Gold(), Money(1000) + c.gain) << c.name;
    EXPECT_EQ(company->PlayerLevel(), c.levelAfter) << c.name;
    EXPECT_TRUE(popup->view->IsDisposed()) << c.name;
  }
}

TEST_F(TopNav, ClosingTheLevelUpPopupChangesNothing) {
  company->SetGold(Money(1000));
  ReadyToLevelUp(2);
  auto popup = OpenLevelUp();
  Press(popup->m_frame->m_closeButton);
  Press(popup->m_frame->m_BtnGot);  // too late: the popup is closing
  world.Run(0.3f);
  EXPECT_TRUE(popup->view->IsDisposed());
  EXPECT_EQ(company->Gold(), Money(1000));
  EXPECT_EQ(company->PlayerLevel(), 2);
  // The orders were not spent, so the bar goes on offering the level-up.
  EXPECT_EQ(top->levelText->text(), "升级");
}

TEST_F(TopNav, SettingsSwitchesAreStoredAndApplied) {
  GlobalData& global = GlobalDataManager::GlobalData();
  ASSERT_TRUE(global.MusicSwitch());
  top->OpenSettingsPopup();
  auto popup = top->setUpPopup;
  ASSERT_TRUE(popup);
  auto bgm = ResLoadManager::Instance()->bgmSound;
  ASSERT_TRUE(bgm);
  Press(popup->m_SetUp->m_BtnMusic);
  EXPECT_FALSE(global.MusicSwitch());
  // Index 1 is the page the button shows when its switch is off.
  EXPECT_EQ(popup->m_SetUp->m_BtnMusic->m_c1->selectedIndex(), 1);
  EXPECT_EQ(bgm->Volume(), 0.f);
  EXPECT_TRUE(bgm->IsPlaying()) << "off is silence, not a stop";
  Press(popup->m_SetUp->m_BtnShock);
  EXPECT_FALSE(global.ShockSwitch());
  EXPECT_FALSE(VibrateHelper::bEnableVibrate);
  Press(popup->m_SetUp->m_closeButton);
  world.Run(0.3f);
  EXPECT_TRUE(popup->view->IsDisposed());
  Press(popup->m_SetUp->m_BtnMusic);  // a disposed popup's button does nothing more
  EXPECT_FALSE(global.MusicSwitch());
  // Puts the shock switch and the static vibration flag back, as the static outlives this test and
  // would leave vibration off for later ones.
  global.SetShockSwitch(true);
  VibrateHelper::bEnableVibrate = true;
}

TEST_F(TopNav, TopBarObjectsMoveToTheTopCameraLayerOnce) {
  const int tfui = engine::Layers::NameToLayer("TFUI");
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(top->childObjects.empty());
  for (auto& n : top->childObjects) EXPECT_EQ(n->Layer(), tfui) << n->Name();
  auto* late = engine::Node::Create("late");
  late->SetParent(top->topNav->view->displayObject()->node());
  // Frames have to run here, otherwise a layer move repeated every frame would go unnoticed.
  world.Run(0.05f);
  EXPECT_NE(late->Layer(), tfui) << "an object added after the first frame stays where it is";
}

#endif
