/*
 * Sets off a bomb whose blast is its own sphere collider. First contact with a piece, or the
 * bottom trigger through NoPackage, leads to Explode, and hasCollision lets only the first of them
 * through. The pieces do the clearing themselves: MergeGameItem3D::OnTriggerEnter reacts to a
 * sphere that sits under a BombBase.
 */
#include "merge_game/AreaBomb.h"

#include "foundation/VibrateHelper.h"
#include "merge_game/MergeGameItem3D.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/components/Collider.h"
#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Task.h"

namespace {

engine::Task DestroyLater(engine::Ref<engine::Node> node, float seconds) {
  co_await engine::Delay{seconds};
  if (node) engine::Destroy(node.Get());
}

}  // namespace

void AreaBomb::Start() { FindParts(); }

void AreaBomb::FindParts() {
  // A found collider marks the lookup as done. Explode calls this too, so a bomb set off before
  // its Start still has its parts.
  if (_collider) return;
  _collider = GetNode()->GetComponentInChildren<engine::SphereCollider>(true);
  particle = GetNode()->GetComponentInChildren<engine::ParticleSystem>(true);
  mesh.clear();
  for (auto* r : GetNode()->GetComponentsInChildren<engine::MeshRenderer>(true)) mesh.emplace_back(r);
}

void AreaBomb::OnCollisionEnter(const engine::Collision& collision) {
  engine::Node* other = collision.collider ? collision.collider->GetNode() : nullptr;
  if (hasCollision || !other || !other->GetComponent<MergeGameItem3D>()) return;
  Explode(false);
}

void AreaBomb::NoPackage() {
  if (hasCollision) return;
  Explode(true);
}

void AreaBomb::Explode(bool pause) {
  FindParts();
  hasCollision = true;
  if (rigBody) rigBody->SetUseGravity(false);
  if (_collider) _collider->SetEnabled(true);
  for (auto& r : mesh)
    if (r) r->SetEnabled(false);
  if (MergeGameMain3D* game = MergeGameMain3D::Instance()) {
    game->isHit = pause;
    if (pause) game->nextBomb = 0;
    game->isFall = false;
  }
  if (particle) particle->Play();
  VibrateHelper::DelayDoOnce(10);
  engine::Log::Info(pause ? "MergeGame: the area bomb went off at the bottom" : "MergeGame: the area bomb went off");
  // The node stays for 0.5 s: the sphere must exist for physics to report the overlaps, and the
  // particles sit under this node.
  GetNode()->GetEngine()->StartTask(DestroyLater(GetNode(), kRemoval), this);
}
