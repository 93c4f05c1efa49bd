/*
 * Runs one area's branch: building it, raising its level and its restaurants' shared level, and
 * collecting tip coins on a timer. Awake loads the saved state, and FirstFrame reads the table
 * limits, creates the bubble and starts collection if the branch is built. A tap opens a
 * confirmation popup whose button calls BuildRest or LevelUp; these pay first, then store the new
 * level, then start the visual change. Saved level, table rows and the town's list of built
 * branches together decide prices and what is offered.
 */
#include "town/Rest.h"

#include <algorithm>

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "foundation/MainPageController.h"
#include "foundation/SceneHelper.h"
#include "incidents/CityTriggerSystem.h"
#include "incidents/SlideMode.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/components/Camera.h"
#include "platform/components/Renderers.h"
#include "platform/core/Errors.h"
#include "platform/core/Layers.h"
#include "platform/core/Task.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "town/CityManger.h"
#include "town/CloudMask.h"
#include "town/EasyCamera.h"
#include "town/HudRestPop.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

namespace {
// Null while there is no DataManager; callers then behave as if the row were missing.
const DataTablesHelper* Tables() {
  DataManager* town = DataManager::Instance();
  return town ? &town->DataTablesHelper() : nullptr;
}

// A popup outlives its level: its confirm may come after the branch is gone.
bool BranchGone() {
  // False counts as a failed action, so Confirm keeps the popup open and shows its failure text.
  engine::Log::Info("网点已不在, 确认无效");
  return false;
}
}  // namespace

namespace {
// Holds its own references to the view and the callback, so both last through the delay. The
// callback runs after the view is disposed.
engine::Task DisposeLater(std::shared_ptr<RestConfirmPopup::View> view, std::function<void()> then) {
  co_await engine::Delay{RestConfirmPopup::kCloseDelay};
  if (view) view->Dispose();
  if (then) then();
}
}  // namespace

RestConfirmPopup::RestConfirmPopup(std::function<bool()> action, std::string failText, std::shared_ptr<View> view,
                                   std::function<void()> afterConfirm)
    : action_(std::move(action)), failText_(std::move(failText)), view_(std::move(view)),
      afterConfirm_(std::move(afterConfirm)) {}

std::shared_ptr<RestConfirmPopup> RestConfirmPopup::Open(std::function<bool()> action, std::string failText,
                                                         std::shared_ptr<View> view,
                                                         std::function<void()> afterConfirm) {
  auto popup = std::make_shared<RestConfirmPopup>(std::move(action), std::move(failText), view, std::move(afterConfirm));
  // A popup without a usable view is still returned, and its Confirm and Close can be called
  // directly.
  if (!view || !view->m_n1) return popup;
  // The view's buttons keep the popup alive until the view is disposed, which clears them.
  if (auto& btn = view->m_n1->m_BtnConstructionAndContracting; btn && btn->view)
    btn->view->onClick.Set([popup] { popup->Confirm(); });
  if (auto& close = view->m_n1->m_closeButton) close->onClick.Set([popup] { popup->Close(); });
  return popup;
}

bool RestConfirmPopup::Confirm() {
  if (closing_) return false;  // a second tap during the closing delay
  ++runs_;
  // A failed action leaves closing_ false, so the player can try again in the same popup, for
  // example after earning more gold.
  if (!action_()) {
    message_ = failText_;
    if (view_ && view_->m_n1 && view_->m_n1->m_TextFire) view_->m_n1->m_TextFire->SetText(message_);
    return false;
  }
  message_.clear();
  BeginClose(afterConfirm_);
  return true;
}

void RestConfirmPopup::Close() {
  if (closing_) return;
  // Cancelling passes no callback, so the camera is centred only after a successful confirm.
  BeginClose(nullptr);
}

void RestConfirmPopup::BeginClose(std::function<void()> then) {
  // Set before anything else, so that a second tap on either button cannot repeat the action or
  // start a second disposal.
  closing_ = true;
  if (view_ && view_->m_c1) view_->m_c1->SetSelectedIndex(1);
  if (engine::Engine* e = engine::Engine::Current()) {
    e->StartTask(DisposeLater(view_, std::move(then)));
    return;
  }
  // Without a running engine there is nothing to time the delay, so the view is closed and the
  // callback run at once.
  if (view_) view_->Dispose();
  if (then) then();
}

