/*
 * Works out which branch, restaurant or road comes next and at what price, and carries out the
 * step. LstEnableRest holds the registered branches, while SceneQuery's list covers those of the
 * scene, built or not; most answers compare or walk the two. The Could methods only report an
 * UpgradeReason, and the acting methods pick their target again without consulting them. A build
 * does not itself extend LstEnableRest: that takes a call to RegisterEnableRest, which also
 * notifies listeners.
 */
#include "town/CityManger.h"

#include <algorithm>

#include "data/DataManager.h"
#include "foundation/SceneHelper.h"
#include "platform/components/Camera.h"
#include "platform/core/Log.h"
#include "town/EasyCamera.h"
#include "town/LevelManagerCache.h"
#include "town/SceneFocusController.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

namespace {
const DataTablesHelper* Tables() {
  DataManager* town = DataManager::Instance();
  return town ? &town->DataTablesHelper() : nullptr;
}

// Called only after a successful build or signing; b must not be null.
void Focus(Building* b) {
  if (SceneQuery* q = SceneQuery::Instance()) q->LastUpgradeBuilding = b->GetNode();
  if (SceneFocusController* f = SceneFocusController::Instance()) f->_buildings.emplace_back(b);
}
}  // namespace

CityManger* CityManger::Instance() {
  static engine::Ref<CityManger> held;
  return CachedLevelManager(held);
}

// Raises no event, so listeners do not learn that the list was emptied.
void CityManger::Init() {
  LstEnableRest.clear();
  InviteQueue.clear();
}

// Keeps the list in ID order, which the upgrade page relies on when it uses an item's index: with
// 1 and 3 present, adding 2 gives 1, 2, 3. Empty references sort as 0, to the front. The event
// comes last so listeners see the finished list. Duplicates are not filtered.
void CityManger::RegisterEnableRest(Rest* rest) {
  LstEnableRest.emplace_back(rest);
  std::stable_sort(LstEnableRest.begin(), LstEnableRest.end(), [](const engine::Ref<Rest>& a, const engine::Ref<Rest>& b) {
    return (a ? a->ID : 0) < (b ? b->ID : 0);
  });
  EvtAddRest.Raise(rest);
}

// Without SceneQuery the total is 0, which CouldBuild then reports as Limit.
void CityManger::UnlockNum(int& built, int& all) const {
  built = static_cast<int>(LstEnableRest.size());
  SceneQuery* q = SceneQuery::Instance();
  all = q ? static_cast<int>(q->lstRest().size()) : 0;
}

// Both numbers cover built branches only, so the total grows with each new branch.
void CityManger::UnlockMerchantNum(int& signedCount, int& all) const {
  signedCount = all = 0;
  for (const auto& r : LstEnableRest)
    if (Rest* rest = r.Get()) {
      signedCount += rest->SignedMerchantNum();
      all += rest->MerchantNum();
    }
}

int CityManger::GetUnlockMerchantNum() const {
  int n = 0;
  if (SceneQuery* q = SceneQuery::Instance())
    for (const auto& r : q->lstRest())
      if (Rest* rest = r.Get()) n += rest->UnlockMerchantNum();
  return n;
}

// The first locked branch wins, so the order of the scene's list is the build order.
Rest* CityManger::GetDisableRest() const {
  if (SceneQuery* q = SceneQuery::Instance())
    for (const auto& r : q->lstRest())
      if (Rest* rest = r.Get(); rest && !rest->IsUnlock()) return rest;
  return nullptr;
}

// Locked branches are passed over; the first unlocked one that still has a disabled merchant
// supplies it.
Merchant* CityManger::GetUnsignMerchant() const {
  if (SceneQuery* q = SceneQuery::Instance())
    for (const auto& r : q->lstRest())
      if (Rest* rest = r.Get(); rest && rest->IsUnlock())
        if (Merchant* m = rest->GetDisableMerchants()) return m;
  return nullptr;
}

// Rows are numbered by the branch to be built: with 3 registered, row 4 holds the price. -1 means
// no such row.
Money CityManger::NextBuildMoney() const {
  const DataTablesHelper* t = Tables();
  const BranchBuildingRow* row = t ? t->QueryBranchBuildingRow(static_cast<int>(LstEnableRest.size()) + 1) : nullptr;
  return row ? row->Money : Money(-1);
}

