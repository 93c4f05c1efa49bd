/*
 * Maps each vehicle kind to its template path, offset, effect flag and body controller, all from
 * one constant table. The constructor copies the rows into maps and loads the controllers right
 * away, while a vehicle template is fetched only when PrefabObject is called. Later lookups go
 * through PrefabOf, which falls back to the on-foot row, and HumanAnimator, which retries a
 * controller that failed to load.
 */
#include "delivery/CarrierAnimator.h"

#include "foundation/ResLoadManager.h"

namespace {

struct Row {
  ::Vehicle kind;
  const char* prefab;
  engine::Vector3 offset;
  bool fx;
  const char* body;
};

const engine::Vector3 kMotorOffset{0, 0, -0.81f};
const engine::Vector3 kBackOffset{0.49399942f, 0.28099996f, 0};

// The on-foot row must stay first, because HumanAnimatorPath returns the body of kRows[0] for a
// kind not listed. It must also exist at all: PrefabOf falls back to it with at(), which throws
// when the key is missing.
const Row kRows[] = {
    {::Vehicle::none, "", {}, false, "Prefabs/Role/Waimaiyuan/ManAnimCtl"},
    {::Vehicle::bicycle, "Prefabs/Role/Carrier/Skate", {}, false, "Prefabs/Role/HuaBan/OnSkateAnimCtl"},
    {::Vehicle::bicycleFX, "Prefabs/Role/Carrier/Skate", {}, true, "Prefabs/Role/HuaBan/OnSkateAnimCtl"},
    {::Vehicle::superbicycle, "Prefabs/Role/Carrier/Bicycle", {}, false, "Prefabs/Role/Danche/OnBicycleAnimator"},
    {::Vehicle::superbicycleFX, "Prefabs/Role/Carrier/SuperBicycle", {}, true, "Prefabs/Role/Danche/OnBicycleAnimator"},
    {::Vehicle::motor, "Prefabs/Role/Carrier/Motor", kMotorOffset, false, "Prefabs/Role/Waimaiche/OnMotorAnimCtl"},
    {::Vehicle::motorFX, "Prefabs/Role/Carrier/SuperMotor", kMotorOffset, true, "Prefabs/Role/Waimaiche/OnMotorAnimCtl"},
    {::Vehicle::supermotor, "Prefabs/Role/Carrier/Electric", kMotorOffset, false, "Prefabs/Role/Waimaiche/OnMotorAnimCtl"},
    {::Vehicle::supermotorFX, "Prefabs/Role/Carrier/SuperElectric", kMotorOffset, true,
     "Prefabs/Role/Waimaiche/OnMotorAnimCtl"},
    {::Vehicle::flymachine, "Prefabs/Role/Carrier/FlyMachine", kBackOffset, false,
     "Prefabs/Role/FeiXinBeiBao/OnFlyMachineAnimCtl"},
    {::Vehicle::flymachineFX, "Prefabs/Role/Carrier/SuperFlyMachine", kBackOffset, true,
     "Prefabs/Role/FeiXinBeiBao/OnFlyMachineAnimCtl"},
    {::Vehicle::flycar, "Prefabs/Role/Carrier/FlyCar", {}, false, "Prefabs/Role/XuanFuChe/OnFlyCarAnimator"},
    {::Vehicle::flycarFX, "Prefabs/Role/Carrier/SuperFlyCar", {}, true, "Prefabs/Role/XuanFuChe/OnFlyCarAnimator"},
};

}  // namespace

std::shared_ptr<const engine::SceneDocument> CarrierAnimator::Prefab::PrefabObject() const {
  return ResLoadManager::Instance()->GetPrefab(Path);
}

engine::ControllerPtr CarrierAnimator::LoadController(const std::string& path) {
  // Table paths are relative to the asset root, which is put in front here.
  return engine::LoadController(std::string(ResLoadManager::kRoot) + path);
}

CarrierAnimator::CarrierAnimator() {
  HumanInTornado = LoadController(kHumanInTornadoPath);
  engine::ControllerPtr flung = LoadController(kCarrierInTornadoPath);
  for (const Row& r : kRows) {
    Prefabs[r.kind] = Prefab{r.offset, r.fx, r.prefab};
    HumanAnimators[r.kind] = LoadController(r.body);
    // Every vehicle shares the one flung controller; on foot gets no entry, so a lookup for that
    // kind must expect none.
    if (r.kind != ::Vehicle::none) CarrierInTornadoAnimators[r.kind] = flung;
  }
}

std::string CarrierAnimator::HumanAnimatorPath(::Vehicle kind) {
  for (const Row& r : kRows)
    if (r.kind == kind) return r.body;
  return kRows[0].body;
}

const CarrierAnimator::Prefab& CarrierAnimator::PrefabOf(::Vehicle kind) const {
  auto it = Prefabs.find(kind);
  return it != Prefabs.end() ? it->second : Prefabs.at(::Vehicle::none);
}

engine::ControllerPtr CarrierAnimator::HumanAnimator(::Vehicle kind) {
  // The index operator adds a null slot for an unknown kind, which the load below then fills with
  // the on-foot body.
  engine::ControllerPtr& slot = HumanAnimators[kind];
  // A run whose asset root was set late must not keep an empty table for good.
  if (!slot) slot = LoadController(HumanAnimatorPath(kind));
  return slot;
}
