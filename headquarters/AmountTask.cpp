/*
 * Turns a task row into a live counter. The constructor picks a count function by the row's task
 * type and keeps the row's number as the target; Progress calls the function anew each time, so
 * the result follows the current game state with nothing cached. Sources that go through an
 * instance give 0 while it is absent.
 */
#include "headquarters/AmountTask.h"

#include "data/GlobalDataManager.h"
#include "data/TableRows.h"
#include "delivery/DeliverymanMgr.h"
#include "headquarters/Company.h"
#include "headquarters/TaskSystem.h"
#include "town/CityManger.h"
#include "town/Merchant.h"
#include "town/Rest.h"

namespace {

int BuiltBranches() {
  CityManger* city = CityManger::Instance();
  if (!city) return 0;
  int n = 0;
  for (const auto& rest : city->LstEnableRest) n += rest ? 1 : 0;
  return n;
}

int SignedRestaurants() {
  CityManger* city = CityManger::Instance();
  if (!city) return 0;
  int n = 0;
  for (const auto& rest : city->LstEnableRest) {
    if (!rest) continue;
    // Sums over all restaurants: two of them with 3 and 1 unlocked merchants give 4.
    for (const auto& merchant : rest->lstMerchants) n += merchant && merchant->IsUnlock() ? 1 : 0;
  }
  return n;
}

std::function<int()> SourceOf(TaskType type) {
  switch (type) {
    case TaskType::DeliveryMan:
      return [] {
        DeliverymanMgr* riders = DeliverymanMgr::Instance();
        return riders ? riders->AllDeliveryMenCount() : 0;
      };
    case TaskType::BranchBuilding: return BuiltBranches;
    case TaskType::Restaurant: return SignedRestaurants;
    case TaskType::MergeGameCount:
      return [] { return Company::Instance() ? Company::Instance()->MergeGameCount() : 0; };
    case TaskType::UnlockCity:
      // One entry is taken off, so three unlocked levels read as 2 and a single one as 0.
      return [] { return static_cast<int>(GlobalDataManager::GlobalData().UnlockLevel.size()) - 1; };
    case TaskType::FoodBoxClear:
      return [] {
        TaskSystem* system = TaskSystem::Instance();
        return system ? system->FoodBoxClearCount : 0;
      };
    default: return [] { return 0; };
  }
}

}  // namespace

AmountTask::AmountTask(const TaskRow& row) : ITask(row), number(row.Number), progress(SourceOf(row.TaskType)) {}

std::pair<int, int> AmountTask::Progress() const { return {progress(), number}; }