// The limit is tested before the price, so a finished town reads as Limit even though it has no
// next row either.
UpgradeReason CityManger::CouldBuild() const {
  int built = 0, all = 0;
  UnlockNum(built, all);
  if (built >= all) return UpgradeReason::Limit;
  Money price = NextBuildMoney();
  if (price == Money(-1)) return UpgradeReason::NotRow;
  return TownWallet::CanPay(price, true) ? UpgradeReason::OK : UpgradeReason::NotEnough;
}

// Priced by the count over the whole scene, not per branch: with 5 unlocked, row 6 applies.
Money CityManger::NextSignMoney() const {
  if (!GetUnsignMerchant()) return Money(-1);
  const DataTablesHelper* t = Tables();
  const RestaurantUnlockRow* row = t ? t->QueryRestaurantUnlockRowByNum(GetUnlockMerchantNum() + 1) : nullptr;
  return row ? row->Money : Money(-1);
}

UpgradeReason CityManger::CouldSign() const {
  Money price = NextSignMoney();
  // -1 covers both nobody left to sign and no price row; both are reported as Limit.
  if (price == Money(-1)) return UpgradeReason::Limit;
  return TownWallet::CanPay(price, true) ? UpgradeReason::OK : UpgradeReason::NotEnough;
}

// False when no branch is left or BuildRest refuses; the camera target is set only on success.
bool CityManger::RestBuild() {
  Rest* rest = GetDisableRest();
  if (!rest) {
    engine::Log::Info("已全部建造");
    return false;
  }
  engine::Log::Info("建造" + rest->GetNode()->Name());
  if (!rest->BuildRest()) return false;
  Focus(rest);
  return true;
}

// Mirrors RestBuild, with MerchantEnable deciding whether the signing takes place.
bool CityManger::SignMerchant() {
  Merchant* m = GetUnsignMerchant();
  if (!m) {
    engine::Log::Info("已全部签约");
    return false;
  }
  if (!m->MerchantEnable()) return false;
  Focus(m);
  return true;
}

namespace {
int RepairedBuilt(const std::vector<engine::Ref<Rest>>& built) {
  int n = 0;
  for (const auto& r : built)
    if (r && r->RoadStatus()) ++n;
  return n;
}
}  // namespace

// Repairs one road per call, lowest branch ID first, and returns false when none is left.
bool CityManger::FixRoad() {
  for (const auto& r : LstEnableRest)
    if (Rest* rest = r.Get(); rest && !rest->RoadStatus()) {
      rest->SetRoadStatus(true);
      return true;
    }
  return false;
}

// A missing row gives 0 here, not the -1 used for building and signing.
Money CityManger::NextRoadMoney() const {
  const DataTablesHelper* t = Tables();
  const RoadFixRow* row = t ? t->QueryRoadFixRowByCount(RepairedBuilt(LstEnableRest) + 1) : nullptr;
  return row ? row->RoadFixMoney : Money(0);
}

UpgradeReason CityManger::CouldFixRoad() const {
  int n = RepairedBuilt(LstEnableRest);
  int all = 0;
  if (SceneQuery* q = SceneQuery::Instance())
    for (const auto& r : q->lstRest())
      if (r && r->RoadStatus()) ++all;
  if (all > 0 && all == n) return UpgradeReason::Limit;
  const DataTablesHelper* t = Tables();
  const RoadFixRow* row = t ? t->QueryRoadFixRowByCount(n + 1) : nullptr;
  if (!row) return UpgradeReason::NotRow;
  // A price of zero in the table marks the end of the repairs, not a free one.
  if (row->RoadFixMoney == Money(0)) return UpgradeReason::Limit;
  return TownWallet::CanPay(row->RoadFixMoney, false) ? UpgradeReason::OK : UpgradeReason::NotEnough;
}

// Does nothing when there is no main camera or its node carries no EasyInput.
void CityManger::SetBlockSceneMouse(engine::Node* source, bool isBlock) {
  engine::Camera* cam = SceneHelper::MainCamera();
  if (EasyInput* in = cam && cam->GetNode() ? cam->GetNode()->GetComponent<EasyInput>() : nullptr)
    in->SetBlockSceneMouse(source, isBlock);
}
