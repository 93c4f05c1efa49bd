/*
 * Fills the town building page from CityManger's state and turns taps and long presses on its
 * buttons into builds, signings and upgrades. Start binds the cards, subscribes to new branches
 * and sets ready_; from then on Update redraws the cards on a countdown. The render methods write
 * each button's controller page, "up" or "disabled", and the badge reads that page back instead of
 * asking CityManger again. Callbacks handed to the UI hold an engine::Ref or weak_ptr and resolve
 * it when they fire, since the UI objects are shared and may outlast the page.
 */
#include "town/CityManegePageController.h"

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "foundation/GameObjectRunningParametersLoader.h"
#include "foundation/MainPageController.h"
#include "foundation/SceneHelper.h"
#include "foundation/TunedLongPress.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/UI.h"
#include "town/CityManger.h"
#include "town/SceneFocusController.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

namespace {
// Null while there is no DataManager; the two lookups below test for that, so cards can render
// before the tables exist.
const DataTablesHelper* Tables() {
  DataManager* town = DataManager::Instance();
  return town ? &town->DataTablesHelper() : nullptr;
}

// A TextDescription text; "" when the row is missing.
std::string Text(const char* key) {
  const DataTablesHelper* t = Tables();
  const TextDescriptionRow* row = t ? t->QueryTextDescriptionRowByKeyWord(key) : nullptr;
  return row && row->TextDescription ? *row->TextDescription : std::string();
}

// A null row means no text to show; callers fall back to an empty string.
const BranchBuildingRow* BranchRow(int number) {
  const DataTablesHelper* t = Tables();
  return t ? t->QueryBranchBuildingRow(number) : nullptr;
}

// An empty table cell becomes an empty string.
std::string Text(const TableText& text) { return text.value_or(""); }

// Skips an absent field, so a card layout lacking one text still gets the others.
void SetText(const std::shared_ptr<fgui::GTextField>& field, const std::string& text) {
  if (field) field->SetText(text);
}

// Count(3, 12) gives "(3/12)".
std::string Count(int a, int b) { return "(" + std::to_string(a) + "/" + std::to_string(b) + ")"; }
// Levels(2, 5) gives "Lv2/Lv5".
std::string Levels(int a, int b) { return "Lv" + std::to_string(a) + "/Lv" + std::to_string(b); }

// A card button: page "up" (usable) or "disabled", and whether it takes touches.
void SetUsable(MainPage::UI_BtnBuildAndUpgrade& btn, bool usable, bool touchable) {
  // Look and touch are set apart because they can differ: an affordable build button shows "up"
  // while its touch follows the page's Enabled().
  if (btn.m_button) btn.m_button->SetSelectedPage(usable ? "up" : "disabled");
  if (btn.view) btn.view->SetTouchable(touchable);
}

// Compares against the same page name SetUsable writes; the badge goes dark if the two strings
// drift apart.
bool IsUp(const std::shared_ptr<MainPage::UI_BtnBuildAndUpgrade>& btn) {
  return btn && btn->m_button && btn->m_button->selectedPage() == "up";
}

// Null when the card has no such button.
std::shared_ptr<fgui::GObject> Root(const std::shared_ptr<MainPage::UI_BtnBuildAndUpgrade>& btn) {
  return btn ? btn->view : nullptr;
}

// Takes the getter itself rather than its value, so that the read happens inside the try and a
// missing asset can be caught here.
float Tuning(float (*read)(), float fallback) {
  try {
    return read();
  } catch (const engine::NullReferenceError&) {
    return fallback;  // no tuning asset: the toolkit's own timing
  }
}
}  // namespace

// ---- badge

CityManegePageController::CityNotify::CityNotify(std::shared_ptr<fgui::GObject> redpoint,
                                                 std::shared_ptr<fgui::GList> list,
                                                 std::shared_ptr<MainPage::UI_BuildRestCard> build,
                                                 std::shared_ptr<MainPage::UI_SignedCard> sign)
    : NotifyHelper(std::move(redpoint)), upgradeList(list), buildRestCard(build), signMerchantCard(sign) {}

