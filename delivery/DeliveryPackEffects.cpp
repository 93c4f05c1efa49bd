/*
 * Makes the parcels that fly during a hand-over and moves them with tweens. A constructor places
 * its parcel through MakeParcel and keeps a reference to it in deliverBox; Run, started afterwards
 * as a coroutine, starts the tween, waits for its end in WaitTween and destroys the parcel. An
 * effect object must outlive its Run, which reads deliverBox again after the wait.
 */
#include "delivery/DeliveryPackEffects.h"

#include <memory>

#include "foundation/GameObjectRunningParametersLoader.h"
#include "foundation/ResLoadManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/Tween.h"
#include "town/ObjectSwitcher.h"

namespace delivery_pack {

namespace {
// The template's object switcher shows the look of the quality, one child per quality in enum order.
void ShowLook(engine::Node* parcel, ::Quality quality) {
  if (auto* s = parcel->GetComponentInChildren<ObjectSwitcher>(true)) s->SetActiveIndex(static_cast<int>(quality));
}
}  // namespace

engine::Node* MakeParcel(engine::Vector3 from, ::Quality quality, float scale) {
  engine::Node* parcel = nullptr;
  auto tpl = ResLoadManager::Instance()->GetPrefab(kTemplate);
  if (engine::SceneLoader* loader = engine::SceneLoader::Current(); tpl && loader)
    parcel = loader->Instantiate(*tpl, from, engine::Quaternion());
  // Covers a missing template as well as a missing scene loader. The bare node has no switcher, so
  // ShowLook changes nothing and the flight goes on with an empty parcel.
  if (!parcel) {
    parcel = engine::Node::Create("DeliveryPackFly");
    parcel->SetPosition(from);
  }
  parcel->Translate({2, 3, -3}, true);
  parcel->SetLocalScale({scale, scale, scale});
  ShowLook(parcel, quality);
  return parcel;
}

}  // namespace delivery_pack

namespace {
// Waits for a tween to end (completed, killed, or its target gone). The wait is a named local:
// temporaries with owning captures must not live across the suspension.
engine::Routine WaitTween(engine::TweenPtr tween) {
  engine::WaitUntil over([tween] { return !tween->IsActive(); });
  co_yield std::move(over);
}
}  // namespace

DeliveryMoveToRiderPack::DeliveryMoveToRiderPack(engine::Vector3 from, engine::Vector3 dest, float seconds, ::Quality quality)
    : to(dest), duration(seconds) {
  engine::Node* parcel = delivery_pack::MakeParcel(from, quality, GameObjectRunningParametersLoader::RiderMovePack_Scale());
  deliverBox = parcel;
  // The break stops at the first child with an animator below it; later ones keep the template's
  // place and size. A bare parcel has no children and passes through unchanged.
  for (engine::Node* child : parcel->Children())
    if (auto* anim = child->GetComponentInChildren<engine::Animator>(true)) {
      engine::Node* n = anim->GetNode();
      n->Translate({0, 0, 3}, true);
      n->SetLocalScale({5, 5, 5});
      break;
    }
}

engine::Routine DeliveryMoveToRiderPack::Run() {
  engine::Node* box = deliverBox.Get();
  // A parcel that is already gone ends the routine before a tween is made on it.
  if (!box) co_return;
  engine::Routine flight = WaitTween(engine::Tweens::Jump(box, to, 2.0f, 1, duration));
  co_yield std::move(flight);
  // Read again instead of using box, which may be stale if the parcel went during the flight.
  engine::Destroy(deliverBox.Get());
}

DeliveryMoveUpPack::DeliveryMoveUpPack(engine::Vector3 from, ::Quality quality) {
  using P = GameObjectRunningParametersLoader;
  // The height is speed times life: a speed of 2 with a life of 1.5 s gives 3.
  Init(from, P::DeliveryMoveUpPack_Speed() * P::DeliveryMoveUpPack_Life(), P::DeliveryMoveUpPack_Life(), quality);
}

DeliveryMoveUpPack::DeliveryMoveUpPack(engine::Vector3 from, float h, float seconds, ::Quality quality) {
  Init(from, h, seconds, quality);
}

void DeliveryMoveUpPack::Init(engine::Vector3 from, float h, float seconds, ::Quality quality) {
  high = h;
  duration = seconds;
  deliverBox = delivery_pack::MakeParcel(from, quality, GameObjectRunningParametersLoader::DeliveryMoveUpPack_Scale());
}

engine::Routine DeliveryMoveUpPack::Run() {
  engine::Node* box = deliverBox.Get();
  if (!box) co_return;
  auto seq = engine::Tweens::NewSequence();
  auto rise = engine::Tweens::MoveY(box, high, duration);
  rise->SetEase(engine::Ease::Linear);
  auto turn = engine::Tweens::Rotate(box, {0, GameObjectRunningParametersLoader::DeliveryMoveUpPack_Rotate(), 0}, 1.0f);
  turn->SetEase(engine::Ease::Linear).SetRelative(true);
  // Both tweens start at 0 and so run side by side; the wait is on the sequence that holds them.
  seq->Insert(0, rise);
  seq->Insert(0, turn);
  engine::Routine rising = WaitTween(seq);
  co_yield std::move(rising);
  engine::Destroy(deliverBox.Get());
}
