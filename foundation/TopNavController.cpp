/*
 * Runs the top bar: the gold and player level displays, the level-up offer, and the settings and
 * unit description popups. Start takes the widgets out of topNav, which must be set by then,
 * applies the saved switches and creates the player of gold gains. After that Update reads the
 * level's Company every frame and rewrites the displays, while gain animations arrive through the
 * company's gold event. Popups are created anew for each opening, and their closing buttons work
 * once. The music and vibration switches are kept in GlobalData and copied from there to the
 * button pages and the systems they control.
 */
#include "foundation/TopNavController.h"

#include "data/Calculator.h"
#include "data/GlobalData.h"
#include "data/GlobalDataManager.h"
#include "foundation/AdManager.h"
#include "foundation/MainPageController.h"
#include "foundation/ResLoadManager.h"
#include "foundation/VibrateHelper.h"
#include "foundation/ui/PopupGuard.h"
#include "headquarters/Company.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "town/SceneQuery.h"
#include "views/SetUp/UI_SetUpPopup.h"
#include "views/Top/UI_UnitDescription.h"
#include "views/UpgradeBenefits/UI_PopUpgradePlayerLevel.h"

namespace {

Company* LevelCompany() {
  SceneQuery* query = SceneQuery::Instance();
  return query ? query->company() : nullptr;
}

std::shared_ptr<fgui::GComponent> RootOf(const std::shared_ptr<UiView>& view) { return view ? view->view : nullptr; }

// Full screen on the UI root.
void ShowOnRoot(const std::shared_ptr<UiView>& view) {
  auto root = RootOf(view);
  if (!root) return;
  root->MakeFullScreen();
  fgui::GRoot::inst()->AddChild(root);
}

void SetClick(const std::shared_ptr<UiView>& button, std::function<void()> handler) {
  if (button && button->view) button->view->onClick.Set(std::move(handler));
}

void SelectClosePage(const std::shared_ptr<fgui::Controller>& c1) {
  if (c1 && c1->pageCount() > 1) c1->SetSelectedIndex(1);
}

// The view is taken by value, so the coroutine's own copy keeps it alive through the wait; a
// reference could dangle.
engine::Task DisposeAfter(std::shared_ptr<UiView> view, float seconds) {
  co_await engine::Delay{seconds};
  if (view) view->Dispose();
}

// The popup's closing page, then its disposal once the closing animation had its time.
void CloseLater(const std::shared_ptr<UiView>& view, const std::shared_ptr<fgui::Controller>& c1) {
  SelectClosePage(c1);
  // Without a current engine there is nothing to run the delay, so the view is disposed of at
  // once.
  if (auto* e = engine::Engine::Current()) e->StartTask(DisposeAfter(view, TopNavController::kPopupCloseDelay));
  else if (view) view->Dispose();
}

void PlayGoldGain() {
  MainPageController* main = MainPageController::Instance();
  if (!main || !main->topNav || !main->topNav->m_TitleCompanyGold) return;
  if (auto& t = main->topNav->m_TitleCompanyGold->m_t1) t->Play();
}

void SetSwitchPage(const std::shared_ptr<fgui::Controller>& c1, bool on) {
  // Page 0 shows on and page 1 shows off; a controller with fewer than two pages is left alone.
  if (c1 && c1->pageCount() > 1) c1->SetSelectedIndex(on ? 0 : 1);
}

}  // namespace

// ---- GoldTransitionPlayer ----------------------------------------------------------------------

TopNavController::GoldTransitionPlayer::GoldTransitionPlayer(std::shared_ptr<Top::UI_TitleCompanyGold> titleGold)
    : self(std::move(titleGold)) {
  if (self) {
    transition = self->m_t1;
    addgold = self->m_TextAddGoldValue;
  }
  // Binds to the company that exists at this moment; if there is none, nothing is subscribed and
  // GoldChange is not called.
  company_ = LevelCompany();
  if (Company* c = company_.Get())
    subscription_ = c->EvtGoldChangeHandler.Subscribe([this](Company* sender, const Money& e) { GoldChange(sender, e); });
}

