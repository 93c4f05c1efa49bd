#pragma once
// A box or stack in the tray: grows in when made, falls once fired, merges with a piece of its group
// that it touches, is packed when made at the cap level, and ends the game at the end line.
#include <memory>
#include <string>

#include "merge_game/MergeGameItemGroup3D.h"
#include "platform/components/Material.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
class Node;
}

class MergeGameItem3D : public engine::Component, public engine::CollisionHandler {
public:
  static constexpr const char* kBombEffect = "Effect/Particle/Fx_Explosion_02";
  // The effect a stack made by a merge plays, with its particle children "Fx_Particle" and "Fx_Stars".
  static constexpr const char* kMergeEffect = "Effect/Particle/Fx_MergeUp";
  static constexpr float kEndLineRearm = 0.5f;
  static constexpr float kColorBombRemoval = 0.5f;

  std::shared_ptr<MergeGameItemGroup3D> group;
  engine::Ref<engine::Rigidbody> rigBody;
  bool isMerged = false;
  float Power = 0.2f;
  MergeTemplate _objBombEffect;
  bool isActive = false;
  bool onPlane = false;
  bool hasCollision = false;
  std::shared_ptr<engine::Material> material;
  float meshHigh = 0;

  void Init(const std::string& myName, std::shared_ptr<MergeGameItemGroup3D> group_, bool isMergedItem);
  void Fire();
  // Scores one point and removes the piece half a second later; from now on it neither merges nor scores.
  void DestroyByColorBomb();
  void SetAlpha(float a);

  // The y size of the bounds of the first mesh among the object's descendants (itself included); 0 without one.
  static float MeshHeight(const engine::Node* node);

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

protected:
  void Start() override;

private:
  engine::Routine GrowIn(engine::Vector3 full);
  void PlayMergeEffect();
  void Merge(MergeGameItem3D& other, const MergeTemplate& next);
};
