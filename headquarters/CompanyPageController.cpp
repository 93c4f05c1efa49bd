/*
 * Fills the headquarters tab and turns its presses into builds and upgrades. Start connects the
 * room list, the social cards, the held presses and the red dot; Update then redraws the page
 * periodically. Rooms pass by index from CompanyInside::Rooms() into RenderRoomCard, which stores
 * the room's type in the button; the handlers read it back, act and redraw. The "up" page chosen
 * while drawing is also what CmpyNotify looks for, so both sides must agree on that name.
 * Callbacks hold a Ref to the page and check it, because a view may still hold them after the page
 * is gone.
 */
#include "headquarters/CompanyPageController.h"

#include <any>
#include <string>

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "foundation/GameObjectRunningParametersLoader.h"
#include "foundation/MainPageController.h"
#include "foundation/TunedLongPress.h"
#include "headquarters/Company.h"
#include "headquarters/CompanyIcon.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/RoomPlayerActions.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "town/SocialImpact.h"
#include "views/MainPage/UI_CompanyRoomCard.h"

namespace {

using Reason = Company::UpgradeReason;

std::string LevelText(int level, int max) { return "Lv" + std::to_string(level) + "/Lv" + std::to_string(max); }

void SetText(const std::shared_ptr<fgui::GTextField>& field, const std::string& text) {
  if (field) field->SetText(text);
}

void SetPage(const std::shared_ptr<MainPage::UI_BtnBuildAndUpgrade>& btn, const char* page) {
  if (btn && btn->m_button) btn->m_button->SetSelectedPage(page);
}

// Reads the page that SetPage chose earlier instead of asking the game state again, so the answer
// is as fresh as the last redraw. A missing or disposed button counts as not usable.
bool IsUp(const std::shared_ptr<fgui::GComponent>& button) {
  if (!button || button->IsDisposed()) return false;
  auto controller = button->GetController("button");
  return controller && controller->selectedPage() == "up";
}

// A tuning value, or the fallback when the tuning asset is missing.
template <class F>
float Tuning(F read, float fallback, const char* what) {
  // Only a null reference selects the fallback; other exceptions pass on to the caller.
  try {
    return read();
  } catch (const engine::NullReferenceError&) {
    engine::Log::Warning(std::string("headquarters page: no tuning asset, ") + what + " stays " + std::to_string(fallback));
    return fallback;
  }
}

// A road or advertising card: the same members under the same names.
template <class Card>
void DrawSocialCard(Card& card, int level, int max, const std::string& desc, const Money& cost, Reason check,
                    std::function<void()> upgrade) {
  SetText(card.m_Level, LevelText(level, max));
  SetText(card.m_Desc, desc);
  const auto& btn = card.m_BtnBuildAndUpgrade;
  // The level and description are already written here, so a card without a button still shows its
  // texts.
  if (!btn || !btn->view) return;
  // Written for every result; the Limit case below replaces the cost with "Max", so this must come
  // first.
  SetText(btn->m_SigMoney, Calculator::GoldToString(cost));
  if (btn->m_Switcher) btn->m_Switcher->SetUrl(CompanyPageController::kSocialIcon);
  switch (check) {
    case Reason::OK:
      // Set replaces the previous handler, so repeated redraws do not stack up upgrades for one
      // click.
      btn->view->onClick.Set(std::move(upgrade));
      SetPage(btn, "up");
      btn->view->SetTouchable(true);
      break;
    case Reason::Limit:
      btn->view->onClick.Clear();
      SetPage(btn, "disabled");
      SetText(btn->m_SigMoney, "Max");
      btn->view->SetTouchable(false);
      break;
    case Reason::NotEnough:
      btn->view->onClick.Clear();
      SetPage(btn, "disabled");
      // Touch is switched off as well as the page, and the OK case must switch it on again once
      // the money suffices.
      btn->view->SetTouchable(false);
      break;
    default: break;  // the button stays as it was
  }
}

}  // namespace

// ---- the red dot ------------------------------------------------------------------------------------

CompanyPageController::CmpyNotify::CmpyNotify(std::shared_ptr<fgui::GObject> redpoint, std::shared_ptr<fgui::GList> list,
                                              std::shared_ptr<MainPage::UI_RoadRenovationCard> road,
                                              std::shared_ptr<MainPage::UI_AdvertisingCard> ad)
    : NotifyHelper(std::move(redpoint)), roomList_(list), roadCard_(road), adCard_(ad) {}