Rest::Rest() = default;
Rest::~Rest() = default;

void Rest::Awake() {
  bIsForceTrigger = bForceInvisible = false;
  merchantsLevel = 1;
  mergeUpperLimit = 19;
  engine::Node* node = GetNode();
  _site = node->Find("wangdianchushi");
  // The node's name is the key of the saved record, so renaming the node in the scene detaches the
  // branch from its progress.
  if (DataManager* town = DataManager::Instance()) data = town->GetRestData(node->Name());
  // Raises a saved level below the scene's default and never lowers one. This has to precede the
  // IsUnlock test below, which decides whether the branch is listed as built.
  if (data && data->Level() < defaultLevel) data->SetLevel(defaultLevel);
  merchantsLevel = std::max(1, GetMerchantLevel());
  const std::string& name = node->Name();
  try {
    // The digits after the prefix are the number: "区域12" gives 12. A name of six bytes or fewer,
    // or one without a readable number there, gives 0.
    ID = name.size() > 6 ? std::stoi(name.substr(6)) : 0;  // "区域" is two characters of three bytes
  } catch (const std::exception&) {
    ID = 0;
  }
  Building::CreateStep();
  UITarget = node->Find("UITarget");
  BuildUI = node->Find("UITarget/BuildUI");
  if (IsUnlock())
    if (CityManger* city = CityManger::Instance()) city->RegisterEnableRest(this);
}

// Work that needs the tables and the level settled in Awake. An unbuilt branch stops after showing
// its site; BuildRest later starts the collection that is skipped here.
void Rest::FirstFrame() {
  restCost = GetRestUpgrateCost();
  if (IsUnlock() && ID > 1) OpenCloudArea();
  if (const DataTablesHelper* t = Tables()) {
    // The limits fail on an empty sheet: no rows leave the level at 0 (nothing to upgrade).
    const DataTables& d = t->dataTables;
    if (d.BranchBuildingUpgrade && !d.BranchBuildingUpgrade->empty())
      maxRestLevel = t->BranchBuildingUpgradeLimit().second->Level;
    if (d.RestaurantUpgrade && !d.RestaurantUpgrade->empty())
      maxMerchantLevel = t->RestaurantUpgradeLimit().second->RestaurantLevel;
  }
  InitPopup();
  ShowModelSlot(-1);
  if (!IsUnlock()) {
    if (engine::Node* s = _site.Get()) s->SetActive(true);
    return;
  }
  // Read before the loop starts, so its first comparison already uses the interval of the saved
  // level.
  ReadPickupDuration();
  StartCoroutine(PickUpRewards());
  const DataTablesHelper* t = Tables();
  // The table counts models from 1 and the slots count from 0: Model 3 shows slot 2.
  if (auto* row = t ? t->QueryBranchBuildingUpgradeRowByLevel(GetLevel()) : nullptr) ShowModelSlot(row->Model - 1);
}

void Rest::Update() {
  if (bForceInvisible && BuildUI)
    if (engine::Node* u = UITarget.Get()) u->SetActive(false);
  // One bubble serves both offers: an unbuilt branch shows it when building is possible, a built
  // one when an upgrade is.
  if (engine::Node* hud = HudPanel.Get()) hud->SetActive(IsUnlock() ? CouldUpgrade() : CouldBuildRest());
}

int Rest::UnlockMerchantNum() const {
  int n = 0;
  for (const auto& m : lstMerchants)
    if (m && m->IsUnlock()) ++n;
  return n;
}

// The first restaurant not yet signed. Null means that all registered ones are signed, which is
// also the answer when none is registered.
Merchant* Rest::GetDisableMerchants() const {
  for (const auto& m : lstMerchants)
    if (m && !m->IsUnlock()) return m.Get();
  return nullptr;
}

// The price depends on how many branches the town has built, not on this area: with two built, any
// unbuilt branch costs row 3. A missing row gives -1, which callers must not take for a price.
Money Rest::GetNextRestCost() const {
  CityManger* city = CityManger::Instance();
  int built = city ? static_cast<int>(city->LstEnableRest.size()) : 0;
  const DataTablesHelper* t = Tables();
  const BranchBuildingRow* row = t ? t->QueryBranchBuildingRow(built + 1) : nullptr;
  return row ? row->Money : Money(-1);
}