TopNavController::GoldTransitionPlayer::~GoldTransitionPlayer() {
  // The subscribed callback captures this, so it has to be removed before the object goes. The
  // company is checked again because it may have gone first.
  if (Company* c = company_.Get()) c->EvtGoldChangeHandler.Unsubscribe(subscription_);
}

void TopNavController::GoldTransitionPlayer::GoldChange(Company*, const Money& e) {
  // Only gains are shown: a change of 50 plays the animation, 0 or -50 does not.
  if (!(e > Money(0))) return;
  if (addgold) addgold->SetText(Calculator::GoldToString(e));
  // A copy of its own each time, so that gains close together overlap.
  if (transition && self && self->view) {
    auto copy = std::make_shared<fgui::Transition>(transition->name(), transition->totalDuration());
    copy->SetOwner(self->view);
    copy->Play();
  }
}

// ---- TopNavController --------------------------------------------------------------------------

TopNavController::TopNavController() = default;
TopNavController::~TopNavController() = default;

void TopNavController::Start() {
  if (!topNav) {
    engine::Log::Warning("TopNavController: no top bar view");
    return;
  }
  if (auto& gold = topNav->m_TitleCompanyGold) {
    goldValue = gold->m_TextGoldValue;
    detailsBtn = gold->m_Details;
  }
  if (auto& level = topNav->m_TitleCompanyPlayerLevel) {
    upgradeTransition = level->m_t0;
    if (auto& upgrade = level->m_BtnUpgrade) {
      levelBar = upgrade->m_LevelProgressBar;
      levelText = upgrade->m_Grade;
      btnUpgrade = std::dynamic_pointer_cast<fgui::GButton>(upgrade->view);
    }
  }
  btnSetting = topNav->m_BtnSetting;
  // The click handlers hold this Ref and test it at each press instead of relying on a raw this.
  engine::Ref<TopNavController> owner = this;
  SetClick(btnSetting, [owner] {
    if (owner) owner->OpenSettingsPopup();
  });
  setUpPopup = SetUp::UI_SetUpPopup::CreateInstance();  // kept, not shown
  SetClick(detailsBtn, [owner] {
    if (owner) owner->OpenUnitDescription();
  });
  // Has to come before ApplySavedSwitches, which returns at once while globalData is null. The
  // settings popup must exist by then too, or its switch pages are not set.
  globalData = &GlobalDataManager::GlobalData();
  ApplySavedSwitches();
  goldPlayer = std::make_unique<GoldTransitionPlayer>(topNav->m_TitleCompanyGold);
}

void TopNavController::ApplySavedSwitches() {
  if (!globalData) return;
  const bool music = globalData->MusicSwitch(), shock = globalData->ShockSwitch();
  if (setUpPopup && setUpPopup->m_SetUp) {
    if (setUpPopup->m_SetUp->m_BtnMusic) SetSwitchPage(setUpPopup->m_SetUp->m_BtnMusic->m_c1, music);
    if (setUpPopup->m_SetUp->m_BtnShock) SetSwitchPage(setUpPopup->m_SetUp->m_BtnShock->m_c1, shock);
  }
  ResLoadManager::Instance()->EnableBGM(music);
  VibrateHelper::bEnableVibrate = shock;
}

void TopNavController::Update() {
  if (!topNav) return;
  Company* company = LevelCompany();
  if (company) {
    if (goldValue) goldValue->SetText(Calculator::GoldToString(company->Gold()));
    RefreshLevel(*company);
  }
  KeepOnTopLayer();
}

