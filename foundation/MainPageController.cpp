/*
 * Start builds the main screen: it wires the buttons, adds the controllers to the node and hands
 * each its part of the widget. After that the screen runs on clicks. The page shown lives in the
 * widget's controller c1, while currentTabIndex keeps the page last handled; comparing the two
 * tells OnClickBtnSwitch whether a tap opens or closes a page. The mini-game entry is a timed task
 * that ends in that same handler. Bind has to come before Start, and callbacks that can fire late
 * test their reference to the screen first.
 */
#include "foundation/MainPageController.h"

#include <cmath>

#include "data/Calculator.h"
#include "data/GlobalData.h"
#include "data/GlobalDataManager.h"
#include "delivery/DeliveryPageController.h"
#include "delivery/DeliverymanMgr.h"
#include "features/ExperienceGiftBoxEffect.h"
#include "features/NewGuideController.h"
#include "features/RefractionMove.h"
#include "foundation/AdManager.h"
#include "foundation/LongDisplayController.h"
#include "foundation/MainLineTaskController.h"
#include "foundation/SceneHelper.h"
#include "foundation/ScenePlace.h"
#include "foundation/TopNavController.h"
#include "foundation/ui/PopupGuard.h"
#include "headquarters/Company.h"
#include "headquarters/CompanyPageController.h"
#include "incidents/BufferGroupController.h"
#include "incidents/BufferSubSystem.h"
#include "incidents/CityEventTriggerController.h"
#include "merge_game/MergeGameMain3D.h"
#include "merge_game/SyntheticInterface.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "town/CityManegePageController.h"
#include "town/SceneFocusController.h"
#include "town/SceneSwitcherController.h"
#include "views/MainLineTask/UI_BtnTask.h"
#include "views/NewGuide/UI_DialogBox.h"
#include "views/SyntheticTakeout/UI_InteractionPopup.h"
#include "views/SyntheticTakeout/UI_SyntheticInterface.h"
#include "views/Top/UI_TopNav.h"

namespace {

void SetClick(const std::shared_ptr<fgui::GObject>& button, std::function<void()> handler) {
  if (button) button->onClick.Set(std::move(handler));
}
void SetClick(const std::shared_ptr<UiView>& button, std::function<void()> handler) {
  if (button) SetClick(button->view, std::move(handler));
}

void SetText(const std::shared_ptr<fgui::GTextField>& field, const char* text) {
  if (field) field->SetText(text);
}

// The popup is taken by value, so the task keeps it alive through the delay. The follow-up runs
// before the disposal, and an empty one is skipped.
engine::Task CloseEntrancePopup(std::shared_ptr<SyntheticTakeout::UI_InteractionPopup> popup, std::function<void()> then) {
  co_await engine::Delay{MainPageController::kEntrancePopupDelay};
  if (then) then();
  popup->Dispose();
}

}  // namespace

MainPageController::MainPageController() = default;
MainPageController::~MainPageController() = default;

void MainPageController::Attach(engine::Node* node, std::shared_ptr<MainPage::UI_MainTabWidget> widget) {
  if (!node) return;
  auto* controller = node->AddComponent<MainPageController>();
  // The widget has to be in place before Start, which otherwise logs a warning and wires nothing.
  controller->Bind(std::move(widget));
}

void MainPageController::Awake() {
  SceneSingleton<MainPageController>::Awake();
  currentTabIndex = -1;
  life = 2;
  TickInternal = 2;
}

// The views go with the screen, so that the statics read as null until the next screen binds.
void MainPageController::OnDestroy() {
  SceneSingleton<MainPageController>::OnDestroy();
  longDisplayCtl.reset();
  eventtriggerCtl.reset();
  bufferGroupController.reset();
  switcherController.reset();
  syntheticInterface.reset();
  giftBox_.reset();
  widget_.reset();
}

void MainPageController::Bind(std::shared_ptr<MainPage::UI_MainTabWidget> frame) {
  widget_ = std::move(frame);
  maintableWidget = widget_;
}

void MainPageController::ShowGiftBox(bool show) {
  if (RefractionMove* mover = refectMove.Get()) mover->Show(show);
}

// With 100 experience for the level the third is 33.33, cut to 33, and the result is 35 orders;
// even a level with 0 experience gives 2.
int MainPageController::GiftBoxOrders(int playerLevel) {
  // The third is a float division, cut toward zero.
  return static_cast<int>(std::trunc(Calculator::GetExpByLevel(playerLevel) / 3.0f)) + 2;
}

