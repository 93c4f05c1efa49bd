/*
 * Keeps the current town's money, player level and order count, and pays in a share from the other
 * towns. Awake ties the object to the company record in the town's save and collects the numbered
 * exterior models; Start needs that record, copies the global experience into it and starts the
 * income routine. Accessors to the record go through Data(), which throws if Awake found no town.
 * Money changes by a plain set, a rise that a boost can double, or a cost that stops at zero.
 */
#include "headquarters/Company.h"

#include <algorithm>

#include "data/Calculator.h"
#include "data/GlobalDataManager.h"
#include "foundation/MainPageController.h"
#include "headquarters/CompanyInside.h"
#include "incidents/BoostMarkers.h"
#include "incidents/CityTriggerSystem.h"
#include "platform/animation/Animator.h"
#include "platform/components/Renderers.h"
#include "platform/core/Errors.h"
#include "platform/ui/GButton.h"
#include "platform/core/Log.h"
#include "town/SceneQuery.h"

engine::Ref<Company> Company::_Instance;

namespace {

const char* const kManagementRoomName = "经理室";
// Every town's share in the order the income adds them; "shipin" always counts.
const char* const kOtherTowns[] = {"Haerbin", "Sanya", "Shanghai", "wulumuqi"};

// A town's income share at a management level. A level inside the list takes the entry at that
// position; a town that never ran (level 0) or a level past the list reads its row by key instead,
// and no row means no share.
Money TownShareAt(const std::string& town, int level) {
  DataManager* data = GlobalDataManager::GetData(town);
  if (!data) return Money(0);
  const auto& list = GlobalDataManager::GetDataTables(town).RegionOffline;
  // Level 1 sits at index 0, so level 3 in a list of five reads index 2, while level 7 falls
  // through to the lookup by key.
  if (list && level >= 1 && static_cast<std::size_t>(level) <= list->size()) return (*list)[level - 1].CityBackground;
  const RegionOfflineRow* row = data->DataTablesHelper().QueRegionOfflineRow(level);
  return row ? row->CityBackground : Money(0);
}

// At the management level stored in the town's own save.
Money TownShare(const std::string& town) {
  DataManager* data = GlobalDataManager::GetData(town);
  return data ? TownShareAt(town, data->GetRoomData(kManagementRoomName)->Level()) : Money(0);
}

engine::Node* DigitChild(engine::Node* model, int digit) {
  return model ? model->Find("出生点 (" + std::to_string(digit) + ")") : nullptr;
}

}  // namespace

CompanyData& Company::Data() const {
  if (!companyData) throw engine::NullReferenceError("Company: no company record (no current town when it was made)");
  return *companyData;
}

void Company::Awake() {
  // The record is shared with the town's save, so changes made through this object reach the
  // save's own copy.
  if (DataManager* town = DataManager::Instance()) companyData = town->GetSaveData().company;
  cityTriggerEvent = CityTriggerSystem::Instance();
  modelSwitcher.assign(4, nullptr);
  for (auto& p : bornPosList) p = nullptr;
  for (engine::Node* child : GetNode()->Children()) {
    const std::string& name = child->Name();
    if (name.empty()) continue;
    const char last = name.back();
    // The last character of a child's name picks its slot: a name ending in 3 fills index 2.
    // Children ending in anything but 1 to 4 are passed over, and a later child with the same
    // digit replaces the earlier one.
    if (last < '1' || last > '4') continue;
    const int d = last - '0';
    modelSwitcher[d - 1] = child;
    bornPosList[d - 1] = DigitChild(child, d);
  }
  bornPos = GetNode()->Find("出生点");
}

void Company::Start() {
  // The global experience wins over the count stored in this town, which may be behind after play
  // in another town. AddOrderCount writes both, so they stay equal from here on.
  Data().SetOrderCount(GlobalDataManager::GlobalData().Experience);
  DataManager::SetDirty(true);
  // With no spawn point found, the headquarters' own node serves, and GetCompanyPos still has a
  // position to give.
  if (!bornPos) bornPos = GetNode();
  StartCoroutine(IncomeRoutine());
}

