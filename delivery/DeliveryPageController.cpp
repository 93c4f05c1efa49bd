/*
 * Keeps the riders tab in step with the rider manager and turns its button presses into upgrades,
 * dismissals and hires. Start wires the list, the buttons and the manager's events; Update then
 * calls LoopImpl on a timer, which sets the list size and has the visible cards drawn again
 * through ItemRenderer. The card handlers find their rider by the name shown on the card and look
 * it up afresh at the press. Firing passes through a popup whose confirm button carries the
 * rider's record; hiring passes through CheckHire, then payment, then the recruitment panel.
 */
#include "delivery/DeliveryPageController.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "data/GlobalDataManager.h"
#include "delivery/DeliveryRider.h"
#include "delivery/DeliverymanMgr.h"
#include "delivery/ResourceHeroConfig.h"
#include "foundation/GameObjectRunningParametersLoader.h"
#include "foundation/LogSection.h"
#include "foundation/TunedLongPress.h"
#include "foundation/ui/PopupGuard.h"
#include "headquarters/Company.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "views/Popup/UI_FireWarningPopupPanel.h"

namespace {

// What a card shows for one quality. profile is a std::string because a hero's URL is looked up at
// run time; the other members point to literals, which live as long as the program.
struct RiderLook {
  const char* background;
  const char* quality;
  const char* colour;
  std::string profile;
};

// A Legend rider of any sex but male gets the female look, so Sex::none, which ItemRenderer passes
// for a rider without a card row, ends there too. A quality outside the listed ones gives empty
// texts in white.
RiderLook LookOf(const DeliveryRider& rider, Sex sex) {
  switch (rider.Quality()) {
    case Quality::Normal: return {"ui://sn18zihkmos4d", "(初级外卖员)", "#CCCCCC", "ui://Animation/Lv1Takeout"};
    case Quality::Advanced: return {"ui://sn18zihkmos4f", "(高级外卖员)", "#009DFF", "ui://Animation/Lv2Takeout"};
    case Quality::Rare: return {"ui://sn18zihkmos4j", "(稀有外卖员)", "#ED39F0", "ui://Animation/Lv3Takeout"};
    case Quality::Legend:
      if (sex == Sex::male) return {"ui://sn18zihkmos4e", "(男明星外卖员)", "#FFAD00", "ui://Animation/LegendaryTakeoutMan"};
      return {"ui://sn18zihkmos4e", "(女明星外卖员)", "#FFAD00", "ui://Animation/LegendaryTakeoutGirl"};
    case Quality::Hero:
      return {"ui://sn18zihk92334l", "(英雄外卖员)", "#FF2A00", DeliveryPageController::HeroProfileOf(rider.Name())};
  }
  return {"", "", "#FFFFFF", ""};
}

// A null field is skipped, so a missing part of the view costs that one text. Without a colour the
// field keeps the one it has.
void SetText(const std::shared_ptr<fgui::GTextField>& field, const std::string& text, const char* colour = nullptr) {
  if (!field) return;
  field->SetText(text);
  if (colour) field->SetColor(colour);
}

std::shared_ptr<fgui::GObject> Root(const std::shared_ptr<UiView>& v) { return v ? v->view : nullptr; }

// The tuning values, or the toolkit's own when the tuning asset is missing.
float Tuning(float (*read)(), float fallback) {
  // The reader is called inside the try because the read itself throws when the asset is missing.
  // Exceptions of other types pass through.
  try {
    return read();
  } catch (const engine::NullReferenceError&) {
    return fallback;
  }
}

// Popups of the page go at once; the guard keeps a second press from acting again meanwhile.
void Close(const std::shared_ptr<fgui::GComponent>& popup) {
  // Null and already disposed popups are ignored, so the same popup may be closed more than once.
  if (popup && !popup->IsDisposed()) popup->Dispose();
}

// The handlers receive just a button, so the rider is told by the text of the Name child on the
// button's card. The result is empty when the button, its parent or that child is missing.
std::string CardName(const std::shared_ptr<fgui::GObject>& button) {
  const std::shared_ptr<fgui::GComponent> card = button ? button->parent() : nullptr;
  if (!card) return {};
  const auto name = fgui::Cast<fgui::GTextField>(card->GetChild("Name"));
  return name ? name->text() : std::string();
}

}  // namespace

