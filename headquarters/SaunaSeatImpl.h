#pragma once
// The sauna bench pose: the figure lies beside the seat in world space, turned as the seat, without
// becoming its child.
#include "headquarters/RoomSeatImpl.h"

class SaunaSeatImpl : public RoomSeatImpl {
public:
  explicit SaunaSeatImpl(CompanyRoomSeat* seat);

  void Pull(engine::Node* t) override;

protected:
  engine::Ref<engine::Node> arriveTarget;
};
