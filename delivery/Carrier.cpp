/*
 * Builds the vehicle object under a rider and plays its animations. CarrierFactory::Create spawns
 * the kind's template, or makes an empty object when there is none, and wraps it in the class for
 * that kind. The base constructor finds the rider through the vehicle's parent, so the object must
 * be parented beforehand. A jet pack then moves itself to the neck and hides the back box, and a
 * shared list of worn packs decides whether the box may show again after the pack is disposed of.
 */
#include "delivery/Carrier.h"

#include <algorithm>
#include <vector>

#include "delivery/DeliveryRider.h"
#include "delivery/Spawn.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"

namespace {

std::string KindName(::Vehicle kind) { return std::string(EnumName(kind)); }

// The jet packs being worn; a box whose neck wears one stays hidden.
std::vector<engine::Ref<engine::Node>>& WornOnBody() {
  static std::vector<engine::Ref<engine::Node>> worn;
  return worn;
}

// Drops packs that are gone or about to be destroyed first, so that they neither count as worn nor
// pile up in the list.
bool NeckWearsOne(const engine::Node* neck) {
  auto& worn = WornOnBody();
  worn.erase(std::remove_if(worn.begin(), worn.end(), [](const auto& r) { return !r || r->IsDestroyPending(); }),
             worn.end());
  return std::any_of(worn.begin(), worn.end(), [&](const auto& r) { return r->Parent() == neck; });
}

engine::Task ShowBoxLater(engine::Ref<engine::Node> box, float seconds) {
  co_await engine::Delay{seconds};
  // The box may have been destroyed during the wait, so its pointer is fetched only now.
  engine::Node* b = box.Get();
  // A jet pack put on again meanwhile keeps the box hidden.
  if (b && !NeckWearsOne(b->Parent())) b->SetLocalScale(engine::Vector3::One());
}

}  // namespace

Carrier::Carrier(engine::Node* vehicle, ::Vehicle kind)
    : Carrier(vehicle, CarrierAnimator::Instance()->PrefabOf(kind), kind) {}

Carrier::Carrier(engine::Node* vehicle, const CarrierAnimator::Prefab& cfg, ::Vehicle kind)
    : PrefabCfg(cfg), CarrierType(kind), gameObject(vehicle) {
  CanRunning = true;
  NeedFx = cfg.Fx;
  if (!vehicle) return;
  engine::Node* rider = vehicle->Parent();
  Rider = rider;
  if (rider)
    if (auto* man = rider->GetComponent<DeliveryRider>()) _manQuality = man->quality;

  // Trails already on the object go at once, which leaves the new one as its single ManTrail.
  for (ManTrail* old : vehicle->GetComponents<ManTrail>()) engine::DestroyImmediate(old);
  _trails = vehicle->AddComponent<ManTrail>();
  _trails->ConstructLoad();

  SelfAnimator = vehicle->GetComponent<engine::Animator>();
  if (SelfAnimator) SelfAnimator->SetCullingMode(engine::AnimatorCullingMode::CullCompletely);

  for (auto* list : {&_trails->TagAddList, &_trails->TagAlphaList})
    for (auto& r : *list)
      if (r) r->SetEnabled(NeedFx);

  vehicle->SetLocalPosition(cfg.Offset);
  if (rider) _originBag = rider->Find(kBackBoxPath);
}

engine::Routine Carrier::ThrowPack() {
  // Fires the trigger and finishes without waiting for the animation, unlike DeliveryAnimator,
  // which waits a fixed time.
  if (engine::Animator* a = SelfAnimator.Get()) a->SetTrigger("throw");
  co_return;
}

engine::Routine Carrier::TakePack() {
  if (engine::Animator* a = SelfAnimator.Get()) a->SetTrigger("take");
  co_return;
}

void Carrier::Dispose() { engine::Destroy(gameObject.Get()); }

CarrierOnBody::CarrierOnBody(engine::Node* vehicle, const CarrierAnimator::Prefab& cfg, ::Vehicle kind)
    : Carrier(vehicle, cfg, kind) {
  if (engine::Node* box = _originBag.Get()) box->SetLocalScale(engine::Vector3::Zero());
  engine::Node* rider = Rider.Get();
  engine::Node* neck = rider ? rider->Find(kNeckPath) : nullptr;
  // Without a neck bone the pack stays under the rider rather than leave it for the scene root.
  if (vehicle && neck) vehicle->SetParent(neck, false);
  if (vehicle) {
    // The base constructor applied this offset under the rider; here it counts from the neck.
    vehicle->SetLocalPosition(cfg.Offset);
    WornOnBody().emplace_back(vehicle);
  }
}

void CarrierOnBody::Dispose() {
  engine::DestroyImmediate(gameObject.Get());
  engine::Node* box = _originBag.Get();
  engine::Engine* e = box ? box->GetEngine() : nullptr;
  // The task gets the box and no pointer to this carrier, which may be gone before the delay ends.
  if (e) e->StartTask(ShowBoxLater(box, kShowBoxDelay), box);
}

std::shared_ptr<Carrier> CarrierFactory::Create(engine::Node* rider, ::Vehicle kind) {
  const CarrierAnimator::Prefab& cfg = CarrierAnimator::Instance()->PrefabOf(kind);
  engine::Node* vehicle = nullptr;
  // The on-foot row has no template path, so that kind goes straight to the empty object below.
  if (kind != ::Vehicle::none) {
    // A missing template leaves the rider on an empty vehicle object rather than none at all.
    vehicle = SpawnTemplate(cfg.Path, rider);
  }
  if (!vehicle) {
    vehicle = engine::Node::Create(KindName(kind));
    vehicle->SetParent(rider, false);
  }
  if (kind == ::Vehicle::none) return std::make_shared<OnFoot>(vehicle, cfg, kind);
  if (kind == ::Vehicle::flymachine || kind == ::Vehicle::flymachineFX)
    return std::make_shared<CarrierOnBody>(vehicle, cfg, kind);
  return std::make_shared<Carrier>(vehicle, cfg, kind);
}