// The answer comes from what the buttons show, so it is as old as the last render. The widgets are
// held weakly: once they are gone the locks fail and the result is false.
bool CityManegePageController::CityNotify::CheckImpl() {
  if (auto list = upgradeList.lock())
    for (int i = 0; i < list->numChildren(); ++i) {
      // These are the items the virtual list has created for display, not one per branch; the
      // branch count would be numItems.
      auto item = list->GetChildAt(i);
      if (!item || !item->asCom()) continue;
      MainPage::UI_RestUpgradeCard card(item->asCom());
      if (IsUp(card.m_UpgradeRest) || IsUp(card.m_SigMerchant)) return true;
    }
  if (auto build = buildRestCard.lock(); build && IsUp(build->m_BtnBuild)) return true;
  auto sign = signMerchantCard.lock();
  return sign && IsUp(sign->m_BtnSigned);
}

// ---- page

CityManegePageController::CityManegePageController() = default;
CityManegePageController::~CityManegePageController() = default;

// Fetches the references Start depends on. A missing CityManger is tolerated throughout: the cards
// then show empty counts and no upgrade items.
void CityManegePageController::Awake() {
  if (SceneQuery* q = SceneQuery::Instance()) _company = q->QueryCompany();
  cityMgr = CityManger::Instance();
  // Shorter than the usual wait, so the first timed refresh comes soon after opening; later ones
  // are DefaultInternal apart.
  life = 0.5f;
  DefaultInternal = Tuning(&GameObjectRunningParametersLoader::MainUIPageRate, 1.0f);
}

// Needs windowframe bound beforehand. Without the frame or either list it returns with ready_
// still false, which keeps Update idle for good. The cards must be wrapped before the first
// render, the badge and the long presses, since all of these use them.
void CityManegePageController::Start() {
  auto frame = windowframe;
  if (!frame || !frame->m_BuildSignList || !frame->m_UpgradeList) {
    engine::Log::Error("CityManegePageController: no town building window to fill");
    return;
  }
  buildSignList = frame->m_BuildSignList;
  upgradeList = frame->m_UpgradeList;
  // The position in the list decides the role: child 0 is the build card, child 1 the sign card. A
  // missing child leaves its card null, and the code below skips it.
  auto buildItem = buildSignList->GetChildAt(0), signItem = buildSignList->GetChildAt(1);
  if (buildItem && buildItem->asCom())
    buildRestCard = std::make_shared<MainPage::UI_BuildRestCard>(buildItem->asCom());
  if (signItem && signItem->asCom())
    signMerchantCard = std::make_shared<MainPage::UI_SignedCard>(signItem->asCom());
  if (signMerchantCard) SetText(signMerchantCard->m_Title, "餐厅");
  tabLog_ = TabSwitchLog(frame->m_c1, "Town page", {"build and sign list", "upgrade list"});
  ready_ = true;
  RenderBuildCard();
  RenderSignCard();

  engine::Ref<CityManegePageController> self(this);
  // Has to be set before any SetNumItems call, because a virtual list fills its items through this
  // renderer.
  upgradeList->itemRenderer = [self](int index, std::shared_ptr<fgui::GObject> item) {
    if (CityManegePageController* page = self.Get()) page->RenderUpgradeCard(index, item);
  };
  upgradeList->SetVirtual();
  if (CityManger* city = cityMgr.Get()) {
    // The handler ignores the branch it is given and reads the list size instead, which already
    // includes the new branch because CityManger raises the event after inserting. The id is kept
    // for OnDestroy.
    addRestId_ = city->EvtAddRest.Subscribe([self](Rest*) {
      CityManegePageController* page = self.Get();
      CityManger* c = page ? page->cityMgr.Get() : nullptr;
      if (c && page->upgradeList) page->upgradeList->SetNumItems(static_cast<int>(c->LstEnableRest.size()));
    });
    // Branches registered before the subscription raised their event unheard, so the count is set
    // once directly.
    upgradeList->SetNumItems(static_cast<int>(city->LstEnableRest.size()));
  }

  std::shared_ptr<fgui::GObject> red;
  if (auto& main = MainPageController::maintableWidget; main && main->m_BtnSwitchTownMangement)
    red = main->m_BtnSwitchTownMangement->m_Notify;
  // Comes after the cards are made, because the badge copies weak references to them and would
  // keep null ones.
  notify = std::make_unique<CityNotify>(red, upgradeList, buildRestCard, signMerchantCard);

  // Attached once here, unlike the tap handler, which every render sets again.
  if (buildRestCard)
    MakeLongPress(Root(buildRestCard->m_BtnBuild), [self] {
      if (CityManegePageController* page = self.Get()) page->OnBuildHandler();
    });
  if (signMerchantCard)
    MakeLongPress(Root(signMerchantCard->m_BtnSigned), [self] {
      if (CityManegePageController* page = self.Get()) page->OnSignHandler();
    });

  // With no branch there is nothing to sign for, so the card is shrunk to a hundredth of its size
  // until Update sees the first branch.
  CityManger* city = cityMgr.Get();
  if (signMerchantCard && signMerchantCard->view && (!city || city->LstEnableRest.empty()))
    signMerchantCard->view->SetScale(kShrunkScale, kShrunkScale);
}

