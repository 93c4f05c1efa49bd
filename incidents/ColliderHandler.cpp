/*
 * Turns contacts with tagged hazards into effects on the rider. A tornado hands the rider's object
 * to the tornado manager, while a broken road puts a buffer component on this collider's parent
 * until the exit takes it off. Other tags do nothing.
 */
#include "incidents/ColliderHandler.h"

#include "delivery/DeliveryRider.h"
#include "incidents/BrokenRoadBuffer.h"
#include "incidents/TornadoManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

void ColliderHandler::Awake() { SelfRider = GetNode()->GetComponentInParent<DeliveryRider>(true); }

bool ColliderHandler::Flies(::Vehicle kind) {
  return kind == ::Vehicle::flymachine || kind == ::Vehicle::flymachineFX || kind == ::Vehicle::flycar ||
         kind == ::Vehicle::flycarFX;
}

void ColliderHandler::OnTriggerEnter(engine::Collider* other) {
  engine::Node* hazard = other ? other->GetNode() : nullptr;
  DeliveryRider* rider = SelfRider.Get();
  if (!hazard || !rider) return;
  if (hazard->CompareTag(kTornadoTag)) {
    if (TornadoManager* m = TornadoManager::Instance()) m->AddTornadoBufferTo(rider->GetNode());
    return;
  }
  if (hazard->CompareTag(kRoadTag)) {
    // The road effect needs the rider component on the direct parent, since the exit handler looks
    // for the buffer there; SelfRider may sit higher up.
    engine::Node* parent = GetNode()->Parent();
    DeliveryRider* onParent = parent ? parent->GetComponent<DeliveryRider>() : nullptr;
    if (!onParent || Flies(onParent->CarrierType())) return;
    // A parent that already has the buffer gets no second one.
    if (!parent->GetComponent<BrokenRoadBuffer>()) parent->AddComponent<BrokenRoadBuffer>();
  }
}

void ColliderHandler::OnTriggerExit(engine::Collider* other) {
  engine::Node* hazard = other ? other->GetNode() : nullptr;
  if (!hazard || !hazard->CompareTag(kRoadTag)) return;
  engine::Log::Info("离开地震");
  engine::Node* parent = GetNode()->Parent();
  if (BrokenRoadBuffer* b = parent ? parent->GetComponent<BrokenRoadBuffer>() : nullptr) engine::Destroy(b);
}