engine::Routine Company::IncomeRoutine() {
  while (true) {
    // The wait comes first, so nothing is paid on entering a town; the first payment falls 180 s
    // after Start.
    co_yield engine::WaitForSeconds{kOtherTownsIncomeSeconds};
    PayOtherTownsIncome();
  }
}

// Adds up the towns' shares and takes the current one off again. With shipin at 5, Haerbin at 4,
// Sanya at 3 and Sanya current, the sum is 12 and the result 9, provided Sanya's saved level
// matches its live management room.
Money Company::OtherTownsIncome() const {
  Money total = TownShare("shipin");
  for (const char* town : kOtherTowns)
    if (GlobalDataManager::IsSceneUnlock(town)) total += TownShare(town);
  // The current town is always unlocked: its own share cancels out, read as it was added.
  if (DataManager* current = DataManager::Instance()) {
    const RoomBase* management = CompanyInside::Instance() ? CompanyInside::Instance()->GetRoom(RoomBase::RoomType::Management) : nullptr;
    // Without this room the current town's share cannot be taken off, so the payment fails rather
    // than including it.
    if (!management) throw engine::NullReferenceError("Company: no management room in the headquarters");
    total -= TownShareAt(current->SceneName(), management->Level());
  }
  // An income never takes gold away.
  return total.Sign() < 0 ? Money(0) : total;
}

void Company::PayOtherTownsIncome() {
  const Money total = OtherTownsIncome();
  engine::Log::Info("非当前城镇收益=======" + total.ToString());
  // Uses the plain set, so the double-revenue boost does not touch this income.
  SetGold(Gold() + total);
}

const Money& Company::Gold() const { return Data().Gold(); }
void Company::SetGold(const Money& value) { Data().SetGold(value); }

void Company::SetGoldByHand(const Money& value) {
  // Only the difference is boosted, not the whole sum: with 100 held and 130 passed in, the rise
  // of 30 becomes 60 and the result is 160. Passing the present amount is allowed and changes
  // nothing.
  Money rise = value - Gold();
  if (rise.Sign() < 0) throw NotSupportedError("value should not smaller then zero");
  if (GetNode()->GetComponent<DoubleRevenueBufferGroup::Buffer>()) rise *= Money(2);
  SetGold(Gold() + rise);
}

void Company::GoldCost(const Money& num) {
  const Money gold = Gold();
  if (gold.Sign() <= 0) return;
  // A cost of 80 against 50 leaves 0; a cost of 30 leaves 20.
  SetGold(gold < num ? Money(0) : gold - num);
}

int Company::PlayerLevel() const { return Data().PlayerLevel(); }
void Company::SetPlayerLevel(int v) { Data().SetPlayerLevel(v); }

bool Company::CouldPlayerUpgrade() const {
  const int level = PlayerLevel();
  // The top level is ruled out before its order requirement is looked up.
  if (level == Calculator::CurrentTables().PlayerLevelLimit().second->PlayerLevel) return false;
  return OrderCount() >= Calculator::PlayerLevelOrderNum(level);
}

bool Company::PlayerUpgrade() {
  if (!CouldPlayerUpgrade()) return false;
  // The level is read before it is raised, so going from 4 to 5 pays the reward of level 4. Orders
  // are not spent, and each call climbs one level, so a large count may allow several calls in a
  // row.
  const int level = PlayerLevel();
  SetGold(Gold() + Calculator::PlayerUpgradeReward(level));
  SetPlayerLevel(level + 1);
  return true;
}

std::int64_t Company::OrderCount() const { return Data().OrderCount(); }

void Company::AddOrderCount(int n) {
  // Doubling n itself means the event carries the boosted amount too: 3 orders under the boost add
  // 6 and report 6. The event comes last, when the record and the global experience already agree,
  // so listeners read the new count.
  if (GetNode()->GetComponent<DoubledExperienceBufferGroup::Buffer>()) n *= 2;
  Data().SetOrderCount(Data().OrderCount() + n);
  DataManager::SetDirty(true);
  GlobalDataManager::GlobalData().Experience = Data().OrderCount();
  EvtOrderCountAdded.Raise(this, n);
}

