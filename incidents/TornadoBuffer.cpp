/*
 * Takes a rider off its navigation for one jump and then puts it back on its way. Awake records
 * the original controllers and whether the agent was on, Start saves the route and swaps the
 * controllers, and Jump flies the rider until the finished sequence destroys the component. The
 * restoring is done in OnDestroy, so early exits after the swap destroy the component instead of
 * undoing steps themselves. A rider whose agent was off at the beginning is left alone, marked by
 * gone_.
 */
#include "incidents/TornadoBuffer.h"

#include "delivery/AnimationClipOverrides.h"
#include "delivery/Carrier.h"
#include "delivery/CarrierAnimator.h"
#include "delivery/DeliveryAnimator.h"
#include "delivery/DeliveryRider.h"
#include "incidents/TornadoManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
// Made outside the routine: a lambda with captures built inside a co_yield is destroyed twice.
engine::WaitUntil Over(std::shared_ptr<engine::Sequence> seq) {
  // Ends when the sequence is finished or killed; the captured pointer keeps the sequence alive
  // for the check.
  return engine::WaitUntil([seq] { return !seq->IsActive(); });
}
}  // namespace

void TornadoBuffer::Awake() {
  rider = GetComponent<DeliveryRider>();
  DeliveryRider* r = rider.Get();
  if (r && r->Carrier) {
    carrierCtl = r->Carrier->SelfAnimator;
    // Read before Start swaps controllers, since OnDestroy puts this one back.
    if (engine::Animator* a = carrierCtl.Get()) _originCarrierCtl = a->Controller();
  }
  if (r && r->OnCarrierAnimator) {
    humanCtl = r->OnCarrierAnimator->_manAnimator;
    if (engine::Animator* a = humanCtl.Get()) _originHumanCtl = a->Controller();
  }
  if (r) agent = r->agent;
  originAgentAble = agent && agent->Enabled();
  // Not out in the town (resting in the headquarters): nothing happens.
  if (!originAgentAble) {
    // gone_ makes Start return at once if it still runs, and keeps OnDestroy away from the agent.
    gone_ = true;
    engine::Destroy(this);
  }
}

void TornadoBuffer::SetRunning(bool flag) {
  if (engine::Animator* a = humanCtl.Get()) a->SetBool("running", flag);
  if (engine::Animator* a = carrierCtl.Get()) a->SetBool("running", flag);
}

void TornadoBuffer::Start() {
  if (gone_) return;
  stamp = DateTime::Now();
  engine::NavMeshAgent* a = agent.Get();
  if (a) {
    // The route is read while the agent is still on; OnDestroy needs both values to send the rider
    // onward.
    hadPath_ = a->HasPath();
    destination_ = a->Destination();
    a->SetEnabled(false);
  }
  CarrierAnimator* table = CarrierAnimator::Instance();
  DeliveryRider* r = rider.Get();
  if (engine::Animator* vehicle = carrierCtl.Get(); vehicle && r && r->Carrier) {
    auto it = table->CarrierInTornadoAnimators.find(r->Carrier->CarrierType);
    // A carrier type without an entry in the table keeps its own controller.
    if (it != table->CarrierInTornadoAnimators.end() && it->second) vehicle->SetController(it->second);
  }
  engine::Animator* body = humanCtl.Get();
  if (body && table->HumanInTornado) body->SetController(table->HumanInTornado);
  if (body) body->SetTrigger("idle");
  if (engine::Animator* vehicle = carrierCtl.Get()) vehicle->SetTrigger("idle");
  if (body && body->Controller()) {
    // The tornado pose idles with the rider's own idle clip.
    overrideController = std::make_shared<engine::AnimatorOverrideController>(body->Controller());
    // Built from the saved controller because the body may already carry the tornado one, and the
    // rider's own idle clip is wanted.
    stateMotion = std::make_unique<AnimatorStateMotion>(_originHumanCtl);
    AnimationClipOverrides overrides;
    // The pairs are read into a separate list, changed there and written back by ApplyTo, so the
    // clips other than MotorIdle stay as they were.
    overrides.Fill(*overrideController);
    overrides.Set("MotorIdle", stateMotion->Like("Idle"));
    overrides.ApplyTo(*overrideController);
    body->SetController(overrideController);
  }
  // Requested again because the body may have received a new controller since the first request.
  if (body) body->SetTrigger("idle");
  if (engine::Animator* vehicle = carrierCtl.Get()) vehicle->SetTrigger("idle");

  TornadoManager* manager = TornadoManager::Instance();
  // The minimum distance is two seconds of flight: at speed 20 a point must be more than 40 units
  // away. This leaves time for the landing callback, which comes one second before the end.
  engine::Node* point = manager ? manager->QueryPoint(GetNode()->Position(), 2 * MoveSpeed) : nullptr;
  if (!point) {
    engine::Log::Info("龙卷风：没有足够远的落点，外卖员不被吹飞");
    // The controllers and the agent were changed above; destroying the component makes OnDestroy
    // restore them.
    engine::Destroy(this);
    return;
  }
  willFallDownPoint = point;
  StartCoroutine(Jump());
}

engine::Routine TornadoBuffer::Jump() {
  SetRunning(true);
  co_yield engine::WaitForSeconds{0.01f};
  engine::Node* self = GetNode();
  engine::Node* point = willFallDownPoint.Get();
  // Checked again because the point may have been destroyed during the short wait.
  if (!point) {
    engine::Destroy(this);
    co_return;
  }
  const engine::Vector3 to = point->Position();
  engine::Tweens::LookAt(self, to, kLookSeconds);
  // Sixty units at speed 20 take 3 seconds, so the callback below stops the running pose at 3 - 1
  // = 2 seconds.
  duration = engine::Vector3::Distance(self->Position(), to) / MoveSpeed;
  move = engine::Tweens::NewSequence();
  engine::TweenPtr jump = engine::Tweens::Jump(self, to, kJumpPower, 1, duration);
  jump->SetEase(engine::Ease::Linear);
  engine::Ref<TornadoBuffer> me(this);
  move->Append(jump).InsertCallback(duration - kLandingLead, [me] {
    if (TornadoBuffer* b = me.Get()) b->SetRunning(false);
  });
  // Completing the jump destroys the component, which starts the restoring in OnDestroy.
  move->OnComplete([me] {
    if (TornadoBuffer* b = me.Get()) engine::Destroy(b);
  });
  co_yield Over(move);
}

void TornadoBuffer::OnDestroy() {
  // Killed first, so an unfinished jump cannot go on moving the rider after it is handed back.
  if (move && move->IsActive()) move->Kill();
  if (engine::Animator* a = carrierCtl.Get(); a && _originCarrierCtl) a->SetController(_originCarrierCtl);
  if (engine::Animator* a = humanCtl.Get(); a && _originHumanCtl) a->SetController(_originHumanCtl);
  engine::NavMeshAgent* a = agent.Get();
  if (!a || gone_) return;
  a->SetEnabled(originAgentAble);
  // From where it came down, the rider goes on to where it was going.
  if (originAgentAble && hadPath_ && GetNode()) {
    // Warp comes before SetDestination so that the new route starts from the landing place instead
    // of where the rider was caught.
    a->Warp(GetNode()->Position());
    a->SetDestination(destination_);
  }
}