// ---- hero portraits -----------------------------------------------------------------------------

const std::map<std::string, std::string>& DeliveryPageController::HeroProfile() {
  // Built once, at the first call, and kept for the rest of the run; later changes to the config
  // do not reach it.
  static const std::map<std::string, std::string> profiles = [] {
    std::map<std::string, std::string> out;
    for (const auto& [name, looks] : ResourceHeroConfig::Instance()->resourcePath) out.emplace(name, looks.ProfileUrl);
    return out;
  }();
  return profiles;
}

std::string DeliveryPageController::HeroProfileOf(const std::string& name) {
  const auto& profiles = HeroProfile();
  auto it = profiles.find(name);
  return it == profiles.end() ? std::string() : it->second;
}

// ---- the badge ----------------------------------------------------------------------------------

DeliveryPageController::HRManagementNotify::HRManagementNotify(std::shared_ptr<fgui::GObject> redpoint,
                                                               std::shared_ptr<MainPage::UI_BtnHR> hire)
    : NotifyHelper(std::move(redpoint)), btnHR(hire) {}

// The first test reads the hire button's touchable flag, which LoopImpl sets when the next hire is
// affordable. The badge therefore follows the page's last refresh and not the gold itself. With
// the button gone or switched off, the riders decide.
bool DeliveryPageController::HRManagementNotify::CheckImpl() {
  const auto hire = btnHR.lock();
  if (hire && hire->view && !hire->view->IsDisposed() && hire->view->touchable()) return true;
  // Every owned rider, not only the cards the virtual list has on screen.
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  if (!mgr || !Company::Instance()) return false;
  bool upgradable = false;
  // Once one rider can be upgraded, the || spares the price checks of the rest. An exception from
  // one rider leaves the result so far as it was.
  mgr->ForEachDeliveryMen([&](DeliveryRider* r) {
    try {
      upgradable = upgradable || r->CouldUpgrade();
    } catch (const std::exception&) {
      // a level without an upgrade row cannot be upgraded
    }
  });
  return upgradable;
}

// ---- set-up and refresh -------------------------------------------------------------------------

void DeliveryPageController::Start() {
  life = 0.5f;
  DefaultInternal = Tuning(&GameObjectRunningParametersLoader::MainUIPageRate, 1.0f);
  DataManager* town = GlobalDataManager::GetCurrentData();
  dataInst = town ? &town->DataTablesHelper() : nullptr;
  // Nothing can be drawn without a window. Returning here, before the manager is stored and its
  // events are subscribed, leaves OnDestroy nothing to undo there.
  if (!windowframe || !windowframe->view) {
    engine::Log::Warning("外卖员页面没有窗口, 不工作");
    SetEnabled(false);
    return;
  }
  // Captured in place of this: views and popups can still call back after the page is destroyed,
  // and the reference then tests as false.
  engine::Ref<DeliveryPageController> self(this);
  if (auto hire = Root(windowframe->m_BtnHR)) hire->onClick.Set([self] {
    if (self) self->BtnHRHandler();
  });
  deliveryManNunSum = windowframe->m_DeliveryManNunSum;
  contentVirtualList = windowframe->m_Content;
  mgr_ = DeliverymanMgr::Instance();
  if (contentVirtualList) {
    // The order matters: the renderer is in place before the list turns virtual, and the real
    // count is set last, further down, because a virtual list calls the renderer for the items it
    // shows.
    contentVirtualList->SetNumItems(0);
    contentVirtualList->itemRenderer = [self](int index, std::shared_ptr<fgui::GObject> item) {
      if (self) self->ItemRenderer(index, item);
    };
    contentVirtualList->SetVirtual();
  }
  if (DeliverymanMgr* mgr = mgr_.Get()) {
    std::weak_ptr<fgui::GList> list = contentVirtualList;
    // An event changes the count by one without waiting for the timer, and the next LoopImpl sets
    // it from the manager, which corrects any drift. The floor of 0 keeps a dismissal on an empty
    // list from giving -1. The list is held weakly because the manager can outlive it.
    auto grow = [list](int by) {
      if (auto l = list.lock(); l && !l->IsDisposed()) l->SetNumItems(std::max(0, l->numItems() + by));
    };
    instantiated_ = mgr->EvtInstantiateComplete.Subscribe([grow](DeliveryRider*) { grow(1); });
    dismissed_ = mgr->EvtDisMissComplete.Subscribe([grow](DeliveryRider*) { grow(-1); });
    if (contentVirtualList) contentVirtualList->SetNumItems(mgr->AllDeliveryMenCount());
  }
  // The riders tab's button sits beside this window on the main widget.
  const auto widget = windowframe->view->parent();
  const auto tab = widget ? widget->GetChild("BtnSwitchHRManagement") : nullptr;
  const auto dot = tab && tab->asCom() ? tab->asCom()->GetChild("Notify") : nullptr;
  // Without the tab button or its dot there is no badge, and the page works on without one.
  if (dot) notify = std::make_unique<HRManagementNotify>(dot, windowframe->m_BtnHR);
}

