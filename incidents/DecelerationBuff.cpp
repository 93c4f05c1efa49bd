/*
 * Lowers a rider's navigation speed on entry and sets it again on exit, finding the agent above
 * the tagged collider.
 */
#include "incidents/DecelerationBuff.h"

#include "delivery/DeliveryRider.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/navigation/NavMeshAgent.h"

void DecelerationBuff::OnTriggerEnter(engine::Collider* other) {
  engine::Node* n = other ? other->GetNode() : nullptr;
  if (!n || !n->CompareTag(kRiderTag)) return;
  engine::Log::Info("碰到外卖员了！");
  engine::NavMeshAgent* agent = n->GetComponentInParent<engine::NavMeshAgent>();
  // An agent at 50 drops to 35, one at 49 keeps its pace, so the zone never speeds a rider up.
  if (agent && agent->Speed() >= kFastSpeed) agent->SetSpeed(kSlowSpeed);
}

void DecelerationBuff::OnTriggerExit(engine::Collider* other) {
  engine::Node* n = other ? other->GetNode() : nullptr;
  if (!n || !n->CompareTag(kRiderTag)) return;
  engine::NavMeshAgent* agent = n->GetComponentInParent<engine::NavMeshAgent>();
  DeliveryRider* rider = n->GetComponentInParent<DeliveryRider>();
  // The speed comes from the rider, so the zone stores nothing between entry and exit.
  if (agent && rider) agent->SetSpeed(rider->Speed());
}
