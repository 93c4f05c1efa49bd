/*
 * Turns a bomb into a falling body and passes contact with the tagged bottom box on to NoPackage,
 * which the bomb kinds override.
 */
#include "merge_game/BombBase.h"

#include "platform/components/Collider.h"
#include "platform/core/Node.h"

void BombBase::Fire() {
  if (auto* box = GetNode()->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
  engine::Rigidbody* body = GetNode()->GetComponent<engine::Rigidbody>();
  // An existing body is reused, so repeated calls do not add another.
  if (!body) body = GetNode()->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(true);
  body->SetConstraints(engine::FreezeRotation);
  rigBody = body;
}

void BombBase::OnTriggerEnter(engine::Collider* other) {
  engine::Node* node = other ? other->GetNode() : nullptr;
  if (node && node->CompareTag(kBottomTag) && node->GetComponent<engine::BoxCollider>()) NoPackage();
}