void DeliveryPageController::Update() {
  // The timer is tested before it is reduced, so the refresh falls in the frame after it drops
  // below 0. From 0.5 with frames of 0.25 s it goes 0.25, 0, -0.25, and LoopImpl runs in the
  // fourth Update. It then restarts from the full interval, without carrying the overshoot over.
  if (life < 0) {
    LoopImpl();
    life = DefaultInternal;
  }
  life -= engine::Time::DeltaTime();
}

void DeliveryPageController::OnDestroy() {
  // The manager may be gone before the page; its events went with it and need no unsubscribing.
  if (DeliverymanMgr* mgr = mgr_.Get()) {
    mgr->EvtInstantiateComplete.Unsubscribe(instantiated_);
    mgr->EvtDisMissComplete.Unsubscribe(dismissed_);
  }
  notify.reset();
  // The page's own popups go with it; their buttons would reach nothing.
  if (popupFireWarnning) Close(popupFireWarnning->asCom());
  if (recruitmentPageController) recruitmentPageController->Dispose();
}

std::optional<Money> DeliveryPageController::NextHirePrice() const {
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  if (!dataInst || !mgr) return std::nullopt;
  // The row is chosen by the riders already owned: with 3 owned, the row for 3 prices the fourth.
  const RecruitmentAmountRow* row = dataInst->QueryRecruitmentAmountRowByNum(mgr->AllDeliveryMenCount());
  if (!row || row->Money.Sign() <= 0) return std::nullopt;
  return row->Money;
}

void DeliveryPageController::LoopImpl() {
  // Works everything out anew from the manager and the gold, so it may be called between timer
  // ticks; the hire handler does so to show a change at once. Without a window, tables or manager
  // the view stays as it was.
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  if (!windowframe || !dataInst || !mgr) return;
  const int n = mgr->AllDeliveryMenCount();
  if (contentVirtualList) contentVirtualList->SetNumItems(n);
  SetText(deliveryManNunSum, std::to_string(n) + "/" + std::to_string(Calculator::DeliveryManNumUpperLimit()));
  const std::optional<Money> price = NextHirePrice();
  const Company* company = Company::Instance();
  // A missing price or headquarters counts as not affordable. The button then still shows its text
  // but takes no touch, and gold equal to the price is enough.
  const bool affordable = price && company && *price <= company->Gold();
  if (const auto& hire = windowframe->m_BtnHR) {
    SetText(hire->m_text, price ? Calculator::GoldToString(*price) : "Max");
    if (hire->view) hire->view->SetTouchable(affordable);
    if (hire->m_button) hire->m_button->SetSelectedPage(affordable ? "up" : "disabled");
  }
  // Levels, energy and costs change while the count stays the same, so the visible cards are drawn
  // again here.
  if (contentVirtualList) contentVirtualList->RefreshVirtualList();
  // The map holds button and gesture weakly; entries with either of them gone are dropped so that
  // it does not grow as items are replaced.
  std::erase_if(lpgs, [](const auto& entry) { return entry.first.expired() || entry.second.expired(); });
}