// The row of the current level holds the price of leaving it: at level 2, row 2 prices the step to
// level 3.
const BranchBuildingUpgradeRow* Rest::UpgradeRow() const {
  const DataTablesHelper* t = Tables();
  return t ? t->QueryBranchBuildingUpgradeRowByLevel(GetLevel()) : nullptr;
}

Money Rest::GetRestUpgrateCost() const {
  const BranchBuildingUpgradeRow* row = UpgradeRow();
  return row ? row->UpgradeMoney : Money(-1);
}

Money Rest::UpgradeLevelMerchantMoney() const {
  const DataTablesHelper* t = Tables();
  const RestaurantUpgradeRow* row = t ? t->QueryRestaurantUpgradeRowByLevel(GetMerchantLevel()) : nullptr;
  return row ? row->UpgradeMoney : Money(-1);
}

bool Rest::CouldBuildRest() const {
  if (MergeGameMain3D::isGame || IsUnlock()) return false;
  Money price = GetNextRestCost();
  // -1 (no row) is no price; a price of 0 is not offered either.
  return price.Sign() > 0 && TownWallet::CanPay(price, true);
}

bool Rest::CouldUpgrade() const {
  // Until FirstFrame has read the limit, maxRestLevel is 0 and no upgrade is offered.
  if (MergeGameMain3D::isGame || !IsUnlock() || GetLevel() >= maxRestLevel) return false;
  // Asked every frame for the bubble: the row's price is compared in place. No row is no price.
  const BranchBuildingUpgradeRow* row = UpgradeRow();
  return row && TownWallet::CanPay(row->UpgradeMoney, false);
}

bool Rest::CouldUpgradeMerchant() const {
  // The restaurants share one level, so every one must be signed before it can rise.
  if (GetDisableMerchants() || GetMerchantLevel() >= maxMerchantLevel) return false;
  return TownWallet::CanPay(UpgradeLevelMerchantMoney(), false);
}

void Rest::RegisterMerchant(Merchant* merchant) { lstMerchants.emplace_back(merchant); }

// Residents of an unbuilt branch are only listed here; BuildRest makes them valid destinations
// later. Those registering after the build are made valid at once.
void Rest::RegisterResident(Resident* resident) {
  lstResidents.emplace_back(resident);
  if (IsUnlock())
    if (SceneQuery* q = SceneQuery::Instance()) q->RegisterValidResident(resident);
}

void Rest::RegisterRoad(Road* road) { Roads.emplace_back(road); }
void Rest::AddtoPickupLst(Reward* reward) { pickupLst.emplace_back(reward); }
// Finds nothing while CollectRewards runs, since that empties the list before picking.
void Rest::RemoveFromPickupLst(Reward* reward) {
  std::erase_if(pickupLst, [reward](const engine::Ref<Reward>& r) { return r.Get() == reward; });
}

void Rest::ReadPickupDuration() {
  const DataTablesHelper* t = Tables();
  // Without a row for the level the previous interval stays in force.
  if (auto* row = t ? t->QueryBranchBuildingUpgradeRowByLevel(GetLevel()) : nullptr)
    autuPickUpDuration = static_cast<float>(row->AutoPickingDuration);
}

void Rest::OpenCloudArea() {
  // Areas with clouds start at the second: area 2 is cloud area 0, area 3 is 1. Area 1 would give
  // -1, hence the ID test at the calls.
  if (engine::Engine* e = engine::Engine::Current())
    for (CloudMask* m : e->FindObjectsOfType<CloudMask>()) m->SetAreaVisible(ID - 2);
}

void Rest::PlayFirstParticle() {
  // Takes the first direct child with a particle system anywhere below it and leaves later ones
  // alone.
  for (engine::Node* child : GetNode()->Children())
    if (auto* particles = child->GetComponentInChildren<engine::ParticleSystem>()) {
      particles->Play();
      return;
    }
}

