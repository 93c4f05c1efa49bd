/*
 * Implements the developer actions as Do() bodies that look up the live town objects, check their
 * fields, act and log the outcome. A missing object or a bad field ends the action with a message
 * instead of a change. The two hiring actions differ in how they draw cards and share HireCards(),
 * which applies the caps and pays. The building, signing and upgrading actions loop over a number
 * of attempts, reread the current count or level before each one and count just the successes, so
 * a failed attempt uses up a turn.
 */
#include "features/PMActionKinds.h"

#include <string>
#include <vector>

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "delivery/DeliverymanMgr.h"
#include "delivery/RecruitmentPageController.h"
#include "features/PMCamera.h"
#include "foundation/ui/UiPackageManager.h"
#include "headquarters/Company.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/TaskSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "town/CityManger.h"
#include "town/EasyCamera.h"
#include "town/Rest.h"
#include "town/SceneQuery.h"

namespace {

// Returns void, so an action can log its reason and leave in one return statement.
void Say(const std::string& line) { engine::Log::Info("[PM] " + line); }

Company* Hq() {
  SceneQuery* q = SceneQuery::Instance();
  return q ? q->company() : nullptr;
}

// Both ends are included; the check has to come before a cast of the number to Quality.
bool IsRiderQuality(int q) { return q >= static_cast<int>(Quality::Normal) && q <= static_cast<int>(Quality::Hero); }

// Hires the drawn cards one by one while the caps and the gold allow; the price is paid only for a
// rider that was made.
void HireCards(const std::vector<CardPoolBig::Card>& cards, int maxManCount) {
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  Company* hq = Hq();
  DataManager* town = DataManager::Instance();
  if (!mgr || !hq || !town) return Say("招聘失败：没有加载城镇");
  int hired = 0;
  Money spent(0);
  for (const CardPoolBig::Card& card : cards) {
    // Read again for each card, since a hire raises the count that both the caps and the price
    // depend on. With 98 riders and maxManCount 100, at most two of five cards are hired and the
    // rest are skipped.
    const int owned = mgr->AllDeliveryMenCount();
    if (owned >= maxManCount || owned >= Calculator::DeliveryManNumUpperLimit()) continue;
    const RecruitmentAmountRow* row = town->DataTablesHelper().QueryRecruitmentAmountRowByNum(owned);
    if (!row || hq->Gold() < row->Money) continue;
    // The price is the one for the count before this hire: the first rider is charged by the row
    // for owned, the next by the row for owned + 1.
    const Money price = row->Money;
    if (!mgr->CreateNewDeliveryman(*card.first.Name)) continue;
    hq->SetGold(hq->Gold() - price);
    spent = spent + price;
    ++hired;
  }
  Say("抽到" + std::to_string(cards.size()) + "张卡，招聘外卖员" + std::to_string(hired) + "个，花费" +
      Calculator::GoldToString(spent));
}

}  // namespace

void AutoTakeMainLineTaskReward::Do() {
  Company* hq = Hq();
  TaskSystem* tasks = hq ? hq->MainlineTask.Get() : nullptr;
  if (!tasks) return Say("领取主线奖励失败：没有主线任务");
  const Money reward = tasks->TakeReward();
  // A zero reward is taken to mean that the task is not finished.
  if (reward.Sign() == 0) return Say("领取主线奖励失败：当前任务未完成");
  Say("领取主线奖励" + Calculator::GoldToString(reward));
}

void BuildRest::Do() {
  CityManger* city = CityManger::Instance();
  if (!city) return Say("建造网点失败：没有加载城镇");
  int built = 0;
  for (int i = 0; i < buildCount; ++i) {
    int unlocked = 0, all = 0;
    city->UnlockNum(unlocked, all);
    // With buildCount 5, maxCount 100 and 98 unlocked, two successful builds end the loop on the
    // third pass.
    if (unlocked >= maxCount) break;
    if (city->RestBuild()) ++built;
  }
  Say("成功建造网点" + std::to_string(built) + "个");
}