bool CompanyPageController::CmpyNotify::CheckImpl() {
  // The views are held weakly, so the red dot does not keep them alive; one that is gone simply
  // adds nothing. The first usable button ends the search.
  if (auto list = roomList_.lock())
    for (int i = 0; i < list->numChildren(); ++i)
      if (auto item = list->GetChildAt(i)) {
        auto card = item->asCom();
        if (card && IsUp(card->GetChild("Btn") ? card->GetChild("Btn")->asCom() : nullptr)) return true;
      }
  if (auto road = roadCard_.lock(); road && road->m_BtnBuildAndUpgrade && IsUp(road->m_BtnBuildAndUpgrade->view)) return true;
  if (auto ad = adCard_.lock(); ad && ad->m_BtnBuildAndUpgrade && IsUp(ad->m_BtnBuildAndUpgrade->view)) return true;
  return false;
}

// ---- the page -----------------------------------------------------------------------------------------

CompanyPageController::CompanyPageController() = default;
CompanyPageController::~CompanyPageController() = default;

void CompanyPageController::Awake() {
  // The member's current value, 1.0 unless changed beforehand, doubles as the fallback period.
  DefaultInternal = Tuning([] { return GameObjectRunningParametersLoader::MainUIPageRate(); }, DefaultInternal, "the refresh period");
}

void CompanyPageController::Start() {
  company = Company::Instance();
  companyInside = CompanyInside::Instance();
  socialImpact = SocialImpact::Instance();
  // Leaving here keeps started_ false, so Update never refreshes a page that has no window.
  if (!windowframe) {
    engine::Log::Warning("headquarters page: no window to drive");
    return;
  }
  started_ = true;
  engine::Ref<CompanyPageController> self(this);
  tabLog_ = TabSwitchLog(windowframe->m_c1, "Headquarters page", {"room list", "road and advertising list"});

  roomList = windowframe->m_Content;
  if (roomList) {
    // The renderer is in place before SetRoomCount gives the list its items, so the first cards
    // can already be drawn.
    roomList->itemRenderer = [self](int index, std::shared_ptr<fgui::GObject> item) {
      if (CompanyPageController* page = self.Get()) page->RenderRoomCard(index, item);
    };
    roomList->SetVirtual();
  }
  if (CompanyInside* inside = companyInside.Get())
    registerId_ = inside->EvtRegisterRoom.Subscribe([self](RoomBase*) {
      if (CompanyPageController* page = self.Get()) page->SetRoomCount();
    });
  // Counts the rooms registered before this page started; the subscription above covers those that
  // come later.
  SetRoomCount();

  socialList = windowframe->m_RestContent;
  // The cards are taken by position: child 0 is the road card and child 1 the advertising card, so
  // the order in the layout matters.
  if (socialList && socialList->numChildren() >= 2) {
    try {
      roadCard = std::make_shared<MainPage::UI_RoadRenovationCard>(socialList->GetChildAt(0)->asCom());
      adCard = std::make_shared<MainPage::UI_AdvertisingCard>(socialList->GetChildAt(1)->asCom());
      SetText(adCard->m_Title, "广告宣发");
    } catch (const std::runtime_error& e) {
      engine::Log::Error(std::string("headquarters page: social cards: ") + e.what());
      // Both are dropped together, so a failure on the second card does not leave the first one
      // working alone.
      roadCard.reset();
      adCard.reset();
    }
  }
  DrawSocialCards();

  // The red dot copies the card pointers when it is built, so this has to follow the creation of
  // the cards.
  auto widget = MainPageController::maintableWidget;
  if (widget && widget->m_BtnSwitchCompanyMangement && widget->m_BtnSwitchCompanyMangement->m_Notify)
    notify = std::make_unique<CmpyNotify>(widget->m_BtnSwitchCompanyMangement->m_Notify, roomList, roadCard, adCard);

  // The held press and the click set in DrawSocialCard both end in UpgradeRoad, which redraws
  // after each step.
  if (roadCard && roadCard->m_BtnBuildAndUpgrade && roadCard->m_BtnBuildAndUpgrade->view)
    TunedLongPress::Create(roadCard->m_BtnBuildAndUpgrade->view)->onAction.Add([self] {
      if (CompanyPageController* page = self.Get()) page->UpgradeRoad();
    });
  if (adCard && adCard->m_BtnBuildAndUpgrade && adCard->m_BtnBuildAndUpgrade->view)
    TunedLongPress::Create(adCard->m_BtnBuildAndUpgrade->view)->onAction.Add([self] {
      if (CompanyPageController* page = self.Get()) page->UpgradeAd();
    });
}