// ---- one card -----------------------------------------------------------------------------------

void DeliveryPageController::ItemRenderer(int index, const std::shared_ptr<fgui::GObject>& item) {
  // An item is reused for another rider when the list scrolls or changes. That is why handlers are
  // replaced rather than added, and why the fire handler is cleared where it does not apply.
  const std::shared_ptr<fgui::GComponent> com = item ? item->asCom() : nullptr;
  if (!com) return;
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  DeliveryRider* rider = mgr ? mgr->GetDeliverymanByIndex(index) : nullptr;
  // The count can run ahead of the riders for a frame (events come at the end of a frame).
  com->SetVisible(rider != nullptr && dataInst != nullptr);
  if (!rider || !dataInst) return;
  const MainPage::UI_DelvieryManCardPanel& card = cards_.Of(com);
  engine::Ref<DeliveryPageController> self(this);

  Sex sex = Sex::none;
  try {
    sex = dataInst->QueryMan(rider->Name()).Sex;
  } catch (const std::exception&) {
    sex = Sex::none;  // a rider without a card row shows the other look
  }
  const RiderLook look = LookOf(*rider, sex);
  if (card.m_BackGround) card.m_BackGround->SetUrl(look.background);
  SetText(card.m_Quality, look.quality, look.colour);
  if (card.m_Profile) card.m_Profile->SetUrl(look.profile);

  if (const auto upgrade = Root(card.m_BtnUpgrade)) {
    upgrade->onClick.Set([self](fgui::EventContext& context) {
      if (self) self->itemBtnUpgradeOnClickHandler(context);
    });
    // The handler finds its rider at the press, so a reused button can keep its gesture. A second
    // gesture on the same button would upgrade twice per repeat; a new one is made when none is
    // held or the held one has expired.
    auto held = lpgs.find(std::weak_ptr<fgui::GObject>(upgrade));
    if (held == lpgs.end() || held->second.expired()) {
      auto gesture = TunedLongPress::Create(upgrade);
      gesture->onBegin.Set([self] {
        // A new press may log its refusal again.
        if (self) self->refusedGesture_.reset();
      });
      gesture->onAction.Set([self](fgui::EventContext& context) {
        if (self) self->itemBtnUpgradeOnClickHandler(context);
      });
      lpgs[upgrade] = gesture;
    }
  }

  // Firing needs at least two riders and leaves heroes out. With one rider left, its card shows
  // page 1 and has no fire handler. confirmFireDeliveryHandler tests both conditions again.
  const bool fireable = mgr->AllDeliveryMenCount() >= 2 && rider->Quality() != Quality::Hero;
  if (const auto fire = Root(card.m_BtnFire)) {
    if (fireable) {
      fire->onClick.Set([self](fgui::EventContext& context) {
        if (self) self->itemBtnFireOnClickHandler(context);
      });
    } else {
      fire->onClick.Clear();
    }
  }
  if (card.m_cFire) card.m_cFire->SetSelectedIndex(fireable ? 0 : 1);

  const auto last = dataInst->DeliveryManUpgradeLimit().second;
  // The top level is that of the last upgrade row: level 4 with a last row of 20 reads Lv4/Lv20.
  // Without such a row the rider's own level stands in, giving Lv4/Lv4.
  const int top = last ? last->DeliveryManLevel : rider->Level();
  SetText(card.m_Level, "Lv" + std::to_string(rider->Level()) + "/Lv" + std::to_string(top));
  if (card.m_Bar && card.m_Bar->view)
    if (auto bar = card.m_Bar->view->asProgress()) bar->SetValue(rider->Speed());
  SetText(card.m_Name, rider->Name());
  if (rider->isRest()) {
    if (card.m_working) card.m_working->SetUrl("ui://sn18zihkmos4k");
    SetText(card.m_RestDesc, "休息中", "#999999");
  } else {
    if (card.m_working) card.m_working->SetUrl("ui://sn18zihkmos4g");
    SetText(card.m_RestDesc, "工作中", "#F18000");
  }
  SetText(card.m_EnergyValue, std::to_string(rider->Energy()) + "/100");
  std::string costText = "Max";
  bool upgradable = false;
  try {
    // At the top level NextLevelCost returns the largest int64 as a mark, not a price, and the
    // text stays "Max". It also stays "Max" when the call throws, since the assignment is then not
    // reached.
    const Money cost = rider->NextLevelCost();
    if (cost != Money(std::numeric_limits<std::int64_t>::max())) costText = Calculator::GoldToString(cost);
    // CouldUpgrade can throw without a headquarters, so that is tested first.
    upgradable = Company::Instance() && rider->CouldUpgrade();
  } catch (const std::exception&) {
    upgradable = false;  // a level without an upgrade row offers no upgrade
  }
  if (card.m_BtnUpgrade) SetText(card.m_BtnUpgrade->m_TextUpgrade, costText);
  if (card.m_cUpgrade) card.m_cUpgrade->SetSelectedIndex(upgradable ? 0 : 1);
  if (const DeliveryManUpgradeRow* row = dataInst->QueryDeliveryManUpgradeRow(rider->Level())) {
    SetText(card.m_CarrierName, row->CurrentCarrierDescription.value_or(""));
    SetText(card.m_Describe, row->NextCarrierDescription.value_or(""));
  }
}

