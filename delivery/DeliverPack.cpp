/*
 * Moves a parcel by a coroutine that adds speed times frame time once per frame and counts both
 * durations down.
 */
#include "delivery/DeliverPack.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

void DeliverPack::Start() {
  GetNode()->SetLocalScale({5, 5, 5});
  StartCoroutine(Run());
}

engine::Routine DeliverPack::Run() {
  co_yield engine::WaitForSeconds{0.5f};
  while (true) {
    co_yield engine::WaitForEndOfFrame{};
    engine::Node* node = GetNode();
    const float dt = engine::Time::DeltaTime();
    RotationDuration -= dt;
    MoveDuration -= dt;
    if (RotationDuration > 0) {
      node->SetEulerAngles(node->EulerAngles() + RotationSpeedPerSecond * dt);
      node->SetLocalScale(node->LocalScale() + ScaleSpeedPerSecond * dt);
    }
    // Checked before the move, so the frame that uses up the time destroys the object without
    // another step.
    if (MoveDuration <= 0) {
      engine::Destroy(node);
      co_return;
    }
    node->SetLocalPosition(node->LocalPosition() + MoveSpeedPerSecond * dt);
  }
}
