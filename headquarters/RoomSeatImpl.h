#pragma once
// The common seat pose: the figure sits as a child of the seat at the pose table's offset and
// rotation, and stands up where it sat down.
#include "headquarters/CompanyRoomSeat.h"
#include "headquarters/IPullPushPose.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class RoomSeatImpl : public IPullPushPose {
public:
  explicit RoomSeatImpl(CompanyRoomSeat* seat);

  engine::ClipPtr Pose() const override { return pose; }
  void Pull(engine::Node* t) override;
  void Push() override;

protected:
  engine::Ref<CompanyRoomSeat> seat;
  engine::Ref<engine::Node> transform;  // the seat's
  engine::ClipPtr pose;
  engine::Vector3 offset;
  engine::Vector3 eulerAngles;
  engine::Ref<engine::Node> pulledTransform;
  engine::Vector3 originPosition;
};
