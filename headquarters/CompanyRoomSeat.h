#pragma once
// A seat of a headquarters rest room; its kind is set in the scene.
#include "platform/core/Component.h"

enum class E_RoomSeat { Stand = 0, StandPlay = 1, LyingLongSit = 2, Sit = 3, LyingSpa = 4, LyingBath = 5, LyingSauna = 6 };

class CompanyRoomSeat : public engine::Component {
public:
  E_RoomSeat Kind = E_RoomSeat::Stand;
  bool Available = false;
};
