#pragma once
// The riders tab over the real UI packages: the headquarters world with its interior, riders that
// keep their real bookkeeping but never walk, the main widget, and the page on its own object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "delivery/DeliveryPageController.h"
#include "foundation/GameObjectRunningParametersLoader.h"
#include "foundation/ui/UiPackageList.h"
#include "platform/ui/UI.h"
#include "tests/delivery/ManagerWorld.h"
#include "views/MainPage/UI_MainTabWidget.h"

// A rider with its real set-up, level, price and upgrade, but no looks, vehicle or walking.
class StillRider : public DeliveryRider {
protected:
  void Start() override {}
  void Update() override {}
};

inline Sheets RiderPageSheets() {
  Sheets s = RiderSheets();
  s["RecruitmentAmount"] = "DeliveryManNumber,Money\n0,500\n1,700\n2,900\n3,1200\n4,0\n";
  s["TextDescription"] = "KeyWord,TextDescription,Comment\n人员量已升满,满员了,x\n人员量未升满,升级培训室,x\n";
  // Draws of Normal, Advanced and Legend only: Rare and Hero cards are never sampled.
  s["CardPool"] = "Level,RateNormal,RateAdvanced,RateRare,RateLegend,RateHero,UpgradeMoney,DisplayModel,TextDescription\n"
                  "0,0.5,0.3,0,0.2,1,100,0,H0\n";
  return s;
}

class RiderPageWorld : public ManagerWorld {
protected:
  void SetUp() override {
    ManagerWorld::SetUp();
    registry_.Register<StillRider>("DeliveryRider");
    std::filesystem::create_directories(assets_ / "Package/Prefabs");
    std::filesystem::copy_file(kSource / "Assets/Package/Prefabs/Game Object Running Parameters.asset",
                               assets_ / "Package/Prefabs/Game Object Running Parameters.asset");
    GameObjectRunningParametersLoader::Instance()->CoreInit();
    Bind(RiderPageSheets());
    MakeInterior();
    // The repository's packages, read through the test's asset root.
    std::filesystem::create_directory_symlink(kSource / "Assets/Package/Vestrane", assets_ / "Package/Vestrane");
    fgui::UIPackage::ResetReaders();
    ASSERT_TRUE(RegisterUiPackages("Assets", false));
    Frame();  // the manager and the interior start
  }
  void TearDown() override {
    fgui::GRoot::inst()->RemoveChildren(0, -1, true);
    if (widget) widget->Dispose();
    fgui::UIPackage::RemoveAllPackages();
    fgui::Stage::inst().Reset();
    ManagerWorld::TearDown();
  }

  // The main widget and the page over its rider window, started and refreshed once.
  DeliveryPageController* OpenPage() {
    widget = MainPage::UI_MainTabWidget::CreateInstance();
    fgui::GRoot::inst()->AddChild(widget->view);
    page = Make("MainPage")->AddComponent<DeliveryPageController>();
    page->windowframe = widget->m_DeliveryMenPersonal;
    Frame();
    page->LoopImpl();
    return page;
  }

  void SetGold(long gold) { company_->SetGold(Money(gold)); }
  long Gold() const { return std::stol(company_->Gold().ToString()); }
  static void Click(const std::shared_ptr<fgui::GObject>& obj) { fgui::Stage::inst().DispatchClick(obj); }
  static std::shared_ptr<fgui::GObject> Root(const std::shared_ptr<UiView>& v) { return v ? v->view : nullptr; }
  const std::shared_ptr<MainPage::UI_BtnHR>& HireButton() const { return widget->m_DeliveryMenPersonal->m_BtnHR; }
  // The top child of the UI root, when it is a popup of that kind.
  template <class View>
  static std::shared_ptr<View> TopPopup() {
    auto root = fgui::GRoot::inst();
    if (root->numChildren() == 0) return nullptr;
    auto top = root->GetChildAt(root->numChildren() - 1)->asCom();
    if (!top || top->IsDisposed() || top->packageItem() == nullptr || top->resourceURL() != View::URL) return nullptr;
    return std::make_shared<View>(top);
  }

  static inline const std::filesystem::path kSource{MORVENFOLD_SOURCE_DIR};
  std::shared_ptr<MainPage::UI_MainTabWidget> widget;
  DeliveryPageController* page = nullptr;
};