void CallManyDelivery::Do() {
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  if (!mgr || !mgr->CardPool) return Say("招聘失败：没有卡池");
  // A negative Count draws zero cards, and HireCards() then reports none hired.
  HireCards(mgr->CardPool->RandomCard(RecruitmentPageController::HrLevel(), std::max(0, Count)), maxManCount);
}

void CallManyQualityManAction::Do() {
  if (!IsRiderQuality(quality)) return Say("招聘失败：品质" + std::to_string(quality) + "不在0-4之间");
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  if (!mgr || !mgr->CardPool) return Say("招聘失败：没有卡池");
  HireCards(mgr->CardPool->SpecQualityCard(static_cast<Quality>(quality), std::max(0, Count)), maxManCount);
}

void CameraFollowCancelAction::Do() {
  EasyCamera* camera = PMCamera::Town();
  if (!camera) return Say("取消跟随失败：没有城镇相机");
  camera->followTarget = nullptr;
  Say("相机停止跟随");
}

void LevelUpAction::Do() {
  Company* hq = Hq();
  if (!hq) return Say("升级失败：没有公司");
  if (!hq->PlayerUpgrade()) return Say("玩家不能升级：Lv" + std::to_string(hq->PlayerLevel()));
  Say("玩家升级到Lv" + std::to_string(hq->PlayerLevel()));
}

void LogDataAction::Do() {
  DataManager* town = DataManager::Instance();
  if (!town) return Say("没有当前城镇的存档");
  // Written without the [PM] prefix, so the line is the bare JSON text.
  engine::Log::Info(savejson::ToJson(town->GetSaveData()));
}

void SetCameraFollowAction::Do() {
  if (!IsRiderQuality(quality)) return Say("跟随失败：品质" + std::to_string(quality) + "不在0-4之间");
  if (nID < 0) return Say("跟随失败：序号" + std::to_string(nID) + "不能为负数");
  EasyCamera* camera = PMCamera::Town();
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  if (!camera || !mgr) return Say("跟随失败：没有城镇相机");
  std::vector<DeliveryRider*> riders;
  mgr->ForEachDeliveryMen([&](DeliveryRider* r) {
    if (r && static_cast<int>(r->Quality()) == quality) riders.push_back(r);
  });
  // With three riders of the quality, nID 0 to 2 picks one, while 3 drops the current target.
  if (nID >= static_cast<int>(riders.size())) {
    camera->followTarget = nullptr;
    return Say("品质" + std::to_string(quality) + "的外卖员只有" + std::to_string(riders.size()) + "个，相机停止跟随");
  }
  DeliveryRider* rider = riders[static_cast<std::size_t>(nID)];
  engine::Node* model = rider->Model.Get();
  // The rider's model is preferred; its own node is the fallback when the model handle is empty.
  camera->followTarget = model ? model : rider->GetNode();
  Say("相机跟随外卖员" + rider->Name());
}

void SetMoneyAction::Do() {
  if (money.Sign() < 0) return Say("改钱失败：金额不能为负数" + money.ToString());
  Company* hq = Hq();
  if (!hq) return Say("改钱失败：没有公司");
  hq->SetGold(money);
  Say("金币改为" + money.ToString());
}

void ShowMoneyAction::Do() {
  Company* hq = Hq();
  // A missing company prints "?", which keeps it apart from a company with zero gold.
  engine::Log::Info("[PM] " + param + "---Gold = " + (hq ? hq->Gold().ToString() : std::string("?")));
}

void SignMerchant::Do() {
  CityManger* city = CityManger::Instance();
  if (!city) return Say("签约商店失败：没有加载城镇");
  int signedCount = 0;
  for (int i = 0; i < signCount; ++i) {
    if (city->GetUnlockMerchantNum() >= maxSignCount) break;
    if (city->SignMerchant()) ++signedCount;
  }
  Say("成功签约商店" + std::to_string(signedCount) + "个");
}

void ToggleDialogGirlAction::Do() {
  engine::Engine* e = engine::Engine::Current();
  engine::Node* canvas = e ? e->Find("Canvas") : nullptr;
  engine::Node* girl = canvas ? canvas->Find("MainUIPanel/RawImage") : nullptr;
  if (!girl) return Say("找不到Canvas/MainUIPanel/RawImage，未切换对话女孩");
  girl->SetActive(!girl->ActiveSelf());
  Say(std::string("对话女孩") + (girl->ActiveSelf() ? "显示" : "隐藏"));
}