void MainPageController::Start() {
  auto& w = widget_;
  if (!w || !w->view) {
    engine::Log::Warning("Main screen: no main widget to drive");
    return;
  }
  // The handlers below capture this reference instead of the raw pointer, so a click that arrives
  // after the screen is gone does nothing.
  engine::Ref<MainPageController> self = this;
  auto onSwitch = [self] {
    if (self) self->OnClickBtnSwitch();
  };
  SetClick(w->m_BtnSwitchCompanyMangement, onSwitch);
  SetClick(w->m_BtnSwitchHRManagement, onSwitch);
  SetClick(w->m_BtnSwitchTownMangement, onSwitch);
  auto onClose = [self] {
    if (self) self->BtnCloseHandler();
  };
  if (w->m_DeliveryMenPersonal) SetClick(w->m_DeliveryMenPersonal->m_closeButton, onClose);
  if (w->m_CompanyRoomManage && w->m_CompanyRoomManage->m_frame)
    SetClick(w->m_CompanyRoomManage->m_frame->m_closeButton, onClose);
  if (w->m_TownBuildManage && w->m_TownBuildManage->m_windowframe)
    SetClick(w->m_TownBuildManage->m_windowframe->m_closeButton, onClose);

  pageController = w->m_c1;
  // Taken from the page already shown, so that the first tap on a switch button is compared with
  // the real state.
  currentTabIndex = w->m_c1 ? w->m_c1->selectedIndex() : 0;

  // One wrapper is shared by the navigation controller, the scene switcher and the gift box
  // effect, so it has to exist before any of them is set up.
  topNav = std::make_shared<Top::UI_TopNav>(w->m_TopNav);
  topNavController = GetNode()->AddComponent<TopNavController>();
  topNavController->topNav = topNav;

  DeliverymanMgr::Instance();  // the town's riders come now

  GetNode()->AddComponent<BufferSubSystem>()->Init();
  GetNode()->AddComponent<SceneFocusController>()->Init();
  bufferGroupController = std::make_shared<BufferGroupController>(w->m_group);

  // Kept as a member because BtnCloseHandler later fires the town button of this same view.
  switcherView = w->m_Switch;
  switcherController = std::make_shared<SceneSwitcherController>(switcherView, topNav);

  mainLineTaskController = GetNode()->AddComponent<MainLineTaskController>();  // adds its task runner
  mainLineTaskController->Bind(std::make_shared<MainLineTask::UI_BtnTask>(w->m_MainLine));

  longDisplayBtn = w->m_LongDisplay;
  longDisplayCtl = std::make_shared<LongDisplayController>(longDisplayBtn);

  // giftBox_ owns the box, while the static GiftBox only refers to it and does not keep it alive
  // past this screen.
  giftBox_ = MainPage::UI_ExperienceGiftBox::CreateInstance();
  GiftBox = giftBox_;
  w->view->AddChild(giftBox_->view);
  refectMove = GetNode()->AddComponent<RefractionMove>();
  refectMove->StartMove(giftBox_->view, [self](bool isClick) {
    if (self) self->OnClickAwardExp(isClick);
  });

  // The flag is static and keeps its value across levels, so a page left open in the last town
  // must not count here.
  ViewClosed = true;
  // Works only after refectMove is set above, since ShowGiftBox goes through that static and does
  // nothing while it is null.
  ShowGiftBox(true);

  eventtriggerCtl = std::make_shared<CityEventTriggerController>(w->m_EventList);

  SetClick(w->m_BtnEntrance, [self] {
    if (self) self->OpenEntrancePopup();
  });

  // The management pages, each given its window right after being added.
  for (MainTabPage page : {MainTabPage::HRManagement, MainTabPage::CompanyMangement, MainTabPage::TownMangement})
    EnsurePage(static_cast<int>(page));

  const GlobalData& global = GlobalDataManager::GlobalData();
  // Both stages must be done to skip the guide. If either is open, the guide component is added
  // and given the dialog box and the task button.
  if (global.IsNewGuide_1 && global.IsNewGuide_2) {
    if (w->m_DialogBox) w->m_DialogBox->SetVisible(false);
    if (w->m_n38) w->m_n38->Dispose();
    engine::Log::Info("Main screen: first-run guide already done");
  } else {
    auto* guide = GetNode()->AddComponent<NewGuideController>();
    guide->View = std::make_shared<NewGuide::UI_DialogBox>(w->m_DialogBox);
    guide->TaskBtn = w->m_MainLine;
  }

  if (w->m_Bg) w->m_Bg->Dispose();
  engine::Log::Info("Main screen: ready on page " + std::to_string(currentTabIndex));
}

// Moves only c1. The caller has to keep currentTabIndex and ViewClosed in step, and without a live
// controller nothing happens.
void MainPageController::SelectPage(MainTabPage page) {
  if (auto c = pageController.lock()) c->SetSelectedIndex(static_cast<int>(page));
}

