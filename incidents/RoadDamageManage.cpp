/*
 * Turns a request for a road-damage event into a RoadDamage component on a road's node. Create
 * hands a matching type to MakeBreakage, which asks QueryPoint for the road. QueryPoint and
 * QueryRoads both make their own random draw of a branch, so two calls can answer for different
 * branches.
 */
#include "incidents/RoadDamageManage.h"

#include "foundation/SceneHelper.h"
#include "incidents/RoadDamage.h"
#include "platform/core/Log.h"
#include "platform/device/Random.h"
#include "town/CityManger.h"
#include "town/Rest.h"
#include "town/Road.h"

namespace {
Rest* RandomBuiltBranch() {
  CityManger* city = CityManger::Instance();
  if (!city || city->LstEnableRest.empty()) return nullptr;
  const int n = static_cast<int>(city->LstEnableRest.size());
  // The code relies on Range leaving out its upper bound: with n = 3 the index is 0, 1 or 2.
  return city->LstEnableRest[static_cast<std::size_t>(engine::Random::Global().Range(0, n))].Get();
}
}  // namespace

RoadDamageManage* RoadDamageManage::Instance() { return SceneHelper::GetOrAddComponent<RoadDamageManage>(); }

EventTriggerBase* RoadDamageManage::Create(E_TriggerType type) {
  return type == E_TriggerType::RoadDamage ? MakeBreakage() : nullptr;
}

RoadDamage* RoadDamageManage::MakeBreakage() {
  Road* road = QueryPoint();
  if (!road) {
    engine::Log::Info("小镇事件：网点没有道路，这次没有道路破坏");
    return nullptr;
  }
  return road->GetNode()->AddComponent<RoadDamage>();
}

Road* RoadDamageManage::QueryPoint() const {
  Rest* rest = RandomBuiltBranch();
  if (!rest) return nullptr;
  // Empty references are skipped, so Roads holding {null, A, B} gives A.
  for (const auto& r : rest->Roads)
    if (r) return r.Get();
  return nullptr;
}

std::vector<engine::Ref<Road>> RoadDamageManage::QueryRoads() const {
  Rest* rest = RandomBuiltBranch();
  return rest ? rest->Roads : std::vector<engine::Ref<Road>>{};
}
