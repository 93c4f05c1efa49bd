// The room bubbles of the headquarters and their build and upgrade confirmations, through the real
// Popup package views.
#include <gtest/gtest.h>

#include "headquarters/HudRoomTouchPop.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/ui/UI.h"
#include "support/HqWorld.h"

namespace {

using T = RoomBase::RoomType;

class RoomBubble : public HqWorld {
protected:
  void SetUp() override {
    HqWorld::SetUp();
    LoadUiPackages({"CommonResource", "Popup"});
    Bind(RoomSheets());
  }
  void TearDown() override {
    MergeGameMain3D::isGame = false;
    DropUiPackages();
    HqWorld::TearDown();
  }
  // The interior, the headquarters and `gold`, with every room started.
  void Start(long gold) {
    inside = MakeInterior();
    hq = MakeCompany();
    SetGold(gold);
    Frame();
  }
  static void SetGold(long gold) { GlobalDataManager::Player()->SetGold(Money(gold)); }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) Frame();
  }
  RoomBase* Get(T t) { return inside->GetRoom(t); }
  static HudRoomTouchPop& Bubble(RoomBase* r) { return *r->hudRoomTouch; }
  static void TapBubble(RoomBase* r) { fgui::Cast<fgui::GButton>(Bubble(r).btnBuild->view)->FireClick(); }
  static std::shared_ptr<Popup::UI_ConstructionAndContracting> Body(RoomBase* r) {
    return Bubble(r).popup ? Bubble(r).popup->Body() : nullptr;
  }
  static void Confirm(RoomBase* r) { Body(r)->m_BtnConstructionAndContracting->view->onClick.Call(); }

  CompanyInside* inside = nullptr;
  Company* hq = nullptr;
};

}  // namespace

TEST_F(RoomBubble, EveryRoomGetsItsBubbleOnItsHolderFacingTheInteriorCamera) {
  Start(0);
  for (RoomBase* room : inside->Rooms()) {
    SCOPED_TRACE(room->GetNode()->Name());
    ASSERT_TRUE(room->hudRoomTouch);
    engine::Node* holder = room->upgradeUI.Get();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->Name(), room->GetNode()->Name() + "PopUI");
    EXPECT_EQ(Bubble(room).bindGameObject.Get(), holder);
    EXPECT_EQ(holder->LocalScale().x, -0.05f);
    EXPECT_EQ(holder->LocalScale().y, 0.05f);
    EXPECT_NEAR(holder->LocalEulerAngles().x, 60.08f, 1e-3f);
    EXPECT_NEAR(holder->LocalEulerAngles().y, 61.f, 1e-3f);
    EXPECT_TRUE(Bubble(room).view->view->displayObject()->IsEnableCameraMove);
    // The rooms that build themselves show the upgrade icon; the others keep the package's icon.
    const bool upgradeIcon = Bubble(room).popImg->url() == HudRoomTouchPop::kUpgradeIcon;
    EXPECT_EQ(upgradeIcon, room->Enable());
  }
}

TEST_F(RoomBubble, RoomAtItsLastLevelHidesItsBubbleAfterTheCheckDelay) {
  // Research at level 3 (its last row) before the rooms start; training one below.
  for (auto [name, level] : {std::pair{"科研室", 3}, std::pair{"培训室", 2}}) {
    auto record = Town().GetRoomData(name);
    record->SetStatus(true);
    record->SetLevel(level);
  }
  Start(1000);
  engine::Node* research = Get(T::Research)->upgradeUI.Get();
  engine::Node* train = Get(T::Train)->upgradeUI.Get();
  Run(0.14f);
  EXPECT_TRUE(research->ActiveSelf()) << "not before the delay";
  Run(0.1f);
  EXPECT_FALSE(research->ActiveSelf());
  EXPECT_TRUE(train->ActiveSelf());
  // Reaching the last level hides it the same way.
  ASSERT_TRUE(Get(T::Train)->Upgrade());
  Run(0.24f);
  EXPECT_FALSE(train->ActiveSelf());
}