bool Rest::BuildRest() {
  // Building is the first step only: again, it would charge and reset a built branch.
  if (IsUnlock()) {
    engine::Log::Info(GetNode()->Name() + "已建造");
    return false;
  }
  // Read before the branch joins the built list, since that raises the count and with it the next
  // price. The log below still needs the price paid.
  Money price = GetNextRestCost();
  // The "no row" price -1 is refused: paying it would add gold.
  if (price.Sign() < 0 || !TownWallet::Pay(price)) {
    engine::Log::Info("建造失败");
    return false;
  }
  if (SceneQuery* q = SceneQuery::Instance())
    for (const auto& r : lstResidents)
      if (r) q->RegisterValidResident(r.Get());
  // The level must be stored before the steps below: the pickup interval, the new bubble and
  // BuildEff all read it.
  if (data) data->SetLevel(1);
  if (CityManger* city = CityManger::Instance()) city->RegisterEnableRest(this);
  ReadPickupDuration();
  // The loop has no end of its own, so a second one would count the same ticks twice and collect
  // too early.
  if (!pickupRunning_) StartCoroutine(PickUpRewards());
  if (ID > 1) OpenCloudArea();
  TownWallet::AddEnableRest();
  PlayFirstParticle();
  // The old bubble was created for building and keeps opening that popup. It is removed so that
  // InitPopup can make one that opens the upgrade popup.
  if (engine::Node* hud = HudPanel.Get()) engine::Destroy(hud);
  _HudRestPop.reset();
  if (CityTriggerSystem* incidents = CityTriggerSystem::Instance()) incidents->ActiveSystem();
  InitPopup();
  StartCoroutine(BuildEff());
  engine::Log::Info(GetNode()->Name() + "建造成功，花费" + Calculator::GoldToString(price));
  return true;
}

bool Rest::LevelUp(bool /*eff*/) {
  const std::string& name = GetNode()->Name();
  int level = GetLevel();
  if (level <= 0 || level >= maxRestLevel) {
    engine::Log::Info(name + "升级失败：" + (level <= 0 ? "网点未建造" : "已满级"));
    return false;
  }
  // Kept in a local because the price follows the level, and the messages must name the amount for
  // this step. Payment comes before any change, so a refusal leaves the branch as it was.
  const Money price = GetRestUpgrateCost();
  if (!TownWallet::Pay(price)) {
    engine::Log::Info(name + "升级失败：金币不足" + Calculator::GoldToString(price));
    return false;
  }
  engine::Log::Info(name + "升级到Lv" + std::to_string(level + 1) + "，花费" + Calculator::GoldToString(price));
  data->SetLevel(level + 1);
  // The cached cost now belongs to the step after this one.
  restCost = GetRestUpgrateCost();
  ReadPickupDuration();
  StartCoroutine(UpgradeEff());
  // The bubble hangs under this node where it exists, so it disappears along with it at level 4.
  if (GetLevel() == 4)
    if (engine::Node* u = UITarget.Get()) u->SetActive(false);
  return true;
}

bool Rest::levelUpMerchant() {
  const std::string& name = GetNode()->Name();
  if (GetDisableMerchants() || GetMerchantLevel() >= maxMerchantLevel) {
    engine::Log::Info(name + "餐厅升级失败：" + std::string(GetDisableMerchants() ? "还有餐厅未签约" : "已满级"));
    return false;
  }
  const Money price = UpgradeLevelMerchantMoney();
  if (!TownWallet::Pay(price)) {
    engine::Log::Info(name + "餐厅升级失败：金币不足" + Calculator::GoldToString(price));
    return false;
  }
  engine::Log::Info(name + "餐厅升级到Lv" + std::to_string(GetMerchantLevel() + 1) + "，花费" +
                    Calculator::GoldToString(price));
  // Stored before the restaurants are notified, so one that reads the shared level in its LevelUp
  // sees the new value. They are raised together for a single payment.
  data->SetMerchantsLevel(GetMerchantLevel() + 1);
  merchantsLevel = GetMerchantLevel();
  for (const auto& m : lstMerchants)
    if (m) m->LevelUp();
  return true;
}