void CompanyPageController::Update() {
  if (!started_) return;
  // Tested before the subtraction, so the refresh comes one frame after life drops below zero.
  // Starting at 0.5 with frames of 0.2 s, life goes 0.3, 0.1, -0.1, and the fourth frame refreshes
  // and sets it to DefaultInternal.
  const bool due = life < 0;
  life -= engine::Time::DeltaTime();
  if (!due) return;
  Refresh();
  life = DefaultInternal;
}

void CompanyPageController::OnDestroy() {
  if (CompanyInside* inside = companyInside.Get()) inside->EvtRegisterRoom.Unsubscribe(registerId_);
  // The list is a shared view object and can outlast the page, so it must let go of the renderer.
  if (roomList) roomList->itemRenderer = nullptr;
  // A press still held on a card must not act for a page that is gone.
  for (auto& [host, gesture] : lpgRooms)
    if (gesture) gesture->Dispose();
  lpgRooms.clear();
  notify.reset();
  tabLog_ = TabSwitchLog();
}

void CompanyPageController::SetRoomCount() {
  if (!roomList) return;
  CompanyInside* inside = companyInside.Get();
  // Uses Rooms(), which leaves out rooms that are gone, so the item indexes match the vector that
  // RenderRoomCard reads.
  roomList->SetNumItems(inside ? static_cast<int>(inside->Rooms().size()) : 0);
}

void CompanyPageController::Refresh() {
  // Drops gestures whose button no longer exists. The map orders its keys by ownership, which
  // stays stable after a button expires, so these entries can still be erased in place.
  std::erase_if(lpgRooms, [](const auto& entry) { return entry.first.expired(); });
  if (roomList) roomList->RefreshVirtualList();
  DrawSocialCards();
}

void CompanyPageController::RenderRoomCard(int index, const std::shared_ptr<fgui::GObject>& item) {
  CompanyInside* inside = companyInside.Get();
  if (!inside || !item) return;
  const std::vector<RoomBase*> rooms = inside->Rooms();
  // The item count was set earlier, and a room may have gone since; such an index leaves the card
  // untouched.
  if (index < 0 || index >= static_cast<int>(rooms.size()) || !rooms[index]) return;
  RoomBase* room = rooms[index];
  try {
    // A card that cannot be bound throws, and the catch below logs it with the room's name so that
    // the other cards are still drawn.
    const MainPage::UI_CompanyRoomCard& card = roomCards_.Of(item->asCom());
    SetText(card.m_Title, room->GetNode()->Name());
    SetText(card.m_Desc, room->ContentDesc());
    if (card.m_Image) card.m_Image->SetUrl(CompanyIcon::URL(room->type));
    SetText(card.m_Level, LevelText(room->Level(), room->MaxLimitLevel()));
    const auto& btn = card.m_Btn;
    if (!btn || !btn->view) return;
    const std::shared_ptr<fgui::GObject> host = btn->view;
    engine::Ref<CompanyPageController> self(this);
    // The handlers are stored in the button itself; a shared pointer back to it would form a cycle
    // and keep it alive for good.
    std::weak_ptr<fgui::GObject> weakHost = host;
    if (room->Enable()) {
      // Lack of money and the level limit look the same here: no click handler, the "disabled"
      // page and no touch.
      if (room->CouldUpgrade() != Reason::OK) {
        host->onClick.Clear();
        SetPage(btn, "disabled");
        host->SetTouchable(false);
      } else {
        host->onClick.Set([self, weakHost] {
          if (CompanyPageController* page = self.Get()) page->RoomUpgradeHandler(weakHost.lock());
        });
        host->SetTouchable(true);
        SetPage(btn, "up");
      }
      SetText(btn->m_SigMoney, room->upgradeValueText());
      if (btn->m_Switcher) btn->m_Switcher->SetUrl(kUpgradeIcon);
    } else {
      // An unbuilt room gets the build handler on the same button. Since list items are reused,
      // each branch sets the handler, page, touch and icon anew, or the state of the previous room
      // would show through.
      host->onClick.Set([self, weakHost] {
        if (CompanyPageController* page = self.Get()) page->RoomBuildHandler(weakHost.lock());
      });
      SetText(btn->m_SigMoney, "建造");
      if (btn->m_Switcher) btn->m_Switcher->SetUrl(kBuildIcon);
      // Clears the level text written above for every room, as an unbuilt one shows none.
      SetText(card.m_Level, "");
      host->SetTouchable(true);
      SetPage(btn, "up");
    }
    // RoomOf casts this back to exactly RoomBase::RoomType, so storing another type, such as an
    // int, would make the handlers ignore the card.
    host->data = room->type;
    // One gesture per button: a reused item keeps its gesture, which acts on the room it shows now.
    if (!lpgRooms.count(host)) {
      auto gesture = TunedLongPress::Create(host);
      gesture->onBegin.Add([self, weakHost] {
        if (CompanyPageController* page = self.Get()) page->RoomBuildHandler(weakHost.lock());
      });
      gesture->onAction.Add([self, weakHost] {
        if (CompanyPageController* page = self.Get()) page->RoomUpgradeHandler(weakHost.lock());
      });
      lpgRooms.emplace(host, std::move(gesture));
    }
  } catch (const std::runtime_error& e) {
    engine::Log::Error("headquarters page: card of " + room->GetNode()->Name() + ": " + e.what());
  }
}