TEST_F(RoomBubble, BuildFromTheBubbleSwitchesTheSameBubbleToUpgrade) {
  Start(1000);
  RoomBase* hr = Get(T::Hr);
  HudRoomTouchPop* bubble = hr->hudRoomTouch.get();
  TapBubble(hr);
  auto body = Body(hr);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->m_TextTitle->text(), "建造");
  EXPECT_EQ(body->m_TextFire->text(), "H0");
  EXPECT_EQ(body->m_Title->text(), "人力资源部");
  EXPECT_EQ(body->m_Level->text(), "");
  EXPECT_EQ(body->m_img->url(), "ui://sn18zihkhb0y1i");
  EXPECT_EQ(body->m_arrow->scaleX(), 0.f);
  EXPECT_EQ(body->m_BtnConstructionAndContracting->m_SigMoney->text(), "建造");
  Confirm(hr);
  EXPECT_TRUE(hr->Enable());
  EXPECT_EQ(hr->Level(), 1);
  EXPECT_EQ(GlobalDataManager::Player()->Gold(), Money(1000)) << "building is free";
  EXPECT_EQ(hr->hudRoomTouch.get(), bubble);
  EXPECT_EQ(bubble->popImg->url(), HudRoomTouchPop::kUpgradeIcon);
  Run(0.32f);
  EXPECT_TRUE(body->view->IsDisposed() || !body->view->onStage());

  TapBubble(hr);
  ASSERT_TRUE(Body(hr));
  EXPECT_EQ(Body(hr)->m_TextTitle->text(), "升级");
  EXPECT_EQ(Body(hr)->m_Level->text(), "1/3");
  EXPECT_EQ(Body(hr)->m_TextFire->text(), "H1");
  EXPECT_EQ(Body(hr)->m_BtnConstructionAndContracting->m_SigMoney->text(), "200.0");
}

TEST_F(RoomBubble, DoubleTapOnTheUpgradeConfirmUpgradesOnce) {
  Start(1000);  // enough for more than one upgrade of the training room
  RoomBase* train = Get(T::Train);
  train->EnableRoom();
  TapBubble(train);
  auto popup = Bubble(train).popup;
  Confirm(train);
  Confirm(train);  // during the closing delay
  EXPECT_EQ(train->Level(), 2);
  EXPECT_EQ(GlobalDataManager::Player()->Gold(), Money(800));
  EXPECT_EQ(popup->View()->m_c1->selectedIndex(), 1);
  Run(0.2f);
  fgui::Cast<fgui::GButton>(Body(train)->m_closeButton)->FireClick();  // so is the close button
  Confirm(train);
  Run(0.12f);
  EXPECT_TRUE(popup->View()->view->IsDisposed());
  EXPECT_EQ(train->Level(), 2);
}

TEST_F(RoomBubble, UnaffordableUpgradeShowsADisabledConfirmAndRefusedOneKeepsThePopupOpen) {
  Start(150);
  RoomBase* sofa = Get(T::Sofa);  // built at level 1, the next level costs 200
  TapBubble(sofa);
  auto btn = Body(sofa)->m_BtnConstructionAndContracting;
  EXPECT_EQ(btn->m_button->selectedPage(), "disabled");
  EXPECT_FALSE(btn->view->touchable());
  Confirm(sofa);
  EXPECT_EQ(sofa->Level(), 1);

  // Affordable when opened, spent elsewhere before the confirm: refused, the popup stays.
  SetGold(250);
  TapBubble(sofa);
  SetGold(10);
  Confirm(sofa);
  EXPECT_EQ(sofa->Level(), 1);
  EXPECT_FALSE(Bubble(sofa).popup->Closing());
  SetGold(250);
  Confirm(sofa);
  EXPECT_EQ(sofa->Level(), 2);
  EXPECT_TRUE(Bubble(sofa).popup->Closing());
}

TEST_F(RoomBubble, TapsDoNothingWhileTheMiniGameRuns) {
  Start(1000);
  MergeGameMain3D::isGame = true;
  TapBubble(Get(T::Train));
  TapBubble(Get(T::Sofa));
  EXPECT_FALSE(Bubble(Get(T::Train)).popup);
  EXPECT_FALSE(Bubble(Get(T::Sofa)).popup);
  EXPECT_EQ(fgui::GRoot::inst()->numChildren(), 0);
}

TEST_F(RoomBubble, RoomGoneDuringTheCheckOrWithItsPopupOpenIsSafe) {
  Start(1000);
  RoomBase* train = Get(T::Train);
  TapBubble(train);
  auto popup = Bubble(train).popup;
  engine::Destroy(train->GetNode());  // before the 0.2 s check ran
  Frame();
  Run(0.3f);
  // The popup still works: its confirm finds no room, builds nothing and closes it.
  popup->Body()->m_BtnConstructionAndContracting->view->onClick.Call();
  EXPECT_FALSE(Town().GetRoomData("培训室")->Status());
  Run(0.32f);
  EXPECT_TRUE(popup->View()->view->IsDisposed());
}

TEST_F(RoomBubble, DisposedBubbleLeavesTheRoomsEvents) {
  Start(1000);
  RoomBase* spa = Get(T::Spa);
  spa->hudRoomTouch.reset();  // disposes it
  spa->EnableRoom();           // a dangling handler would be reached here
  spa->SetLevel(2);
  EXPECT_TRUE(spa->Upgrade());
  Run(0.3f);
  EXPECT_EQ(spa->Level(), 3);
}