// ---- upgrade ------------------------------------------------------------------------------------

void DeliveryPageController::itemBtnUpgradeOnClickHandler(fgui::EventContext& context) {
  // A long press brings its gesture, whose host is the button; a click brings none, and the button
  // is the sender.
  const std::shared_ptr<fgui::GObject> button = context.gesture ? context.gesture->host() : context.sender;
  const std::string name = CardName(button);
  LogSection::LogTrace("已经点击了升级按钮了 外卖员是" + name, LogSection::kRunningTracePhase);
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  DeliveryRider* rider = mgr ? mgr->GetDeliveryManByName(name) : nullptr;
  if (!rider) {
    engine::Log::Info("外卖员升级失败：没有外卖员" + name);
    return;
  }
  try {
    const Company* hq = Company::Instance();
    // Gold is read before and after, because a successful upgrade has already moved the rider on
    // to the next price. With 1000 before and 700 after, the log says 300.
    const Money goldBefore = hq ? hq->Gold() : Money(0);
    if (rider->Upgrade()) {
      const Money paid = hq ? goldBefore - hq->Gold() : Money(0);
      refusedGesture_.reset();
      engine::Log::Info("外卖员" + name + "升级到Lv" + std::to_string(rider->Level()) + "，花费" + Calculator::GoldToString(paid));
      return;
    }
    // A held button repeats every interval: its refusal is said once per press.
    if (context.gesture && refusedGesture_.lock() == context.gesture) return;
    // A click has no gesture and stores an empty reference, so each refused click is logged. A
    // held press stores its own gesture and stays quiet until a new press or a successful upgrade
    // resets it.
    refusedGesture_ = context.gesture;
    const Money cost = rider->NextLevelCost();
    if (cost == Money(std::numeric_limits<std::int64_t>::max()))
      engine::Log::Info("外卖员" + name + "升级失败：已满级");
    else
      engine::Log::Info("外卖员" + name + "升级失败：金币不足" + Calculator::GoldToString(cost));
  } catch (const std::exception& e) {
    engine::Log::Error("外卖员 " + name + " 升级出错: " + e.what());
  }
}

// ---- fire ---------------------------------------------------------------------------------------

