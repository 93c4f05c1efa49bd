/*
 * Clears the food group of the first piece touched, or only shows a burst when the bomb reaches
 * the bottom. A contact has the game destroy the group and removes the bomb straight away, while
 * NoPackage keeps the node until its effect has had time to play. Both routes check hasCollision
 * and finish through Settle.
 */
#include "merge_game/ColorBomb.h"

#include "foundation/ResLoadManager.h"
#include "foundation/VibrateHelper.h"
#include "merge_game/MergeGameItem3D.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/components/Collider.h"
#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Task.h"
#include "platform/scene/SceneLoader.h"

namespace {

engine::Task DestroyLater(engine::Ref<engine::Node> node, float seconds) {
  co_await engine::Delay{seconds};
  if (node) engine::Destroy(node.Get());
}

// Sets the flags a piece's first landing sets, and also clears the next bomb.
void Settle(MergeGameMain3D* game) {
  if (!game) return;
  game->isHit = true;
  game->nextBomb = 0;
  game->isFall = false;
}

}  // namespace

void ColorBomb::OnCollisionEnter(const engine::Collision& collision) {
  engine::Node* other = collision.collider ? collision.collider->GetNode() : nullptr;
  auto* piece = other ? other->GetComponent<MergeGameItem3D>() : nullptr;
  if (hasCollision || !piece) return;
  // The shared pointer keeps the group alive while the game works with the raw one.
  groupType = piece->group;
  hasCollision = true;
  if (auto* r = GetNode()->GetComponentInChildren<engine::MeshRenderer>(true)) r->SetEnabled(false);
  MergeGameMain3D* game = MergeGameMain3D::Instance();
  engine::Log::Info("MergeGame: the colour bomb clears the group of " + other->Name());
  if (game) game->DestroyItemGroup(groupType.get());
  VibrateHelper::DelayDoOnce(10);
  Settle(game);
  engine::Destroy(GetNode());
}

void ColorBomb::NoPackage() {
  if (hasCollision) return;
  hasCollision = true;
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  auto tpl = ResLoadManager::Instance()->GetPrefab(MergeGameItem3D::kBombEffect);
  engine::Node* fx = tpl && loader ? loader->Instantiate(*tpl, GetNode()) : nullptr;
  if (fx) fx->SetLocalPosition({0, 0, -0.1f});
  int hidden = 0;
  for (auto* r : GetNode()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    // The effect is already a child of the bomb, so its meshes turn up in this search and must
    // stay visible.
    if (fx && r->GetNode()->IsChildOf(fx)) continue;
    // The counter lets the first two meshes through, at 0 and 1; a third ends the loop.
    if (hidden++ >= 2) break;
    r->SetEnabled(false);
  }
  if (fx)
    for (auto* ps : fx->GetComponentsInChildren<engine::ParticleSystem>(true)) {
      ps->GetNode()->SetLocalScale(engine::Vector3::One() * 0.13f);
      ps->Play();
    }
  Settle(MergeGameMain3D::Instance());
  engine::Log::Info("MergeGame: the colour bomb went off at the bottom");
  GetNode()->GetEngine()->StartTask(DestroyLater(GetNode(), kRemoval), this);
}