namespace {
RoomBase* RoomOf(CompanyInside* inside, const std::shared_ptr<fgui::GObject>& button, const char* action) {
  // The pointer form of any_cast yields null for empty or differently typed data instead of
  // throwing, so a card that was never filled is only logged.
  const RoomBase::RoomType* type = button ? std::any_cast<RoomBase::RoomType>(&button->data) : nullptr;
  if (!type) {
    engine::Log::Info(std::string("Room card ") + action + " ignored: the card shows no room");
    return nullptr;
  }
  // Looked up by type at the moment of the press, so no room pointer is kept in the view. If
  // several rooms share a type, the first registered one is used.
  RoomBase* room = inside ? inside->GetRoom(*type) : nullptr;
  if (!room)
    engine::Log::Info(std::string("Room card ") + action + " ignored: the headquarters has no room of type " +
                      std::to_string(static_cast<int>(*type)));
  return room;
}
}  // namespace

void CompanyPageController::RoomBuildHandler(const std::shared_ptr<fgui::GObject>& button) {
  RoomBase* room = RoomOf(companyInside.Get(), button, "build");
  if (!room) return;
  RoomPlayerActions::Build(room);
  // Redraws at once rather than at the next periodic refresh, so a newly built room changes its
  // button immediately.
  if (roomList) roomList->RefreshVirtualList();
}

void CompanyPageController::RoomUpgradeHandler(const std::shared_ptr<fgui::GObject>& button) {
  RoomBase* room = RoomOf(companyInside.Get(), button, "upgrade");
  if (!room) return;
  RoomPlayerActions::Upgrade(room);
  // Runs after every step of a held press too, so the level and cost follow the repeats.
  if (roomList) roomList->RefreshVirtualList();
}

void CompanyPageController::DrawSocialCards() {
  SocialImpact* social = socialImpact.Get();
  if (!social) return;
  DataManager* town = DataManager::Instance();
  // Without the data manager the tables stay null; the cards are still drawn, only with an empty
  // description.
  const DataTablesHelper* tables = town ? &town->DataTablesHelper() : nullptr;
  engine::Ref<CompanyPageController> self(this);
  if (roadCard) {
    int level = 0, max = 0;
    // Both arguments are filled by reference: level also selects the description row, and max is
    // used only in the level text.
    social->RoadUnlockNum(level, max);
    const RoadFixRow* row = tables ? tables->QueryRoadFixRowByCount(level) : nullptr;
    DrawSocialCard(*roadCard, level, max, row ? row->TextDescription.value_or("") : "", social->UpgradeRoadCost(),
                   social->CouldUpgradeRoad(), [self] {
                     if (CompanyPageController* page = self.Get()) page->UpgradeRoad();
                   });
  }
  if (adCard) {
    int level = 0, max = 0;
    // Same pattern as the road card, but the row is found by level rather than by count.
    social->AdUnlockNum(level, max);
    const AdvertisingUpgradeRow* row = tables ? tables->QueryAdvertisingUpgradeByLevel(level) : nullptr;
    DrawSocialCard(*adCard, level, max, row ? row->TextDescription.value_or("") : "", social->UpgradeAdCost(),
                   social->CouldUpgradeAd(), [self] {
                     if (CompanyPageController* page = self.Get()) page->UpgradeAd();
                   });
  }
}

// The road manager writes the line of each upgrade or refusal.
void CompanyPageController::UpgradeRoad() {
  if (SocialImpact* social = socialImpact.Get()) social->UpgradeRoad();
  else engine::Log::Info("Road upgrade ignored: the level has no road and advertising manager");
  DrawSocialCards();
}

void CompanyPageController::UpgradeAd() {
  if (SocialImpact* social = socialImpact.Get()) social->UpgradeAd();
  else engine::Log::Info("Advertising upgrade ignored: the level has no road and advertising manager");
  // Redraws whether or not the upgrade happened, so the button always reflects the result of the
  // latest check.
  DrawSocialCards();
}