void DeliveryPageController::itemBtnFireOnClickHandler(fgui::EventContext& context) {
  const std::string name = CardName(context.sender);
  LogSection::LogTrace("已经点击了Fire了 外卖员是" + name, LogSection::kRunningTracePhase);
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  DataManager* town = DataManager::Instance();
  DeliveryRider* rider = mgr ? mgr->GetDeliveryManByName(name) : nullptr;
  std::shared_ptr<DeliverymanData> record;
  // The saved record is searched by the same name as the rider. Both must exist, since the popup
  // carries the record and the dismissal works on it.
  if (town)
    for (const auto& r : town->GetDeliverymans())
      if (r && r->PrefabName() == name) {
        record = r;
        break;
      }
  if (!rider || !record) {
    engine::Log::Info("解雇失败：没有外卖员" + name);
    return;
  }
  // One question at a time: pressing fire on a second card replaces the popup of the first.
  if (popupFireWarnning) Close(popupFireWarnning->asCom());
  popupFireWarnning = Popup::UI_DelvieryManFirePopupPanel::CreateInstance();
  const auto root = popupFireWarnning->asCom();
  const auto& frame = popupFireWarnning->m_frame;
  engine::Ref<DeliveryPageController> self(this);
  std::weak_ptr<fgui::GComponent> weakRoot = root;
  // One guarded callback serves both the cancel and the close button. It holds the popup weakly,
  // because the popup's own buttons keep the callback and a strong reference would make the popup
  // keep itself alive.
  auto cancel = PopupGuard::Once(root, [weakRoot, name] {
    engine::Log::Info("取消解雇外卖员" + name);
    Close(weakRoot.lock());
  });
  if (auto b = Root(frame->m_BtnCancel)) b->onClick.Set(cancel);
  if (frame->m_closeButton) frame->m_closeButton->onClick.Set(cancel);
  if (auto ok = Root(frame->m_BtnOK)) {
    // The record travels on the button, and the confirm handler reads it back from the sender. It
    // names this very rider, even if the name is taken by another one later.
    ok->data = record;
    std::weak_ptr<fgui::GObject> weakOk = ok;
    ok->onClick.Set(PopupGuard::Once(root, [self, weakOk, weakRoot] {
      // The confirm handler expects an event context, so one is made with the button as its
      // sender. If the page is gone, the popup just closes and nobody is fired.
      fgui::EventContext context;
      context.sender = weakOk.lock();
      if (self) self->confirmFireDeliveryHandler(context);
      else Close(weakRoot.lock());
    }));
  }
  SetText(frame->m_TextFire, "确认解雇外卖员: " + name + " ?");
  root->MakeFullScreen();
  fgui::GRoot::inst()->AddChild(root);
}

void DeliveryPageController::confirmFireDeliveryHandler(fgui::EventContext& context) {
  const std::shared_ptr<DeliverymanData>* held =
      context.sender ? std::any_cast<std::shared_ptr<DeliverymanData>>(&context.sender->data) : nullptr;
  // Copied before the popup closes, because held points into the button's data. A sender whose
  // data has another type gives a null record and ends in the refusal below.
  const std::shared_ptr<DeliverymanData> record = held ? *held : nullptr;
  CloseFirePopup();
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  const std::string name = record ? record->PrefabName() : std::string();
  DeliveryRider* rider = mgr && record ? mgr->GetDeliveryManByName(name) : nullptr;
  // A matching name is not enough: a rider hired since under the same name has a different record,
  // and the dismissal is refused.
  if (!rider || rider->data != record) {
    engine::Log::Info("解雇失败：外卖员" + name + "已经不在了");
    return;
  }
  // The card offered firing when it was drawn; the town may have changed since.
  if (rider->Quality() == Quality::Hero || mgr->AllDeliveryMenCount() < 2) {
    engine::Log::Info("解雇失败：英雄外卖员和最后一名外卖员不能解雇");
    return;
  }
  mgr->DismissalDeliveryman(record);
  engine::Log::Info("外卖员" + name + "解雇成功");
}

void DeliveryPageController::popupFireWarnningHandler() { CloseFirePopup(); }

void DeliveryPageController::CloseFirePopup() {
  if (popupFireWarnning) Close(popupFireWarnning->asCom());
}

// ---- hire ---------------------------------------------------------------------------------------