void CityManegePageController::Update() {
  if (!ready_) return;
  // Tested before the subtraction, so the refresh falls on the frame after the countdown passes
  // zero. With life at 0.5 and frames of 0.2 s it goes 0.3, 0.1, -0.1, and the fourth frame
  // refreshes.
  if (life < 0) {
    if (buildSignList) buildSignList->SetNumItems(buildSignList->numItems());
    RenderBuildCard();
    RenderSignCard();
    if (upgradeList) upgradeList->RefreshVirtualList();
    life = DefaultInternal;
  }
  life -= engine::Time::DeltaTime();
  CityManger* city = cityMgr.Get();
  // A one-time switch: SignedCardKey stays true afterwards, so the scale is restored once and not
  // written every frame. When branches exist from the start, this happens on the first frame.
  if (!SignedCardKey && city && !city->LstEnableRest.empty() && signMerchantCard && signMerchantCard->view) {
    signMerchantCard->view->SetScale(1, 1);
    SignedCardKey = true;
  }
}

// Drops the badge first, then the subscription, so a later branch no longer reaches this page. Tap
// and long-press callbacks stay attached to their widgets, but they check their engine::Ref before
// acting.
void CityManegePageController::OnDestroy() {
  notify.reset();
  tabLog_ = TabSwitchLog();
  if (CityManger* city = cityMgr.Get()) city->EvtAddRest.Unsubscribe(addRestId_);
  addRestId_ = 0;
  if (upgradeList) upgradeList->itemRenderer = nullptr;
}

// May return null when no gesture could be created, so a stored pair can hold null entries.
std::shared_ptr<fgui::LongPressGesture> CityManegePageController::MakeLongPress(
    const std::shared_ptr<fgui::GObject>& host, std::function<void()> action) {
  auto lp = TunedLongPress::Create(host);
  if (lp) lp->onAction.Add(std::move(action));
  return lp;
}