void Rest::InitPopup() {
  engine::Node* hud = engine::Node::Create("Hud");
  int layer = engine::Layers::NameToLayer("UI");
  // A project without a "UI" layer falls back to layer 0 instead of passing on a negative number.
  hud->SetLayer(layer < 0 ? 0 : layer);
  hud->SetParent(UITarget ? UITarget.Get() : GetNode(), false);
  hud->SetLocalPosition(engine::Vector3{});
  hud->SetLocalScale(engine::Vector3::One() * 0.04f);
  HudPanel = hud;
  _HudRestPop.reset();
  engine::Ref<Rest> self(this);
  // Captured once for the bubble's whole life; after the state changes, InitPopup must run again
  // to change what a tap opens.
  const bool built = IsUnlock();
  try {
    // The bubble turns itself to the town's bubble rotation.
    _HudRestPop = std::make_unique<HudRestPop>(hud, built, [self, built] {
      if (Rest* r = self.Get()) built ? r->UpgradePopup() : r->BuildPopup();
    });
  } catch (const engine::NullReferenceError& e) {
    // A bubble that cannot be built is logged and left out; the branch itself goes on working.
    engine::Log::Error(std::string("branch bubble of ") + GetNode()->Name() + ": " + e.what());
  }
}

std::shared_ptr<RestConfirmPopup::View> Rest::MakePopupView() {
  try {
    auto view = RestConfirmPopup::View::CreateInstance();
    auto root = fgui::GRoot::inst();
    view->view->MakeFullScreen();
    view->view->AddRelation(root, fgui::RelationType::Size);
    root->AddChild(view->view);
    return view;
  } catch (const engine::NullReferenceError& e) {
    engine::Log::Error(std::string("branch popup: ") + e.what());
    // Callers fill in texts only when there is a view, and still open the popup's logic without
    // one.
    return nullptr;
  }
}

void Rest::OpenPopup(std::shared_ptr<RestConfirmPopup::View> view, std::function<bool()> action,
                     const std::string& failText) {
  // The popup may outlast the branch, so the callback goes through a handle and does nothing once
  // the branch is gone.
  engine::Ref<Rest> self(this);
  popup = RestConfirmPopup::Open(std::move(action), failText, std::move(view), [self] {
    if (Rest* r = self.Get()) r->CentreCamera();
  });
}

void Rest::CentreCamera() {
  if (engine::Camera* cam = SceneHelper::MainCamera())
    if (auto* rig = cam->GetNode()->GetComponent<EasyCamera>()) rig->SetCenterPos(GetNode()->Position(), true);
}

void Rest::BuildPopup() {
  auto view = MakePopupView();
  if (view && view->m_n1) {
    auto& body = *view->m_n1;
    CityManger* city = CityManger::Instance();
    // With two of five branches built the title reads "(2/5)" and the price comes from row 3. The
    // text is fixed on opening, while BuildRest looks the price up again on confirming.
    const int built = city ? static_cast<int>(city->LstEnableRest.size()) : 0;
    SceneQuery* query = SceneQuery::Instance();
    const int all = query ? static_cast<int>(query->lstRest().size()) : 0;
    const DataTablesHelper* t = Tables();
    const BranchBuildingRow* row = t ? t->QueryBranchBuildingRow(built + 1) : nullptr;
    if (body.m_TextTitle) body.m_TextTitle->SetText("建造");
    if (body.m_Level) body.m_Level->SetText("(" + std::to_string(built) + "/" + std::to_string(all) + ")");
    if (body.m_arrow) body.m_arrow->SetScale(0, 0);
    if (body.m_TextFire) body.m_TextFire->SetText(row ? row->SignTextDescription.value_or("") : "");
    if (auto& btn = body.m_BtnConstructionAndContracting; btn && btn->m_SigMoney)
      btn->m_SigMoney->SetText(row ? Calculator::GoldToString(row->Money) : "");
  }
  OpenPopup(std::move(view), [self = engine::Ref<Rest>(this)] { return self ? self->BuildRest() : BranchGone(); },
            "建造失败");
}

