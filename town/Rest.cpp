#include "town/Rest.h"

#include <algorithm>

#include "data/DataManager.h"
#include "foundation/SceneHelper.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "town/CityManger.h"
#include "town/CloudMask.h"
#include "town/EasyCamera.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

namespace {
const DataTablesHelper* Tables() {
  DataManager* town = DataManager::Instance();
  return town ? &town->DataTablesHelper() : nullptr;
}
}  // namespace

bool RestConfirmPopup::Confirm() {
  if (closing_) return false;  // a second tap during the closing delay
  ++runs_;
  if (!action_()) {
    message_ = failText_;
    return false;
  }
  message_.clear();
  closing_ = true;
  return true;
}

void Rest::Awake() {
  bIsForceTrigger = bForceInvisible = false;
  merchantsLevel = 1;
  mergeUpperLimit = 19;
  engine::Node* node = GetNode();
  _site = node->Find("wangdianchushi");
  if (DataManager* town = DataManager::Instance()) data = town->GetRestData(node->Name());
  if (data && data->Level() < defaultLevel) data->SetLevel(defaultLevel);
  merchantsLevel = std::max(1, GetMerchantLevel());
  const std::string& name = node->Name();
  try {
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
  ReadPickupDuration();
  StartCoroutine(PickUpRewards());
  const DataTablesHelper* t = Tables();
  if (auto* row = t ? t->QueryBranchBuildingUpgradeRowByLevel(GetLevel()) : nullptr) ShowModelSlot(row->Model - 1);
}

void Rest::Update() {
  if (bForceInvisible && BuildUI)
    if (engine::Node* u = UITarget.Get()) u->SetActive(false);
  if (engine::Node* hud = HudPanel.Get()) hud->SetActive(IsUnlock() ? CouldUpgrade() : CouldBuildRest());
}

int Rest::UnlockMerchantNum() const {
  int n = 0;
  for (const auto& m : lstMerchants)
    if (m && m->IsUnlock()) ++n;
  return n;
}

Merchant* Rest::GetDisableMerchants() const {
  for (const auto& m : lstMerchants)
    if (m && !m->IsUnlock()) return m.Get();
  return nullptr;
}

Money Rest::GetNextRestCost() const {
  CityManger* city = CityManger::Instance();
  int built = city ? static_cast<int>(city->LstEnableRest.size()) : 0;
  const DataTablesHelper* t = Tables();
  const BranchBuildingRow* row = t ? t->QueryBranchBuildingRow(built + 1) : nullptr;
  return row ? row->Money : Money(-1);
}

Money Rest::GetRestUpgrateCost() const {
  const DataTablesHelper* t = Tables();
  const BranchBuildingUpgradeRow* row = t ? t->QueryBranchBuildingUpgradeRowByLevel(GetLevel()) : nullptr;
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
  if (MergeGameMain3D::isGame || !IsUnlock() || GetLevel() >= maxRestLevel) return false;
  return TownWallet::CanPay(GetRestUpgrateCost(), false);
}

bool Rest::CouldUpgradeMerchant() const {
  if (GetDisableMerchants() || GetMerchantLevel() >= maxMerchantLevel) return false;
  return TownWallet::CanPay(UpgradeLevelMerchantMoney(), false);
}

void Rest::RegisterMerchant(Merchant* merchant) { lstMerchants.emplace_back(merchant); }

void Rest::RegisterResident(Resident* resident) {
  lstResidents.emplace_back(resident);
  if (IsUnlock())
    if (SceneQuery* q = SceneQuery::Instance()) q->RegisterValidResident(resident);
}

void Rest::RegisterRoad(Road* road) { Roads.emplace_back(road); }
void Rest::AddtoPickupLst(Reward* reward) { pickupLst.emplace_back(reward); }
void Rest::RemoveFromPickupLst(Reward* reward) {
  std::erase_if(pickupLst, [reward](const engine::Ref<Reward>& r) { return r.Get() == reward; });
}

void Rest::ReadPickupDuration() {
  const DataTablesHelper* t = Tables();
  if (auto* row = t ? t->QueryBranchBuildingUpgradeRowByLevel(GetLevel()) : nullptr)
    autuPickUpDuration = static_cast<float>(row->AutoPickingDuration);
}

void Rest::OpenCloudArea() {
  if (engine::Engine* e = engine::Engine::Current())
    for (CloudMask* m : e->FindObjectsOfType<CloudMask>()) m->SetAreaVisible(ID - 2);
}

void Rest::PlayFirstParticle() {}

bool Rest::BuildRest() {
  Money price = GetNextRestCost();
  // The "no row" price -1 is refused: paying it would add gold.
  if (price.Sign() < 0 || !TownWallet::Pay(price)) {
    engine::Log::Info("建造失败");
    return false;
  }
  if (SceneQuery* q = SceneQuery::Instance())
    for (const auto& r : lstResidents)
      if (r) q->RegisterValidResident(r.Get());
  if (data) data->SetLevel(1);
  if (CityManger* city = CityManger::Instance()) city->RegisterEnableRest(this);
  ReadPickupDuration();
  if (!pickupRunning_) StartCoroutine(PickUpRewards());
  if (ID > 1) OpenCloudArea();
  TownWallet::AddEnableRest();
  PlayFirstParticle();
  if (engine::Node* hud = HudPanel.Get()) engine::Destroy(hud);
  InitPopup();
  StartCoroutine(BuildEff());
  return true;
}

bool Rest::LevelUp(bool /*eff*/) {
  int level = GetLevel();
  if (level <= 0 || level >= maxRestLevel) return false;
  if (!TownWallet::Pay(GetRestUpgrateCost())) return false;
  data->SetLevel(level + 1);
  restCost = GetRestUpgrateCost();
  ReadPickupDuration();
  StartCoroutine(UpgradeEff());
  if (GetLevel() == 4)
    if (engine::Node* u = UITarget.Get()) u->SetActive(false);
  return true;
}

bool Rest::levelUpMerchant() {
  if (GetDisableMerchants() || GetMerchantLevel() >= maxMerchantLevel) return false;
  if (!TownWallet::Pay(UpgradeLevelMerchantMoney())) return false;
  data->SetMerchantsLevel(GetMerchantLevel() + 1);
  merchantsLevel = GetMerchantLevel();
  for (const auto& m : lstMerchants)
    if (m) m->LevelUp();
  return true;
}

void Rest::InitPopup() {
  engine::Node* hud = engine::Node::Create("Hud");
  if (engine::Node* anchor = UITarget.Get()) hud->SetParent(anchor, false);
  else hud->SetParent(GetNode(), false);
  hud->SetLocalScale(engine::Vector3::One() * 0.04f);
  HudPanel = hud;
}

void Rest::OpenPopup(std::function<bool()> action, const std::string& failText) {
  popup = std::make_shared<RestConfirmPopup>(std::move(action), failText);
}

void Rest::BuildPopup() {
  OpenPopup([this] {
    if (!BuildRest()) return false;
    if (engine::Camera* cam = SceneHelper::MainCamera())
      if (auto* rig = cam->GetNode()->GetComponent<EasyCamera>()) rig->SetCenterPos(GetNode()->Position(), true);
    return true;
  }, "建造失败");
}

void Rest::UpgradePopup() {
  OpenPopup([this] {
    if (!LevelUp(true)) return false;
    if (engine::Camera* cam = SceneHelper::MainCamera())
      if (auto* rig = cam->GetNode()->GetComponent<EasyCamera>()) rig->SetCenterPos(GetNode()->Position(), true);
    return true;
  }, "升级失败");
}

void Rest::SelectMerchants() {
  for (const auto& m : lstMerchants)
    if (m) m->BeSelect();
}

void Rest::Call() {
  if (CityManger* city = CityManger::Instance()) city->SetBlockSceneMouse(nullptr, false);
}

void Rest::TouchBuilding() {
  if (MergeGameMain3D::isGame) return;
  if (!EasyCamera::IsClickUGUI()) {
    if (CouldBuildRest()) BuildPopup();
    else if (CouldUpgrade()) UpgradePopup();
    isBtnActive = false;
  }
  StartCoroutine(DelayFrame(0.1f));
}

void Rest::CollectRewards() {
  std::vector<engine::Ref<Reward>> coins;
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
  co_yield nullptr;
  if (GetLevel() == 1) {
    ShowModelSlot(0);
    if (engine::Node* s = _site.Get()) s->SetActive(false);
  }
}

engine::Routine Rest::UpgradeEff() {
  ShowModelSlot(-1);
  co_yield nullptr;
  const DataTablesHelper* t = Tables();
  if (auto* row = t ? t->QueryBranchBuildingUpgradeRowByLevel(GetLevel()) : nullptr) ShowModelSlot(row->Model - 1);
  PlayFirstParticle();
}