// Safe to repeat at any time: it derives everything from CityManger and replaces handlers instead
// of adding them.
void CityManegePageController::RenderBuildCard() {
  if (!buildRestCard) return;
  CityManger* city = cityMgr.Get();
  int built = 0, all = 0;
  if (city) city->UnlockNum(built, all);
  auto& card = *buildRestCard;
  SetText(card.m_Level, Count(built, all));
  if (auto& btn = card.m_BtnBuild) {
    // Written before the switch so that the Limit case can replace the price with "Max". Without a
    // city the amount is -1, the same value NextBuildMoney uses for no price.
    SetText(btn->m_SigMoney, Calculator::GoldToString(city ? city->NextBuildMoney() : Money(-1)));
    const UpgradeReason reason = city ? city->CouldBuild() : UpgradeReason::NotRow;
    engine::Ref<CityManegePageController> self(this);
    switch (reason) {
      case UpgradeReason::OK:
        // Set replaces the previous handler; adding one would make a single tap build once per
        // past refresh.
        if (btn->view)
          btn->view->onClick.Set([self] {
            if (CityManegePageController* page = self.Get()) page->OnBuildHandler();
          });
        SetUsable(*btn, true, Enabled());
        break;
      case UpgradeReason::Limit:
        if (btn->view) btn->view->onClick.Clear();
        SetText(btn->m_SigMoney, "Max");
        SetUsable(*btn, false, false);
        break;
      case UpgradeReason::NotEnough:
        if (btn->view) btn->view->onClick.Clear();
        SetUsable(*btn, false, false);
        break;
      default:
        break;  // no price row: the button keeps its last state
    }
    if (btn->m_Switcher) btn->m_Switcher->SetUrl(kBuildIcon);
  }
  // The test for built > 0 keeps a scene with no branches, 0 of 0, from being reported as fully
  // built.
  if (built > 0 && built == all) {
    SetText(card.m_Desc, Text("网点建满"));
  } else {
    // The row is picked by the number already built: with 3 of 12 built it is row 3. No row gives
    // an empty description.
    const BranchBuildingRow* row = BranchRow(built);
    SetText(card.m_Desc, row ? Text(row->SignTextDescription) : std::string());
  }
}

// Unlike the build card, the tap handler is set whatever the outcome, and the touchable flag alone
// decides whether taps arrive.
void CityManegePageController::RenderSignCard() {
  if (!signMerchantCard) return;
  CityManger* city = cityMgr.Get();
  int signedCount = 0, all = 0;
  if (city) city->UnlockMerchantNum(signedCount, all);
  auto& card = *signMerchantCard;
  SetText(card.m_Level, Count(signedCount, all));
  auto& btn = card.m_BtnSigned;
  if (!btn) return;
  SetText(btn->m_SigMoney, Calculator::GoldToString(city ? city->NextSignMoney() : Money(-1)));
  engine::Ref<CityManegePageController> self(this);
  if (btn->view)
    btn->view->onClick.Set([self] {
      if (CityManegePageController* page = self.Get()) page->OnSignHandler();
    });
  // CouldSign reports a missing price as Limit, so NotRow arises here only without a city; the
  // button then keeps its last state.
  switch (city ? city->CouldSign() : UpgradeReason::NotRow) {
    case UpgradeReason::OK:
      SetUsable(*btn, true, true);
      SetText(card.m_Desc, Text("单区域餐厅未签满"));
      break;
    case UpgradeReason::Limit:
      SetText(btn->m_SigMoney, "Max");
      SetUsable(*btn, false, false);
      SetText(card.m_Desc, Text("餐厅建满"));
      break;
    case UpgradeReason::NotEnough:
      SetUsable(*btn, false, false);
      break;
    default:
      break;
  }
}