void TopNavController::RefreshLevel(Company& company) {
  const int level = company.PlayerLevel();
  if (auto bar = levelBar ? std::dynamic_pointer_cast<fgui::GProgressBar>(levelBar->view) : nullptr) {
    // The bar spans the current level only: at level 3 it runs from PlayerLevelOrderNum(2) to
    // PlayerLevelOrderNum(3), with Experience as the value between them.
    bar->SetMin(static_cast<float>(Calculator::PlayerLevelOrderNum(level - 1)));
    bar->SetMax(static_cast<float>(Calculator::PlayerLevelOrderNum(level)));
    bar->SetValue(static_cast<float>(globalData ? globalData->Experience : 0));
  }
  const bool offer = company.CouldPlayerUpgrade();
  if (offer) {
    if (levelText) levelText->SetText("升级");
    // levelUpOffered_ still holds the previous frame's answer here, so the handler is set once,
    // when the offer begins, and not on every frame.
    if (btnUpgrade && !levelUpOffered_) {
      engine::Ref<TopNavController> owner = this;
      btnUpgrade->onClick.Set([owner] {
        if (owner) owner->OpenLevelUpPopup();
      });
    }
    // Started only when idle, so that an offer lasting many frames lets the animation run on and
    // repeats it when it ends.
    if (upgradeTransition && !upgradeTransition->playing()) upgradeTransition->Play();
  } else {
    if (levelText) levelText->SetText("LV" + std::to_string(level));
    // Without an offer a press must not open the popup, so the handler is removed.
    if (btnUpgrade) btnUpgrade->onClick.Clear();
    if (upgradeTransition && upgradeTransition->playing()) upgradeTransition->Stop();
  }
  levelUpOffered_ = offer;
}

void TopNavController::KeepOnTopLayer() {
  if (!layersCollected_) {
    // Set before the walk, even if the bar has no node, so the tree is walked once. Nodes added
    // under the bar later are not in childObjects.
    layersCollected_ = true;
    engine::Node* top = topNav->view ? topNav->view->displayObject()->node() : nullptr;
    std::vector<engine::Node*> stack;
    if (top) stack.push_back(top);
    while (!stack.empty()) {
      // The bar's own node is popped first and so becomes childObjects.front(), which the checks
      // below rely on.
      engine::Node* n = stack.back();
      stack.pop_back();
      childObjects.emplace_back(n);
      for (engine::Node* c : n->Children()) stack.push_back(c);
    }
  }
  if (childObjects.empty() || !childObjects.front()) return;
  static const int kTopLayer = engine::Layers::NameToLayer("TFUI");
  // The bar's root stands for the whole list: while it is on the layer, nothing is touched and the
  // frame costs one comparison. A negative layer number is not applied.
  if (kTopLayer < 0 || childObjects.front()->Layer() == kTopLayer) return;
  for (auto& n : childObjects)
    if (n) n->SetLayer(kTopLayer);
}

void TopNavController::OpenLevelUpPopup() {
  Company* company = LevelCompany();
  if (!company) return;
  // This is the level before the upgrade: at level 4 the text announces 5 and the reward is
  // PlayerUpgradeReward(4). The m_BtnGot handler captures both values.
  const int level = company->PlayerLevel();
  const Money reward = Calculator::PlayerUpgradeReward(level);
  auto popup = UpgradeBenefits::UI_PopUpgradePlayerLevel::CreateInstance();
  popUpgradePlayerLevel = popup;
  ShowOnRoot(popup);
  auto& frame = popup->m_frame;
  if (!frame) return;
  if (frame->m_InCome) frame->m_InCome->SetText("+" + reward.ToString());
  if (frame->m_Desc) frame->m_Desc->SetText("恭喜！玩家等级提升至" + std::to_string(level + 1) + "级！");
  engine::Log::Info("Top bar: level-up popup for level " + std::to_string(level + 1));
  // Each button acts once: a press during the closing delay does nothing. The buttons hold the popup
  // until its disposal clears them.
  SetClick(frame->m_closeButton, PopupGuard::Once(popup->view, [p = popup] {
    engine::Log::Info("Top bar: level-up popup closed");
    CloseLater(p, p->m_c1);
  }));
  SetClick(frame->m_BtnGot, PopupGuard::Once(popup->view, [p = popup, reward, level] {
    // Looked up again, since the company seen when the popup opened may be gone by the time of the
    // press.
    Company* c = LevelCompany();
    // The bonus goes with the level-up only: a level-up no longer possible pays nothing.
    if (c && c->PlayerUpgrade()) {
      c->SetGoldByHand(c->GoldByHand() + reward);
      PlayGoldGain();
      engine::Log::Info("Top bar: player level " + std::to_string(level + 1) + ", +" + (reward + reward).ToString() +
                        " gold");
    } else {
      engine::Log::Info("Top bar: level-up no longer possible; nothing paid");
    }
    CloseLater(p, p->m_c1);
  }));
  SetClick(frame->m_BtnAds, PopupGuard::Once(popup->view, [p = popup] {
    // The callback holds the popup so that it can still be closed when the advert reports back,
    // and looks up the company only then.
    AdManager::ShowAd_Express_H([p](bool) {
      Company* c = LevelCompany();
      if (c && c->PlayerUpgrade()) {
        // Asked after PlayerUpgrade, so it uses the level the company has by then. The result is
        // added twice: a bonus of 100 adds 200.
        const Money bonus = Calculator::PlayerUpgradeReward(c->PlayerLevel());
        c->SetGoldByHand(c->GoldByHand() + bonus + bonus);
        PlayGoldGain();
        engine::Log::Info("Top bar: player level " + std::to_string(c->PlayerLevel()) + " by advert, +2x" +
                          bonus.ToString() + " gold besides the level-up reward");
      } else {
        engine::Log::Info("Top bar: level-up no longer possible; nothing paid");
      }
      SelectClosePage(p->m_c1);
      p->Dispose();
    });
  }));
}

