#pragma once
// The main screen of a level, on "FUI_Main": it owns the main tab widget, switches its pages, wires
// everything else that lives on the main screen at its first start, runs the entry into the merge
// mini-game and pays the floating gift box. Its statics outlive the level weakly: after a town switch
// they are the new screen's, or read as null.
#include <memory>

#include "foundation/SceneSingleton.h"
#include "foundation/ui/IBindable.h"
#include "foundation/ui/WeakView.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "views/MainPage/UI_ExperienceGiftBox.h"
#include "views/MainPage/UI_MainTabWidget.h"

namespace engine {
class Node;
}
namespace fgui {
class Controller;
}
namespace MainLineTask {
class UI_MainTask;
}
namespace SyntheticTakeout {
class UI_SyntheticInterface;
}
namespace Top {
class UI_TopNav;
}
namespace TownEvent {
class UI_EventList;
}
class BufferGroupController;
class CityEventTriggerController;
class CityManegePageController;
class CompanyPageController;
class DeliveryPageController;
class LongDisplayController;
class MainLineTaskController;
class RefractionMove;
class SceneSwitcherController;
class SyntheticInterface;
class TopNavController;

// The pages of the main widget's controller c1.
enum class MainTabPage { Town = 0, HRManagement = 1, CompanyMangement = 2, TownMangement = 3, Entering = 4, Synthetic = 5 };

class MainPageController : public SceneSingleton<MainPageController>, public ViewBindable<MainPage::UI_MainTabWidget> {
public:
  static constexpr float kEntrancePopupDelay = 0.3f;
  static constexpr float kEnteringSeconds = 1.0f;

  std::shared_ptr<MainLineTask::UI_MainTask> mainlinetask;  // never set
  int currentTabIndex = -1;
  // The main widget of the current level.
  static inline WeakView<MainPage::UI_MainTabWidget> maintableWidget;
  float life = 2;          // not used otherwise
  float TickInternal = 2;  // not used otherwise
  engine::Ref<DeliveryPageController> deliveryPageController;
  engine::Ref<TopNavController> topNavController;
  std::shared_ptr<Top::UI_TopNav> topNav;
  engine::Ref<CompanyPageController> companyPageController;
  engine::Ref<CityManegePageController> cityManegePageController;
  std::shared_ptr<BufferGroupController> bufferGroupController;
  std::shared_ptr<MainPage::UI_Switch> switcherView;
  std::shared_ptr<SceneSwitcherController> switcherController;
  engine::Ref<MainLineTaskController> mainLineTaskController;
  std::shared_ptr<MainPage::UI_LongDisplayButton> longDisplayBtn;
  std::shared_ptr<LongDisplayController> longDisplayCtl;
  std::shared_ptr<CityEventTriggerController> eventtriggerCtl;
  engine::Ref<SyntheticInterface> syntheticInterfaceCtl;
  std::shared_ptr<SyntheticTakeout::UI_SyntheticInterface> syntheticInterface;
  std::shared_ptr<TownEvent::UI_EventList> eventList;  // never set
  static inline engine::Ref<RefractionMove> refectMove;
  // No management page and no mini-game screen is open; the town's build and upgrade effects wait for it.
  static inline bool ViewClosed = true;
  // The floating gift box of the current level.
  static inline WeakView<MainPage::UI_ExperienceGiftBox> GiftBox;

  MainPageController();
  ~MainPageController() override;

  // The UI package manager's hook: the main screen on the level's main panel.
  static void Attach(engine::Node* node, std::shared_ptr<MainPage::UI_MainTabWidget> widget);

  void Bind(std::shared_ptr<MainPage::UI_MainTabWidget> frame) override;
  std::shared_ptr<MainPage::UI_MainTabWidget> RealView() const override { return widget_; }

  // The widget's page controller; null once its level is gone.
  static std::shared_ptr<fgui::Controller> GetMainPage() { return pageController.lock(); }
  // True lets the gift box appear, false keeps it hidden; nothing without a gift box.
  static void ShowGiftBox(bool show);

  void OnClickBtnSwitch();
  void BtnCloseHandler();
  // The entrance popup of the mini-game (the entrance button's handler).
  void OpenEntrancePopup();
  // The entry into the mini-game; returns at its first wait. A second entry while one runs does nothing.
  void MergeGameHandle();
  void OnClickAwardExp(bool isClick);
  void RestTopNav();
  void ChangeColorText();
  void ChangeAreaText();
  void ClearText();
  void CloseGame() { ViewClosed = true; }

  // The orders the gift box gives at a player level.
  static int GiftBoxOrders(int playerLevel);

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  static inline std::weak_ptr<fgui::Controller> pageController;
  void SelectPage(MainTabPage page);
  void EnsurePage(int page);
  void SetBombLabels(const char* range, const char* colour);
  engine::Task EnterMergeGame();

  std::shared_ptr<MainPage::UI_MainTabWidget> widget_;
  std::shared_ptr<MainPage::UI_ExperienceGiftBox> giftBox_;
  bool entering_ = false;
};