// Safe to call repeatedly: a page whose component is already on the node is left alone. If the
// widget lacks the page's part nothing is added, so a later call can still succeed. Town and
// Entering need no component and fall through to the default.
void MainPageController::EnsurePage(int page) {
  if (!widget_) return;
  switch (static_cast<MainTabPage>(page)) {
    case MainTabPage::HRManagement:
      if (GetNode()->GetComponent<DeliveryPageController>() || !widget_->m_DeliveryMenPersonal) return;
      deliveryPageController = GetNode()->AddComponent<DeliveryPageController>();
      deliveryPageController->windowframe = widget_->m_DeliveryMenPersonal;
      return;
    case MainTabPage::CompanyMangement:
      if (GetNode()->GetComponent<CompanyPageController>() || !widget_->m_CompanyRoomManage) return;
      companyPageController = GetNode()->AddComponent<CompanyPageController>();
      companyPageController->windowframe = widget_->m_CompanyRoomManage->m_frame;
      return;
    case MainTabPage::TownMangement:
      if (GetNode()->GetComponent<CityManegePageController>() || !widget_->m_TownBuildManage) return;
      cityManegePageController = GetNode()->AddComponent<CityManegePageController>();
      cityManegePageController->windowframe = widget_->m_TownBuildManage->m_windowframe;
      return;
    // Not among the pages made in Start, so this one is built when the mini-game first opens.
    // Until then syntheticInterface is null, which SetBombLabels relies on.
    case MainTabPage::Synthetic: {
      if (GetNode()->GetComponent<SyntheticInterface>() || !widget_->m_SyntheticInterface) return;
      syntheticInterface = std::make_shared<SyntheticTakeout::UI_SyntheticInterface>(widget_->m_SyntheticInterface);
      auto* bar = GetNode()->AddComponent<SyntheticInterface>();
      bar->frame = syntheticInterface;
      syntheticInterfaceCtl = bar;
      return;
    }
    default:
      return;
  }
}

void MainPageController::Update() {
  if (longDisplayCtl) longDisplayCtl->RefreshText();
}

// When opening, this does not choose the page but reads the one c1 already shows. With
// currentTabIndex 0 and c1 on 2, page 2 counts as opened and is remembered; a second call with c1
// still on 2 finds them equal and goes back to the town.
void MainPageController::OnClickBtnSwitch() {
  auto c = pageController.lock();
  if (!c) return;
  const int page = c->selectedIndex();
  // The open page's button again closes it.
  if (page == currentTabIndex) {
    SelectPage(MainTabPage::Town);
    currentTabIndex = 0;
    ViewClosed = true;
    if (SceneFocusController* focus = SceneFocusController::Instance()) focus->FocusOnBuilding();
    engine::Log::Info("Main screen: page " + std::to_string(page) + " closed");
    return;
  }
  currentTabIndex = page;
  EnsurePage(page);
  // Management pages leave the gift box as it is; only the mini-game hides it.
  if (page == static_cast<int>(MainTabPage::Synthetic)) ShowGiftBox(false);
  ViewClosed = false;
  engine::Log::Info("Main screen: page " + std::to_string(page) + " opened");
}

void MainPageController::BtnCloseHandler() {
  SceneFocusController* focus = SceneFocusController::Instance();
  // A building made while the page was open: back to the town first, with the switch in its town state.
  if (focus && !focus->_buildings.empty() && switcherController) {
    switcherController->BtnTownHandler();
    if (switcherView && switcherView->m_BtnTown)
      if (auto town = std::dynamic_pointer_cast<fgui::GButton>(switcherView->m_BtnTown->view)) town->FireClick(false);
  }
  // Saved for the log line, as the index is reset before it is written.
  const int closed = currentTabIndex;
  SelectPage(MainTabPage::Town);
  // Without the reset, a closed page 2 would stay remembered, and the next tap that opens page 2
  // would be taken for a closing one.
  currentTabIndex = 0;
  ViewClosed = true;
  // The camera centres on the last building made while the page was open.
  if (focus) focus->FocusOnBuilding();
  engine::Log::Info("Main screen: page " + std::to_string(closed) + " closed");
}

