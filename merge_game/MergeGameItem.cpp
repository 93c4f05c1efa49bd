/*
 * Drives a flat piece from its drop to its merge. Start gives it its falling speed, a contact
 * between two matching pieces makes the next stack half way between them, and the trigger
 * callbacks set a deadline that Update shows as a blink. The group looks pieces up by node name,
 * so a new piece must be named after its template.
 */
#include "merge_game/MergeGameItem.h"

#include <cmath>

#include "merge_game/MergeGameMain.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/scene/SceneLoader.h"

void MergeGameItem::Start() {
  image = GetNode()->GetComponent<engine::CanvasImage>();
  if (auto* body = GetNode()->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, -kFallSpeed});
  // No next item for this name means the top stack: it earns its reward and stays one more second.
  if (group && !group->NextItem(GetNode()->Name())) {
    engine::Destroy(GetNode(), 1.0f);
    if (MergeGameMain* game = MergeGameMain::Instance()) game->Reward();
  }
}

void MergeGameItem::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::Node* other = collision.collider ? collision.collider->GetNode() : nullptr;
  auto* piece = other ? other->GetComponent<MergeGameItem>() : nullptr;
  if (!piece || hasCollision || piece->hasCollision || !group) return;
  const std::string& self = GetNode()->Name();
  if (!group->MergeAble(self, other->Name())) return;
  MergeTemplate next = group->NextItem(self, other->Name());
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!next || !loader) return;
  // Raised only when the merge can go ahead, so an unfit pair stays free for others. The flags
  // also stop the partner's callback from merging the same pair again.
  hasCollision = true;
  piece->hasCollision = true;
  engine::Node* parent = GetNode()->Parent();
  if (engine::Node* made = loader->Instantiate(*next, parent)) {
    made->SetLocalPosition((GetNode()->LocalPosition() + other->LocalPosition()) * 0.5f);
    made->SetName(MergeGameItemGroup3D::NameOf(next));
    made->AddComponent<MergeGameItem>()->group = group;
    engine::Log::Info("MergeGame (flat): " + self + " + " + other->Name() + " -> " + made->Name());
  }
  engine::Destroy(other);
  engine::Destroy(GetNode());
}

void MergeGameItem::OnTriggerEnter2D(engine::Collider2D*) {
  // One deadline serves all triggers: each entry restarts it and any exit clears it.
  expireTime = engine::Time::RealtimeSinceStartup() + kExpireSeconds;
}

void MergeGameItem::OnTriggerExit2D(engine::Collider2D*) { expireTime = 0; }

void MergeGameItem::Update() {
  if (expireTime <= 0 || !image) return;
  const float left = expireTime - engine::Time::RealtimeSinceStartup();
  if (left < 0) {
    image->color.a = 1;
    // Failing is left empty; the controller is only asked for.
    MergeGameMain::Instance();
  } else if (left < kPi) {
    // Alpha swings between 0.5 and 1. Of the roughly 3.93 s, the first 0.79 s pass without a
    // blink; over the last π seconds sin(4 * left) makes two full swings, starting from 0.75.
    image->color.a = 0.75f + 0.25f * std::sin(4 * left);
  }
}