void TopNavController::OpenSettingsPopup() {
  auto popup = SetUp::UI_SetUpPopup::CreateInstance();
  // Takes the place of the popup held so far, at first the hidden one made in Start.
  setUpPopup = popup;
  ShowOnRoot(popup);
  auto& body = popup->m_SetUp;
  if (!body) return;
  SetClick(body->m_closeButton, PopupGuard::Once(popup->view, [p = popup] { CloseLater(p, p->m_c1); }));
  // The switches live in the global record; each press reads it anew.
  GlobalData& data = GlobalDataManager::GlobalData();
  if (auto& music = body->m_BtnMusic) {
    SetSwitchPage(music->m_c1, data.MusicSwitch());
    // The handler is stored in this button's own view, so a strong pointer here would make the
    // button keep itself alive.
    std::weak_ptr<SetUp::UI_BtnMusic> button = music;
    SetClick(music, [button] {
      GlobalData& d = GlobalDataManager::GlobalData();
      // The record changes first and the rest is read back from it: from on, a press stores false,
      // selects page 1 and passes false to EnableBGM.
      d.SetMusicSwitch(!d.MusicSwitch());
      if (auto b = button.lock()) SetSwitchPage(b->m_c1, d.MusicSwitch());
      ResLoadManager::Instance()->EnableBGM(d.MusicSwitch());
      engine::Log::Info(std::string("Settings: music ") + (d.MusicSwitch() ? "on" : "off"));
    });
  }
  if (auto& shock = body->m_BtnShock) {
    SetSwitchPage(shock->m_c1, data.ShockSwitch());
    // Opening the popup also sets the flag, so it agrees with the record before any press.
    VibrateHelper::bEnableVibrate = data.ShockSwitch();
    std::weak_ptr<SetUp::UI_BtnShock> button = shock;
    SetClick(shock, [button] {
      GlobalData& d = GlobalDataManager::GlobalData();
      d.SetShockSwitch(!d.ShockSwitch());
      if (auto b = button.lock()) SetSwitchPage(b->m_c1, d.ShockSwitch());
      VibrateHelper::bEnableVibrate = d.ShockSwitch();
      engine::Log::Info(std::string("Settings: vibration ") + (d.ShockSwitch() ? "on" : "off"));
    });
  }
}

void TopNavController::OpenUnitDescription() {
  auto popup = Top::UI_UnitDescription::CreateInstance();
  ShowOnRoot(popup);
  if (!popup->m_frame) return;
  // Closes like the other popups: closing page first, then disposal after kPopupCloseDelay, with
  // the handler holding the popup meanwhile.
  SetClick(popup->m_frame->m_closeButton, PopupGuard::Once(popup->view, [p = popup] { CloseLater(p, p->m_c1); }));
}