void MainPageController::OpenEntrancePopup() {
  auto popup = SyntheticTakeout::UI_InteractionPopup::CreateInstance();
  popup->view->MakeFullScreen();
  // Added to the UI root and not to the main widget, so it lies outside the tab pages.
  fgui::GRoot::inst()->AddChild(popup->view);
  engine::Log::Info("Main screen: mini-game entrance opened");
  if (!popup->m_Popup) return;
  engine::Ref<MainPageController> self = this;
  // Each button acts once, also when pressed again during the closing delay. The buttons hold the
  // popup until its disposal clears them.
  auto close = [popup](std::function<void()> then) {
    if (popup->m_t1) popup->m_t1->Play();
    if (auto* e = engine::Engine::Current()) e->StartTask(CloseEntrancePopup(popup, std::move(then)));
  };
  // The entry waits for the popup: the tap starts the closing task, and after 0.3 s that task
  // calls MergeGameHandle, provided the screen still exists.
  SetClick(popup->m_Popup->m_BtnAutocomplete, PopupGuard::Once(popup->view, [close, self] {
    close([self] {
      if (self) self->MergeGameHandle();
    });
  }));
  SetClick(popup->m_Popup->m_closeButton, PopupGuard::Once(popup->view, [close] {
    engine::Log::Info("Main screen: mini-game entrance closed");
    // No follow-up here, so the popup just goes after the same delay.
    close(nullptr);
  }));
}

void MainPageController::MergeGameHandle() {
  auto c = pageController.lock();
  const int page = c ? c->selectedIndex() : -1;
  // entering_ covers the wait inside EnterMergeGame, and the page test covers the time after it,
  // while the mini-game is shown. Without a page controller the page is -1, which matches neither.
  if (entering_ || page == static_cast<int>(MainTabPage::Entering) || page == static_cast<int>(MainTabPage::Synthetic)) {
    engine::Log::Info("Main screen: the mini-game is already on; the entry does nothing");
    return;
  }
  GetNode()->GetEngine()->StartTask(EnterMergeGame(), this);
}

engine::Task MainPageController::EnterMergeGame() {
  entering_ = true;
  // Needed for the call to OnClickBtnSwitch at the end: it must find page 5 different from the
  // remembered page, or it would close the mini-game instead of opening it.
  currentTabIndex = 0;
  SelectPage(MainTabPage::Entering);
  ShowGiftBox(false);
  co_await engine::Delay{kEnteringSeconds};
  // From here on the task does not wait again, so no second entry can slip in between this line
  // and the change of page.
  entering_ = false;
  MergeGameMain3D* game = MergeGameMain3D::Instance();
  if (!game) {
    engine::Log::Warning("Main screen: no mini-game in this level; back to the town");
    // Undoes the two visible changes made before the wait, the page and the hidden gift box.
    SelectPage(MainTabPage::Town);
    ShowGiftBox(true);
    co_return;
  }
  SceneHelper::Instance()->ShowCamera(ScenePlace::SP_SmallGame);
  game->GetNode()->SetActive(true);
  game->SetEnabled(true);
  // Has to come before OnClickBtnSwitch, which reads the page from c1 and would otherwise find
  // Entering and build no mini-game bar.
  SelectPage(MainTabPage::Synthetic);
  auto pc = pageController.lock();
  engine::Log::Info(std::to_string(currentTabIndex) + "=====" + std::to_string(pc ? pc->selectedIndex() : -1));
  // Takes the opening branch: it builds the bar if needed, hides the gift box and clears
  // ViewClosed.
  OnClickBtnSwitch();
  engine::Log::Info("Main screen: mini-game started");
}

void MainPageController::OnClickAwardExp(bool) {
  engine::Ref<MainPageController> self = this;
  // Paid whatever the advert reports.
  AdManager::ShowAd_Express_H([self](bool) {
    // The advert may report after a town switch, when this screen no longer exists; then nothing
    // is paid.
    if (!self) return;
    ExperienceGiftBoxEffect::Create(self->topNav)->EffectRun();
    Company* company = Company::Instance();
    // The effect has already started by now, so without a company it plays but no orders are
    // added.
    if (!company) return;
    const int orders = GiftBoxOrders(company->PlayerLevel());
    company->AddOrderCount(orders);
    engine::Log::Info("Gift box: +" + std::to_string(orders) + " orders");
  });
}

void MainPageController::RestTopNav() {
  if (switcherController) switcherController->BtnTownHandler();
}

// A null text leaves that label as it is, so each bomb's label can be changed without touching the
// other.
void MainPageController::SetBombLabels(const char* range, const char* colour) {
  // Before the mini-game screen first opened there are no labels to write.
  if (!syntheticInterface) return;
  if (range && syntheticInterface->m_BtnRange) SetText(syntheticInterface->m_BtnRange->m_n4, range);
  if (colour && syntheticInterface->m_BtnColorBomb) SetText(syntheticInterface->m_BtnColorBomb->m_n4, colour);
}

void MainPageController::ChangeColorText() { SetBombLabels(nullptr, "使用中"); }
void MainPageController::ChangeAreaText() { SetBombLabels("使用中", nullptr); }
// A space and not null, because null would leave the old text standing.
void MainPageController::ClearText() { SetBombLabels(" ", " "); }