int Company::MergeGameCount() const { return Data().MergeGameCount; }
void Company::SetMergeGameCount(int v) {
  Data().MergeGameCount = v;
  DataManager::SetDirty(true);
}
int Company::curGuideIndex() const { return Data().curUserGuideIndex; }
void Company::SetcurGuideIndex(int v) {
  Data().curUserGuideIndex = v;
  DataManager::SetDirty(true);
}
int Company::CurEnableRest() const { return Data().curEnableRest; }
void Company::SetCurEnableRest(int v) {
  Data().curEnableRest = v;
  DataManager::SetDirty(true);
}

engine::Vector3 Company::GetCompanyPos() const {
  engine::Node* p = bornPos.Get();
  return p ? p->Position() : GetNode()->Position();
}

void Company::SetBuildingModel(int level, bool play) {
  for (std::size_t i = 1; i <= modelSwitcher.size(); ++i) {
    engine::Node* model = modelSwitcher[i - 1].Get();
    // A level outside 1 to 4 matches no model, so all of them are hidden.
    const bool shown = static_cast<int>(i) == level;
    if (model) model->SetActive(shown);
    engine::Node* spawn = i <= bornPosList.size() ? bornPosList[i - 1].Get() : nullptr;
    if (!spawn) spawn = DigitChild(model, static_cast<int>(i));
    if (spawn) bornPos = spawn;
    if (shown && model)
      if (auto* animator = model->GetComponent<engine::Animator>()) animator->SetBool("Play", play);
  }
  // Level 1 is the starting building and does not count as an upgrade.
  if (level > 1)
    if (SceneQuery* query = SceneQuery::Instance()) query->LastUpgradeBuilding = GetNode();
}

void Company::UpgradeEffect() {
  engine::Node* node = GetNode();
  // The first of each found below the headquarters object itself.
  for (engine::Node* child : node->Children())
    if (auto* animator = child->GetComponentInChildren<engine::Animator>()) {
      animator->SetTrigger("Play");
      break;
    }
  for (engine::Node* child : node->Children())
    if (auto* particles = child->GetComponentInChildren<engine::ParticleSystem>()) {
      particles->Play();
      break;
    }
}

void Company::TouchBuilding() {
  // The company switch button's own handler shows the headquarters interior.
  auto widget = MainPageController::maintableWidget;
  if (!widget || !widget->m_Switch || !widget->m_Switch->m_BtnCompany) {
    engine::Log::Info("Headquarters tap ignored: the main screen has no switch bound");
    return;
  }
  // The tap is passed on as a button click, so both ways in share one handler. A view that is not
  // a GButton is ignored.
  if (auto button = std::dynamic_pointer_cast<fgui::GButton>(widget->m_Switch->m_BtnCompany->view)) button->FireClick(false);
}

void Company::AddOrderGold(long add) {
  // This running total starts at 0 with each new component and is kept apart from the company
  // record; the gold itself goes into the record, without any boost.
  orderGold += add;
  SetGold(Gold() + Money(add));
}

int Company::_TotalRunDay() const { return Data()._TotalRunDay; }
float Company::_TotalRunDayTime() const { return Data()._TotalRunDayTime; }

void Company::AddDetaTime(float dt) {
  CompanyData& d = Data();
  d._TotalRunDayTime += dt;
  // At 86399.5 s a step of 1 s gives 86400.5, which counts one day and keeps 0.5 s. At most one
  // day is taken off per call, so dt should stay below a day.
  if (d._TotalRunDayTime > 86400.0f) {
    d._TotalRunDay += 1;
    d._TotalRunDayTime -= 86400.0f;
  }
}

Company::UpgradeReason Company::CouldUpgradeAdvertising() const {
  const AdvertisingUpgradeRow* row = Calculator::CurrentTables().QueryAdvertisingUpgradeByLevel(Data().AdvertisingLevel());
  if (!row) return UpgradeReason::NotRow;
  // A zero price marks the last level and has to be tested before the money, since zero would
  // otherwise pass as affordable. A price equal to the gold held is OK.
  if (row->AdvertisingUpgradeMoney.IsZero()) return UpgradeReason::Limit;
  if (row->AdvertisingUpgradeMoney > Gold()) return UpgradeReason::NotEnough;
  return UpgradeReason::OK;
}