void ToggleUIAction::Do() {
  engine::Node* fui = UiPackageManager::Instance()->FUI();
  if (!fui) return Say("找不到主界面UI，未切换");
  fui->SetActive(!fui->ActiveSelf());
  Say(std::string("主界面UI") + (fui->ActiveSelf() ? "显示" : "隐藏"));
}

void UpCompanyInsideAction::Do() {
  CompanyInside* inside = CompanyInside::Instance();
  RoomBase* room = inside ? inside->GetRoom(roomType) : nullptr;
  const std::string name = "房间" + std::to_string(static_cast<int>(roomType));
  if (!room) return Say(name + "升级失败：找不到房间");
  // Once the room has reached nMaxCount, the remaining passes run out without an upgrade.
  int upgraded = 0;
  for (int i = 0; i < nCount; ++i)
    if (room->Level() < nMaxCount && room->Upgrade()) ++upgraded;
  Say(name + "升级" + std::to_string(upgraded) + "次，现在Lv" + std::to_string(room->Level()));
}

void UpgradeDelivery::Do() {
  if (limitQuality && !IsRiderQuality(quality)) return Say("外卖员升级失败：品质" + std::to_string(quality) + "不在0-4之间");
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  if (!mgr) return Say("外卖员升级失败：没有加载城镇");
  // The riders are gathered before the first upgrade, so the manager's list is not being walked
  // while riders change. The handles are resolved on each pass because one may have become empty.
  std::vector<engine::Ref<DeliveryRider>> riders;
  mgr->ForEachDeliveryMen([&](DeliveryRider* r) { riders.emplace_back(r); });
  int upgrades = 0;
  for (const engine::Ref<DeliveryRider>& ref : riders) {
    for (int i = 0; i < Level; ++i) {
      DeliveryRider* rider = ref.Get();
      // upgrades runs on across riders, so Level is one budget for all: with Level 10 and six
      // spent on the first rider, the second gets at most four.
      if (!rider || upgrades >= Level || rider->Level() >= maxLevel) break;
      if (limitQuality && static_cast<int>(rider->Quality()) != quality) break;  // every attempt would do nothing
      if (!rider->CouldUpgrade()) break;  // nothing changes between attempts
      if (rider->Upgrade()) ++upgrades;
    }
  }
  Say("外卖员升级" + std::to_string(upgrades) + "次");
}

void UpgradeMerchant::Do() {
  CityManger* city = CityManger::Instance();
  if (!city) return Say("商店升级失败：没有加载城镇");
  // Works on a copy, so the loop does not depend on the city's own list while shops change.
  const std::vector<engine::Ref<Rest>> built = city->LstEnableRest;
  int total = 0, upgrades = 0;
  for (const engine::Ref<Rest>& ref : built) {
    Rest* rest = ref.Get();
    if (!rest) continue;
    total += rest->MerchantNum();
    for (int i = 0; i < upgradeCount; ++i) {
      if (rest->GetMerchantLevel() >= maxUpgradeLev) break;
      if (rest->levelUpMerchant()) ++upgrades;
    }
  }
  Say(std::to_string(total) + "个商店升" + std::to_string(upgrades) + "级");
}

void UpgradeRest::Do() {
  CityManger* city = CityManger::Instance();
  if (!city) return Say("网点升级失败：没有加载城镇");
  const std::vector<engine::Ref<Rest>> built = city->LstEnableRest;
  int upgrades = 0;
  for (const engine::Ref<Rest>& ref : built) {
    Rest* rest = ref.Get();
    if (!rest) continue;
    for (int i = 0; i < upgradeCount; ++i) {
      if (rest->GetLevel() >= maxUpgradeLev) break;
      if (rest->LevelUp(true)) ++upgrades;
    }
  }
  // The first number counts the handles in the list, empty ones included.
  Say(std::to_string(built.size()) + "个网点升" + std::to_string(upgrades) + "级");
}
