#pragma once
// The area bomb: where it first hits a piece its blast sphere clears every dropped piece inside, one
// point each.
#include <vector>

#include "merge_game/BombBase.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
class SphereCollider;
}

class AreaBomb : public BombBase {
public:
  engine::Ref<engine::SphereCollider> _collider;
  engine::Ref<engine::ParticleSystem> particle;
  std::vector<engine::Ref<engine::MeshRenderer>> mesh;

  void NoPackage() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

protected:
  void Start() override;

private:
  void FindParts();
  // Goes off; `pause` keeps the landing pause and drops a bomb bought meanwhile.
  void Explode(bool pause);
};