DeliveryPageController::HireBlock DeliveryPageController::CheckHire() const {
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  const Company* company = Company::Instance();
  if (!mgr || !company || !dataInst) return HireBlock::NoTown;
  // The order of the tests decides which reason is reported: at the cap and short of gold, the
  // answer is Cap. The price is compared last but one, after it is known to exist.
  if (mgr->AllDeliveryMenCount() >= Calculator::DeliveryManNumUpperLimit()) return HireBlock::Cap;
  const std::optional<Money> price = NextHirePrice();
  if (!price) return HireBlock::NoPrice;
  if (company->Gold() < *price) return HireBlock::Gold;
  // Tested before BtnHRHandler takes any gold, so a hire is not paid for when no card can be
  // drawn.
  if (!mgr->CardPool || !mgr->CardPool->CanDraw(RecruitmentPageController::HrLevel())) return HireBlock::NoCard;
  return HireBlock::None;
}

void DeliveryPageController::BtnHRHandler() {
  LogSection::LogTrace("点击了雇佣按钮", LogSection::kRunningTracePhase);
  // Checked again at the press: the button's look is up to one refresh old.
  switch (CheckHire()) {
    case HireBlock::None: break;
    case HireBlock::NoTown: engine::Log::Info("雇佣失败：没有城镇"); return;
    case HireBlock::Cap:
      engine::Log::Info("雇佣失败：外卖员人数已达上限" + std::to_string(Calculator::DeliveryManNumUpperLimit()));
      ShowCapWarning();
      return;
    case HireBlock::NoPrice:
      engine::Log::Info("雇佣失败：没有下一名外卖员的价格（Max）");
      // The button looked usable at the last refresh; it is redrawn now to match the refusal.
      LoopImpl();
      return;
    case HireBlock::Gold:
      // CheckHire has come as far as the gold test, so a price exists and can be dereferenced. The
      // same holds for the payment below.
      engine::Log::Info("雇佣失败：金币不足" + Calculator::GoldToString(*NextHirePrice()));
      LoopImpl();
      return;
    case HireBlock::NoCard: engine::Log::Info("雇佣失败：卡池里没有可抽的外卖员"); return;
  }
  Company* company = Company::Instance();
  const Money price = *NextHirePrice();
  // Payment comes before the panel opens. The LoopImpl at the end then checks the hire button
  // against the reduced gold without waiting for the timer.
  company->SetGold(company->Gold() - price);
  engine::Log::Info("支付雇佣费用" + Calculator::GoldToString(price) + "，打开招聘面板");
  auto panel = Popup::UI_DelvieryManBiographyPanel::CreateInstance();
  panel->view->MakeFullScreen();
  fgui::GRoot::inst()->AddChild(panel->view);
  recruitmentPageController = std::make_shared<RecruitmentPageController>(panel);
  LoopImpl();
}

void DeliveryPageController::ShowCapWarning() {
  auto warning = Popup::UI_FireWarningPopupPanel::CreateInstance();
  const auto root = warning->asCom();
  std::weak_ptr<fgui::GComponent> weakRoot = root;
  auto close = PopupGuard::Once(root, [weakRoot] { Close(weakRoot.lock()); });
  const auto& frame = warning->m_frame;
  if (auto ok = Root(frame->m_BtnOK)) ok->onClick.Set(close);
  if (frame->m_closeButton) frame->m_closeButton->onClick.Set(close);
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  const int n = mgr ? mgr->AllDeliveryMenCount() : 0;
  const auto last = dataInst ? dataInst->TrainLimit().second : nullptr;
  // The text depends on the rider count against the training room's last row. With 10 in that row,
  // 10 riders pick the first key, 7 the second and 12 neither. A key can be set only when the
  // tables are present, so the lookup needs no further test.
  const char* key = nullptr;
  if (last && n == last->DeliverymanMaxNumber) key = "人员量已升满";
  else if (last && n < last->DeliverymanMaxNumber) key = "人员量未升满";
  // Above the training room's number (heroes raise the cap) the package's own text stays.
  if (const TextDescriptionRow* row = key ? dataInst->QueryTextDescriptionRowByKeyWord(key) : nullptr)
    SetText(frame->m_TextFire, row->TextDescription.value_or(""));
  root->MakeFullScreen();
  fgui::GRoot::inst()->AddChild(root);
}
