#pragma once
// The daily features' level with the real UI packages loaded, a tween runner and every daily table
// of the tests (sign-in, wheel, online reward, offline income at research level 0).
#include <memory>
#include <string>

#include "foundation/ui/UiPackageList.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/UI.h"
#include "support/FeatureWorld.h"

inline Sheets DailyPopupSheets() {
  Sheets s = DailySheets();
  s["DailySign"] = "CompanyLevel,Day1,Day2,Day3,Day4,Day5,Day6,Day7\n1,100,200,300,400,500,600,700\n"
                   "2,1000,2000,3000,4000,5000,6000,7000\n";
  s["WheelMoney"] = "CompanyLevel,Slot1Money,Slot2Money,Slot3Money,Slot4Money,Slot5Money,Slot6Money\n"
                    "1,10,20,30,40,50,60\n2,100,200,300,400,500,600\n";
  s["OnlineTime"] = "CompanyLevel,OnlineTimeMoney\n1,5000\n2,6000\n";
  return s;
}

class DailyPopupWorld : public FeatureWorld {
 protected:
  void SetUp() override {
    FeatureWorld::SetUp();
    Bind(DailyPopupSheets());
    fgui::UIPackage::ResetReaders();
    ASSERT_TRUE(RegisterUiPackages(std::string(MORVENFOLD_SOURCE_DIR) + "/Assets", true));
    tweens = std::make_unique<engine::TweenRunner>(engine);
  }
  void TearDown() override {
    fgui::GRoot::inst()->RemoveChildren(0, -1, true);
    tweens.reset();
    fgui::UIPackage::RemoveAllPackages();
    FeatureWorld::TearDown();
  }
  // Children of the UI root not disposed: the popups and views on top.
  static int OnRoot() {
    auto root = fgui::GRoot::inst();
    int n = 0;
    for (int i = 0; i < root->numChildren(); ++i)
      if (auto c = root->GetChildAt(i); c && !c->IsDisposed()) ++n;
    return n;
  }
  static void Tap(const std::shared_ptr<fgui::GObject>& button) {
    ASSERT_TRUE(button);
    button->onClick.Call();
  }
  static void Tap(const std::shared_ptr<UiView>& button) {
    ASSERT_TRUE(button);
    Tap(button->view);
  }

  std::unique_ptr<engine::TweenRunner> tweens;
};
