/*
 * Each frame it passes the vehicle kind and a standing-still flag, taken from the parent's
 * navigation agent, to the animator on its own object.
 */
#include "delivery/ManAnim.h"

#include "platform/core/Node.h"

void ManAnim::Awake() {
  animator = GetComponent<engine::Animator>();
  engine::Node* parent = GetNode()->Parent();
  agent = parent ? parent->GetComponent<engine::NavMeshAgent>() : nullptr;
}

void ManAnim::Update() {
  engine::Animator* a = animator.Get();
  if (!a) return;
  a->SetInteger("Vehicle", static_cast<int>(vehicle));
  // Without an agent there is nothing that walks.
  engine::NavMeshAgent* walker = agent.Get();
  a->SetBool("IsIdle", !walker || walker->Velocity().Magnitude() < kIdleSpeed);
}

// The trigger is set at once, the Vehicle integer at the next Update.
void ManAnim::Set(::Vehicle kind) {
  vehicle = kind;
  if (engine::Animator* a = animator.Get()) a->SetTrigger("GotoIdle");
}
