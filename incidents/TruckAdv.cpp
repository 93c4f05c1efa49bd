/*
 * Copies an advert truck for each branch that AdvertScenery hands over, parks it at zero scale and
 * starts a routine for it. That routine waits for the area to show, restores the scale, then
 * loops: wait for a valid resident, send the truck's agent to its arrival point, wait until it is
 * near. The helpers at the top build those waits. They take Refs because nodes may be destroyed
 * while the routine is suspended.
 */
#include "incidents/TruckAdv.h"

#include "incidents/AdvertScenery.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/navigation/NavMeshAgent.h"
#include "town/Resident.h"
#include "town/SceneQuery.h"

namespace {

// The waits are made outside the routine: a capturing lambda built inside a co_yield is destroyed twice
// by this compiler.
engine::WaitUntil Shown(engine::Ref<engine::Node> area) {
  return engine::WaitUntil([area] { return TruckAdv::AreaShown(area.Get()); });
}
engine::WaitUntil AnyResident() {
  return engine::WaitUntil([] {
    SceneQuery* q = SceneQuery::Instance();
    return q && q->RandomValidResident();
  });
}
engine::WaitUntil Near(engine::Ref<engine::Node> truck, engine::Vector3 destination) {
  return engine::WaitUntil([truck, destination] {
    // A destroyed truck counts as arrived, so the routine wakes and ends at its own check instead
    // of waiting forever.
    return !truck || engine::Vector3::Distance(truck->Position(), destination) <= TruckAdv::kArriveDistance;
  });
}

}  // namespace

bool TruckAdv::AreaShown(const engine::Node* area) {
  const engine::Node* third = area ? area->GetChild(2) : nullptr;
  return third && third->ActiveSelf();
}

void TruckAdv::InstantiateSomeObjects() {
  AdvertScenery::ForEachBranchWithout("车", [this](engine::Node* branch, const std::string& name, int n) {
    engine::Node* area = AdvertScenery::Area(n);
    engine::Node* truck = AdvertScenery::Copy(prePath, area, name);
    if (!truck) return false;
    if (engine::Node* point = AdvertScenery::DirectChild(branch, "zuobiaodian")) truck->SetLocalPosition(point->LocalPosition());
    truck->SetLocalEulerAngles({90, 0, 0});
    truck->SetParent(branch->Parent(), true);
    truck->SetLocalScale(engine::Vector3::One());
    if (!truck->GetComponent<engine::NavMeshAgent>()) truck->AddComponent<engine::NavMeshAgent>();
    cars.emplace_back(truck);
    // Zero scale hides the truck without deactivating it; Drive sets it back to one.
    truck->SetLocalScale(engine::Vector3::Zero());
    StartCoroutine(Drive(truck, area));
    return true;
  });
  engine::Log::Info("Advertising scenery: " + std::to_string(cars.size()) + " trucks waiting for their branches");
}

// Shown with its area; then, whenever a valid resident exists, off to another one's arrival point.
engine::Routine TruckAdv::Drive(engine::Ref<engine::Node> truck, engine::Ref<engine::Node> area) {
  co_yield Shown(area);
  if (!truck) co_return;
  truck->SetLocalScale(engine::Vector3::One());
  for (;;) {
    co_yield AnyResident();
    SceneQuery* q = SceneQuery::Instance();
    // The wait only showed that some resident was valid then; this is a fresh draw, so it is
    // tested for null again.
    Resident* target = q ? q->RandomValidResident() : nullptr;
    engine::NavMeshAgent* agent = truck ? truck->GetComponent<engine::NavMeshAgent>() : nullptr;
    if (!target || !agent) co_return;
    // Read once per trip, so the agent and the arrival test share the same point.
    const engine::Vector3 destination = target->ArrivePosWorld();
    if (!agent->SetDestination(destination)) {
      co_yield std::monostate{};  // no way there: draw again next frame
      continue;
    }
    co_yield Near(truck, destination);
    if (!truck) co_return;
  }
}