// The list calls this again with reused items, so each field and handler must be overwritten for
// the new branch. The index is checked against the current list, which may differ from the count
// the widget was last given.
void CityManegePageController::RenderUpgradeCard(int index, const std::shared_ptr<fgui::GObject>& item) {
  CityManger* city = cityMgr.Get();
  if (!item || !item->asCom() || !city || index < 0 || index >= static_cast<int>(city->LstEnableRest.size()))
    return;
  Rest* rest = city->LstEnableRest[static_cast<std::size_t>(index)].Get();
  if (!rest) return;
  const MainPage::UI_RestUpgradeCard& card = upgradeCards_.Of(item->asCom());
  // More than a label: CardRest reads this text back to find the branch, so adding a prefix or
  // translating it would break both upgrade handlers.
  SetText(card.m_TextRestName, rest->GetNode()->Name());
  for (auto* btn : {&card.m_UpgradeRest, &card.m_SigMerchant})
    if (*btn && (*btn)->m_Switcher) (*btn)->m_Switcher->SetUrl(kUpgradeIcon);
  SetText(card.m_TextRestNum, Levels(rest->GetLevel(), rest->maxRestLevel));
  SetText(card.m_title_2, "餐厅");
  SetText(card.m_TextMerchantNum, Levels(rest->GetMerchantLevel(), rest->maxMerchantLevel));
  const BranchBuildingRow* row = BranchRow(rest->ID);

  // The item's own click event stores these handlers. A strong pointer would make the item keep
  // itself alive and would also stop its lpgRests entry from expiring.
  std::weak_ptr<fgui::GObject> weakItem = item;
  engine::Ref<CityManegePageController> self(this);
  auto upgradeRest = [self, weakItem] {
    CityManegePageController* page = self.Get();
    if (auto card = weakItem.lock(); page && card) page->OnUpgradeRestHandler(card);
  };
  auto upgradeMerchant = [self, weakItem] {
    CityManegePageController* page = self.Get();
    if (auto card = weakItem.lock(); page && card) page->OnUpgradeMerchantHandler(card);
  };

  // CouldUpgrade sets the look and description first, then the level cap has the last word: at
  // level 5 of 5 the button reads "Max" and is disabled whatever CouldUpgrade said. Below the cap
  // the price stays visible even when the button is disabled.
  if (auto& btn = card.m_UpgradeRest) {
    if (btn->view) btn->view->onClick.Set(upgradeRest);
    if (rest->CouldUpgrade()) {
      SetUsable(*btn, true, true);
      SetText(card.m_Text__1, row ? Text(row->UpgradeBranchText) : std::string());
    } else {
      SetUsable(*btn, false, false);
      SetText(card.m_Text__1, Text("单网点大楼升级满"));
    }
    if (rest->GetLevel() >= rest->maxRestLevel) {
      SetText(btn->m_SigMoney, "Max");
      SetUsable(*btn, false, false);
    } else {
      SetText(btn->m_SigMoney, Calculator::GoldToString(rest->UpgradeLevelMoney()));
    }
  }
  // Follows the same two steps as the branch button, using the merchant level and its own cap.
  if (auto& btn = card.m_SigMerchant) {
    if (btn->view) btn->view->onClick.Set(upgradeMerchant);
    if (rest->CouldUpgradeMerchant()) {
      SetUsable(*btn, true, true);
      SetText(card.m_Text__2, row ? Text(row->UpgradeRestaurantText) : std::string());
    } else {
      SetUsable(*btn, false, false);
      // Tells two causes apart: restaurants of this branch can still be signed, or its restaurants
      // are fully upgraded.
      SetText(card.m_Text__2, Text(rest->CouldSign() ? "单区域餐厅未签满" : "单餐厅升级满"));
    }
    if (rest->GetMerchantLevel() >= rest->maxMerchantLevel) {
      SetText(btn->m_SigMoney, "Max");
      SetUsable(*btn, false, false);
    } else {
      SetText(btn->m_SigMoney, Calculator::GoldToString(rest->UpgradeLevelMerchantMoney()));
    }
  }

  // Reused items keep the pair they got the first time; the handlers read the branch at fire time.
  std::erase_if(lpgRests, [](const auto& entry) { return entry.first.expired(); });
  // Without this test every refresh would add another pair of gestures, and one long press would
  // upgrade several times. Expired entries go first so the map does not grow with discarded items.
  if (!lpgRests.contains(weakItem))
    lpgRests[weakItem] = {MakeLongPress(Root(card.m_SigMerchant), upgradeMerchant),
                          MakeLongPress(Root(card.m_UpgradeRest), upgradeRest)};
}

