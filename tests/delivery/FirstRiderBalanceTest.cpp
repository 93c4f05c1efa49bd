// A new player's opening in a fresh "shipin", paid from the starting gold alone: the first branch,
// the first restaurant, then the first rider hired through the riders tab and the recruitment panel,
// whose first tips follow within minutes.
#include <gtest/gtest.h>

#include "delivery/DeliveryPageController.h"
#include "foundation/ui/UiPackageManager.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "tests/delivery/EndToEndWorld.h"
#include "views/MainPage/UI_MainTabWidget.h"

namespace {

std::shared_ptr<fgui::GComponent> TopOfRoot() {
  auto root = fgui::GRoot::inst();
  return root->numChildren() ? root->GetChildAt(root->numChildren() - 1)->asCom() : nullptr;
}

}  // namespace

TEST(FirstRiderBalance, TheStartingGoldPaysTheFirstRiderAfterTheFirstBranchAndRestaurant) {
  EndToEndWorld world("first_rider", 1.0f / 30.0f);
  engine::LogCapture log;
  // The rider page over the main widget, as the main screen adds it when the screen is made.
  engine::Ref<DeliveryPageController> page;
  std::shared_ptr<MainPage::UI_MainTabWidget> widget;
  UiPackageManager::Instance()->attachMainPage = [&](engine::Node* node, std::shared_ptr<MainPage::UI_MainTabWidget> w) {
    widget = w;
    page = node->AddComponent<DeliveryPageController>();
    page->windowframe = w->m_DeliveryMenPersonal;
  };
  ASSERT_TRUE(world.Boot());
  UiPackageManager::Instance()->attachMainPage = nullptr;
  ASSERT_TRUE(page && widget);

  Company* company = Company::Instance();
  CityManger* city = CityManger::Instance();
  EXPECT_EQ(company->Gold(), Money(25000));
  ASSERT_TRUE(city->RestBuild()) << "the first branch";
  world.Simulate(1.0f);
  ASSERT_TRUE(city->SignMerchant()) << "the first restaurant";
  world.Simulate(2.0f);  // past the page's next refresh
  const Money afterOpening = company->Gold();

  // The hire button is usable and hires through the panel, paid once.
  auto hire = widget->m_DeliveryMenPersonal->m_BtnHR;
  EXPECT_TRUE(hire->view->touchable()) << "the first rider is affordable with " << afterOpening.ToString();
  EXPECT_EQ(page->CheckHire(), DeliveryPageController::HireBlock::None);
  fgui::Stage::inst().DispatchClick(hire->view);
  ASSERT_NE(page->recruitmentPageController, nullptr);
  auto panel = page->recruitmentPageController->view;
  const auto& card = panel->m_TakeoutCard->m_Card1;
  ASSERT_TRUE(card->view->visible());
  fgui::Stage::inst().DispatchClick(card->m_BtnHire->view);
  ASSERT_EQ(DeliverymanMgr::Instance()->AllDeliveryMenCount(), 1);
  const Money afterHire = company->Gold();
  EXPECT_GE(afterHire.Sign(), 0);
  EXPECT_EQ(afterOpening - afterHire, Money(500));
  fgui::Stage::inst().DispatchClick(TopOfRoot());  // the reveal

  // The rider goes to work at once: its first tips come in within two minutes.
  float waited = 0;
  while (waited < 120.0f && company->Gold() <= afterHire) {
    world.Simulate(5.0f);
    waited += 5.0f;
  }
  EXPECT_GT(company->Gold(), afterHire) << "no tip within " << waited << " s";
  EXPECT_GE(company->OrderCount(), 1);
  EXPECT_TRUE(log.Contains("雇佣成功"));
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "error line: " << line.text;
}
