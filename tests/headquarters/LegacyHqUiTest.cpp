// The older headquarters components that no code places: the gold label, the upgrade button and the
// confirmation holder.
#include <gtest/gtest.h>

#include "data/Calculator.h"
#include "headquarters/ConstructionAndContractingCtl.h"
#include "headquarters/TitleCompanyGold.h"
#include "headquarters/UpgradeRoomUI.h"
#include "support/HqWorld.h"

namespace {

class LegacyHqUi : public HqWorld {
protected:
  // The company comes last, after the sheets are bound; UpgradeRoomUI expects to find it when it
  // is added.
  void SetUp() override {
    HqWorld::SetUp();
    LoadUiPackages({"CommonResource", "Popup"});
    Bind(RoomSheets());
    hq = MakeCompany();
  }
  void TearDown() override {
    DropUiPackages();
    HqWorld::TearDown();
  }
  void Run(float seconds) {
    // The small slack keeps float rounding from adding a frame: 0.3 s is 15 frames of 0.02 s.
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) Frame();
  }
  static void SetGold(long gold) { GlobalDataManager::Player()->SetGold(Money(gold)); }
  Company* hq = nullptr;
};

}  // namespace

TEST_F(LegacyHqUi, GoldLabelWritesOnItsFirstStepAndWhenTheGoldChanges) {
  SetGold(0);
  auto* label = Make("TextCompanyGoldSum")->AddComponent<engine::CanvasText>();
  auto* title = Make("Title")->AddComponent<TitleCompanyGold>();
  Run(0.3f);
  EXPECT_EQ(label->text, "") << "no text set: nothing";
  title->TextCompanyGoldSum = label;
  Run(0.22f);
  EXPECT_EQ(label->text, Calculator::GoldToString(Money(0))) << "starts from -1, so 0 is written";
  // Foreign text shows whether the label is rewritten, since the same gold would produce the same
  // words.
  label->text = "changed elsewhere";
  Run(0.22f);
  EXPECT_EQ(label->text, "changed elsewhere") << "same gold: not rewritten";
  SetGold(25000);
  Run(0.22f);
  EXPECT_EQ(label->text, "25.0K");
}

TEST_F(LegacyHqUi, UpgradeButtonIsFoundAmongTheDescendantsAndDoesNothing) {
  engine::Node* root = Make("UpgradeRoom");
  // Two levels below the root, so a search of direct children alone would miss it.
  auto* button = Make("BtnUpgrade", Make("Panel", root))->AddComponent<engine::CanvasButton>();
  SetGold(1000);
  auto* ui = root->AddComponent<UpgradeRoomUI>();
  // Both references are set as soon as the component is added, before a frame runs.
  EXPECT_EQ(ui->btnUpgrade.Get(), button);
  EXPECT_EQ(ui->company.Get(), hq);
  Frame();
  button->Click();
  EXPECT_EQ(GlobalDataManager::Player()->Gold(), Money(1000));
}

TEST_F(LegacyHqUi, ConfirmationHolderClosesOnceAndGoesWithItsObject) {
  auto* ctl = Make("Holder")->AddComponent<ConstructionAndContractingCtl>();
  // Turns false once the component is destroyed, which the raw pointer cannot tell.
  engine::Ref<ConstructionAndContractingCtl> ref(ctl);
  ctl->Init();
  // Kept apart from the holder, so that its disposal can still be checked after the holder is
  // gone.
  auto view = ctl->view;
  ASSERT_TRUE(view && view->view->parent());
  auto close = fgui::Cast<fgui::GButton>(view->m_n1->m_closeButton);
  close->FireClick();
  close->FireClick();  // during the closing delay
  EXPECT_EQ(view->m_c1->selectedIndex(), 1);
  // The closing delay ends between 0.2 s and 0.34 s after the click.
  Run(0.2f);
  EXPECT_TRUE(ref);
  EXPECT_FALSE(view->view->IsDisposed());
  Run(0.14f);
  EXPECT_TRUE(view->view->IsDisposed());
  EXPECT_FALSE(ref) << "its object is destroyed";

  // Destroyed before its close: the view goes with it and no wait is left behind.
  auto* early = Make("Early")->AddComponent<ConstructionAndContractingCtl>();
  early->Init();
  auto earlyView = early->view;
  fgui::Cast<fgui::GButton>(earlyView->m_n1->m_closeButton)->FireClick();
  engine::Destroy(early->GetNode());
  // Destroy takes effect with the frame, so the view is checked after it.
  Frame();
  EXPECT_TRUE(earlyView->view->IsDisposed());
  // Runs past the closing delay, when a wait left behind would act on the destroyed holder.
  Run(0.4f);
}
