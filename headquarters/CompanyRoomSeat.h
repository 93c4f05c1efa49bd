#pragma once
// A seat of a headquarters rest room; its kind is set in the scene and its room gives it the pose
// behaviour when the room starts.
#include <memory>

#include "headquarters/IPullPushPose.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

enum class E_RoomSeat { Stand = 0, StandPlay = 1, LyingLongSit = 2, Sit = 3, LyingSpa = 4, LyingBath = 5, LyingSauna = 6 };

class CompanyRoomSeat : public engine::Component {
public:
  E_RoomSeat Kind = E_RoomSeat::Stand;
  engine::ClipPtr pose;
  std::shared_ptr<IPullPushPose> pullPushPoseImplementation;
  // Free or reserved; false until the seat is first active, so a seat of a hidden furniture group
  // is never offered.
  bool Available = false;
  engine::Ref<engine::Node> ArriveTarget;  // where a figure stops before it sits down

  // Forwarded to the pose behaviour; without one there is no pose and nothing moves.
  virtual engine::ClipPtr Pose() const;
  virtual void Pull(engine::Node* transform);
  virtual void Push();

protected:
  void Start() override;
};