// Goes through the close button so that its listeners run as they would for a real tap. A view
// that is not a button gets its click event called directly; with no close button nothing happens.
void CityManegePageController::FireClose() {
  auto frame = windowframe;
  auto close = frame && frame->m_closeButton ? frame->m_closeButton->view : nullptr;
  if (!close) return;
  if (auto btn = close->asButton())
    btn->FireClick();
  else
    close->onClick.Call();
}

// An active headquarters camera is the sign that the player is looking at that scene; only then is
// the page closed here. The town button is pressed in either case, after RestTopNav has reset the
// switch.
void CityManegePageController::CheckScene() {
  SceneHelper::SingleScene* hq = SceneHelper::Instance()->GetScene(ScenePlace::SP_Comany);
  engine::Camera* hqCam = hq ? hq->mainCamera.Get() : nullptr;
  if (hqCam && hqCam->IsActiveAndEnabled()) FireClose();
  // The main screen puts its switch back on the town, then the town button shows it.
  if (MainPageController* screen = MainPageController::Instance()) screen->RestTopNav();
  auto& main = MainPageController::maintableWidget;
  if (main && main->m_Switch && main->m_Switch->m_BtnTown && main->m_Switch->m_BtnTown->view)
    if (auto btn = main->m_Switch->m_BtnTown->view->asButton()) btn->FireClick();
}

// The order matters: the town is brought up first, RestBuild then queues the new branch for the
// camera, and closing comes last because the camera moves when the page closes. The result is not
// examined, so the page closes even if nothing was built.
void CityManegePageController::OnBuildHandler() {
  CheckScene();
  if (CityManger* city = cityMgr.Get()) city->RestBuild();
  if (buildSignList) buildSignList->SetNumItems(buildSignList->numItems());
  FireClose();
}

// Keeps the order of OnBuildHandler. CityManger chooses the restaurant, so the card passes no
// target.
void CityManegePageController::OnSignHandler() {
  CheckScene();
  if (CityManger* city = cityMgr.Get()) city->SignMerchant();
  if (buildSignList) buildSignList->SetNumItems(buildSignList->numItems());
  FireClose();
}

// Goes from the item's shown name to the branch, so names have to be unique among branches. An
// absent field or empty name skips the query, and a failed lookup is logged and returned as null,
// on which both callers stop.
Rest* CityManegePageController::CardRest(const std::shared_ptr<fgui::GObject>& card) const {
  auto com = card ? card->asCom() : nullptr;
  auto nameField = com ? com->GetChild("TextRestName") : nullptr;
  auto text = nameField ? nameField->asTextField() : nullptr;
  const std::string name = text ? text->text() : std::string();
  SceneQuery* q = SceneQuery::Instance();
  Rest* rest = q && !name.empty() ? q->QueryRest(name) : nullptr;
  if (!rest) engine::Log::Info("升级卡片没有对应的网点: " + name);
  return rest;
}

void CityManegePageController::OnUpgradeRestHandler(const std::shared_ptr<fgui::GObject>& card) {
  Rest* rest = CardRest(card);
  if (!rest) return;
  rest->LevelUp(true);
  // Queued also when the upgrade did not happen: the camera shows the branch the player chose.
  if (SceneFocusController* focus = SceneFocusController::Instance()) focus->_buildings.emplace_back(rest);
  // Shows the new level and price at once instead of at the next timed refresh. The page stays
  // open, so further upgrades can follow.
  if (upgradeList) upgradeList->RefreshVirtualList();
}

// One call concerns the whole branch, so each of its restaurants is queued for the camera, in list
// order, rather than the branch building.
void CityManegePageController::OnUpgradeMerchantHandler(const std::shared_ptr<fgui::GObject>& card) {
  Rest* rest = CardRest(card);
  if (!rest) return;
  rest->levelUpMerchant();
  if (SceneFocusController* focus = SceneFocusController::Instance())
    for (const auto& m : rest->lstMerchants)
      if (m) focus->_buildings.emplace_back(m.Get());
  if (upgradeList) upgradeList->RefreshVirtualList();
}