void Rest::UpgradePopup() {
  auto view = MakePopupView();
  if (view && view->m_n1) {
    auto& body = *view->m_n1;
    // At level 2 with a limit of 5 this reads "Lv2/Lv5"; the button carries the price of the next
    // step.
    if (body.m_Level) body.m_Level->SetText("Lv" + std::to_string(GetLevel()) + "/Lv" + std::to_string(maxRestLevel));
    if (auto& btn = body.m_BtnConstructionAndContracting; btn) {
      if (btn->m_Switcher) btn->m_Switcher->SetUrl(kUpgradeSwitcherIcon);
      const DataTablesHelper* t = Tables();
      const BranchBuildingUpgradeRow* row = t ? t->QueryBranchBuildingUpgradeRowByLevel(GetLevel()) : nullptr;
      if (btn->m_SigMoney) btn->m_SigMoney->SetText(row ? Calculator::GoldToString(row->UpgradeMoney) : "");
    }
  }
  OpenPopup(std::move(view), [self = engine::Ref<Rest>(this)] { return self ? self->LevelUp(true) : BranchGone(); },
            "升级失败");
}

void Rest::SelectMerchants() {
  for (const auto& m : lstMerchants)
    if (m) m->BeSelect();
}

void Rest::Call() {
  if (engine::Node* settlement = mergeGameSettlement.Get()) engine::Destroy(settlement);
  if (MergeGameMain3D* game = MergeGameMain3D::Instance()) game->GetNode()->SetActive(false);
  if (CityManger* city = CityManger::Instance()) city->SetBlockSceneMouse(nullptr, false);
}

void Rest::TouchBuilding() {
  if (MergeGameMain3D::isGame) return;
  // A swipe incident on the branch takes the finger.
  if (!fgui::Stage::inst().isTouchOnUI() && !EasyCamera::IsClickUGUI() && !GetNode()->GetComponent<SlideMode>()) {
    // At most one of the two can hold, since building needs an unbuilt branch and upgrading a
    // built one. If neither does, the tap opens no popup.
    if (CouldBuildRest()) BuildPopup();
    else if (CouldUpgrade()) UpgradePopup();
    isBtnActive = false;
  }
  // Turns isBtnActive back on after a tenth of a second, also when the touch itself was ignored.
  StartCoroutine(DelayFrame(0.1f));
}

void Rest::CollectRewards() {
  std::vector<engine::Ref<Reward>> coins;
  // The list is emptied first because a pickup may change it, which would break a loop over it.
  // Coins dropped meanwhile wait for the next round, and handles to vanished coins are skipped.
  coins.swap(pickupLst);
  for (const auto& c : coins)
    if (Reward* r = c.Get()) r->Pickup(false);
}

engine::Routine Rest::PickUpRewards() {
  pickupRunning_ = true;
  pickupTicks_ = 0;
  co_yield engine::WaitForSeconds{kPickupTick};
  for (;;) {
    ++pickupTicks_;
    // The comparison is strict: an interval of 10 collects on tick 11, then counts from 0 again.
    // The interval is read anew each tick, so a level-up takes effect without restarting the loop.
    if (autuPickUpDuration < static_cast<float>(pickupTicks_)) {
      CollectRewards();
      pickupTicks_ = 0;
    }
    co_yield engine::WaitForSeconds{kPickupTick};
  }
}

engine::Routine Rest::DelayFrame(float seconds) {
  co_yield engine::WaitForSeconds{seconds};
  isBtnActive = true;
}

engine::Routine Rest::DelayBtnActive(float seconds) { co_yield engine::WaitForSeconds{seconds}; }

engine::Routine Rest::BuildEff() {
  co_yield engine::WaitUntil{[] { return MainPageController::ViewClosed; }};
  // Checked after the wait, because the branch may have been upgraded meanwhile and slot 0 would
  // then replace the newer model.
  if (GetLevel() == 1) {
    ShowModelSlot(0);
    if (engine::Node* s = _site.Get()) s->SetActive(false);
  }
}

engine::Routine Rest::UpgradeEff() {
  ShowModelSlot(-1);
  co_yield engine::WaitUntil{[] { return MainPageController::ViewClosed; }};
  const DataTablesHelper* t = Tables();
  // The level is read after the wait, so several upgrades made behind an open view end with the
  // model of the last one.
  if (auto* row = t ? t->QueryBranchBuildingUpgradeRowByLevel(GetLevel()) : nullptr) ShowModelSlot(row->Model - 1);
  PlayFirstParticle();
}
