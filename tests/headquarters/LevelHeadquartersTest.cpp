#include <gtest/gtest.h>

#include "data/Calculator.h"
#include "foundation/BootWorld.h"
#include "foundation/MainPageController.h"
#include "foundation/ScenePlace.h"
#include "foundation/UiHooks.h"
#include "foundation/ui/UiPackageManager.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/CompanyPageController.h"
#include "headquarters/HudRoomTouchPop.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/StageCamera.h"
#include "platform/ui/StageEngine.h"
#include "town/EasyCamera.h"
#include "town/SceneSwitcherController.h"
#include "views/MainPage/UI_MainTabWidget.h"
#include "views/Top/UI_TopNav.h"

// The shipped scenes and tables of "shipin" through a real level load.
TEST(LevelHeadquarters, FreshLevelHasItsNewGameRoomsAndMoney) {
  BootWorld world("hq");
  world.OpenBootScene();
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
  world.Run(0.5f);
  CompanyInside* inside = CompanyInside::Instance();
  ASSERT_TRUE(inside);
  ASSERT_EQ(inside->Rooms().size(), 9u);
  for (int t = 0; t < 9; ++t) {
    RoomBase* room = inside->GetRoom(static_cast<RoomBase::RoomType>(t));
    ASSERT_TRUE(room) << t;
    const bool built = t == 0 || t == 1 || t == 5;
    EXPECT_EQ(room->Enable(), built) << room->GetNode()->Name();
    EXPECT_EQ(room->Level(), built ? 1 : 0) << room->GetNode()->Name();
  }
  ASSERT_TRUE(Company::Instance());
  EXPECT_EQ(Calculator::GoldToString(Company::Instance()->Gold()), "25.0K");
  EXPECT_EQ(inside->EnergyRooms().size(), 4u);
  // Sofa level 1 at 0.2, the other rest rooms at their level-0 rows of 0.
  EXPECT_FLOAT_EQ(Calculator::DeliveryHealthRecoveryRate(), 6.0f);
}

namespace {

// What the main screen does with its widget, as far as the headquarters needs it: the widget reachable,
// the town view shown, the switch wired and the headquarters page added.
struct HeadquartersScreen {
  std::shared_ptr<MainPage::UI_MainTabWidget> widget;  // the static holds it only weakly
  std::unique_ptr<SceneSwitcherController> switcher;
  engine::Ref<CompanyPageController> page;
  void Attach(engine::Node* node, const std::shared_ptr<MainPage::UI_MainTabWidget>& w) {
    widget = w;
    MainPageController::maintableWidget = widget;
    // Nothing over the town but the switch, as the town view will show it.
    for (int i = 0; i < widget->view->numChildren(); ++i)
      if (auto child = widget->view->GetChildAt(i); child != widget->m_Switch->view) child->SetVisible(false);
    std::shared_ptr<Top::UI_TopNav> top;
    if (widget->m_TopNav) top = std::make_shared<Top::UI_TopNav>(widget->m_TopNav);
    switcher = std::make_unique<SceneSwitcherController>(widget->m_Switch, top);
    CompanyPageController* added = node->AddComponent<CompanyPageController>();
    added->windowframe = widget->m_CompanyRoomManage->m_frame;
    page = added;
  }
};

engine::Camera* PlaceCamera(ScenePlace place) {
  SceneHelper::SingleScene* scene = SceneHelper::Instance()->GetScene(place);
  return scene && !scene->CameraSet.empty() ? scene->CameraSet.front().Get() : nullptr;
}

// A tap at a screen point through the input queue.
void Tap(BootWorld& world, engine::Vector2 at) {
  world.services->Input().Enqueue(engine::InputEvent::MakeTouch(0, engine::TouchPhase::Began, at));
  world.Run(0.06f);
  world.services->Input().Enqueue(engine::InputEvent::MakeTouch(0, engine::TouchPhase::Ended, at));
  world.Run(0.06f);
}

// Where the bubble's button shows on the screen through that camera.
engine::Vector2 BubbleOnScreen(HudRoomTouchPop& bubble, engine::Camera* camera) {
  auto button = bubble.btnBuild->view;
  fgui::Vec2 p = button->LocalToGlobal({button->width() / 2, button->height() / 2});
  engine::Vector3 world = bubble.bindGameObject->TransformPoint({p.x, -p.y, 0});
  engine::Vector3 screen = camera->WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

}  // namespace

// Played through the level's own input: a tap on "公司" in the town opens the interior, a tap on a
// room's bubble opens its confirmation, the confirm builds the room, the switch's town button leaves.
TEST(LevelHeadquarters, TheInteriorOpensFromTheTownAndARoomIsBuiltThroughItsBubble) {
  BootWorld world("hqenter");
  HeadquartersScreen screen;
  UiPackageManager::Instance()->attachMainPage = [&](engine::Node* node, std::shared_ptr<MainPage::UI_MainTabWidget> w) {
    screen.Attach(node, w);
  };
  world.OpenBootScene();
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
  world.Run(1.0f);
  ASSERT_TRUE(screen.page);
  engine::Camera* town = PlaceCamera(ScenePlace::SP_City);
  engine::Camera* interior = PlaceCamera(ScenePlace::SP_Comany);
  ASSERT_TRUE(town && interior);
  ASSERT_TRUE(town->Enabled());
  ASSERT_FALSE(interior->Enabled());

  // The town camera brought over the headquarters, then "公司" tapped where it shows.
  town->GetNode()->GetComponent<EasyCamera>()->SetCenterPos(Company::Instance()->GetNode()->Position(), false);
  world.Run(0.2f);
  engine::InputScriptPlayer player(world.engine, world.services->Input(), engine::InputScript::Parse("0 tap-object 公司\n", "hq.txt"));
  ASSERT_TRUE(world.RunUntil([&] { return interior->Enabled(); }, 10)) << "the tap did not reach the interior";
  EXPECT_FALSE(town->Enabled());
  world.Run(1.0f);

  // The screen points the world-space hit test at the interior camera when it shows the interior.
  UiHooks::SetWorldHitTestCamera(interior);
  if (fgui::StageCamera::hitTestCamera() != interior) {
    interior->GetNode()->SetTag("MainCamera");  // stands in until the screen's hook does it
    fgui::StageCamera::CheckMainCamera();
  }
  RoomBase* train = CompanyInside::Instance()->GetRoom(RoomBase::RoomType::Train);
  ASSERT_TRUE(train && train->hudRoomTouch);
  ASSERT_FALSE(train->Enable());
  Tap(world, BubbleOnScreen(*train->hudRoomTouch, interior));
  auto popup = train->hudRoomTouch->popup;
  ASSERT_TRUE(popup) << "the bubble took no tap";
  EXPECT_EQ(popup->Body()->m_TextTitle->text(), "建造");
  fgui::Cast<fgui::GButton>(popup->Body()->m_BtnConstructionAndContracting->view)->FireClick();
  EXPECT_TRUE(train->Enable());
  EXPECT_EQ(train->Level(), 1);
  world.Run(0.5f);
  EXPECT_TRUE(popup->View()->view->IsDisposed());
  EXPECT_EQ(train->hudRoomTouch->popImg->url(), HudRoomTouchPop::kUpgradeIcon);

  ASSERT_TRUE(fgui::ClickByPath("FUI_Main/MainTabWidget/Switch/BtnTown"));
  ASSERT_TRUE(world.RunUntil([&] { return town->Enabled(); }, 10)) << "the switch did not lead back to the town";
  EXPECT_FALSE(interior->Enabled());
  UiPackageManager::Instance()->attachMainPage = nullptr;
  MainPageController::maintableWidget = {};
}
