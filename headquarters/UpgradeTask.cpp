/*
 * Chooses, at construction, a function that reads one level from the town, and calls it on each
 * Progress request so that the answer is current. The functions look up their manager at each call
 * and store no pointer to it, so an absent manager counts as level 0.
 */
#include "headquarters/UpgradeTask.h"

#include "data/TableRows.h"
#include "delivery/DeliverymanMgr.h"
#include "town/Rest.h"
#include "town/SceneQuery.h"
#include "town/SocialImpact.h"

namespace {

Rest* Branch(int index) {
  SceneQuery* query = SceneQuery::Instance();
  return query ? query->QueryRestByIndex(index) : nullptr;
}

// The index means different things by type: 2 asks for the second branch in the two branch cases,
// but for riders of level 2 in the delivery case. The advertising case ignores it.
std::function<int()> SourceOf(TaskType type, int index) {
  switch (type) {
    case TaskType::BranchBuildingUpgrade:
      return [index] {
        Rest* rest = Branch(index);
        return rest ? rest->GetLevel() : 0;
      };
    case TaskType::RestaurantUpgrade:
      return [index] {
        Rest* rest = Branch(index);
        return rest ? rest->GetMerchantLevel() : 0;
      };
    case TaskType::DeliveryLevelCount:
      return [index] {
        DeliverymanMgr* riders = DeliverymanMgr::Instance();
        return riders ? riders->GetManCountLimitLevel(index) : 0;
      };
    case TaskType::ADUpgrade:
      return [] {
        SocialImpact* ad = SocialImpact::Instance();
        return ad ? ad->AdLevel() : 0;
      };
    // An unlisted type gets a constant 0, since calling an empty std::function would throw.
    default: return [] { return 0; };
  }
}

}  // namespace

UpgradeTask::UpgradeTask(const TaskRow& row)
    : ITask(row), RestIndex(row.SubTask), level(row.Number), progress(SourceOf(row.TaskType, row.SubTask)) {}

std::pair<int, int> UpgradeTask::Progress() const { return {progress(), level}; }
