#pragma once
// The seat pose table: a pose per seat kind, read from one tuning asset.
#include <map>
#include <memory>
#include <string>

#include "headquarters/CompanyRoomSeat.h"
#include "headquarters/RoomSeatAnimation.h"

class RoomSeatAnimationConfig {
public:
  static constexpr const char* Path = "Prefabs/Room Seat Animation Config.asset";
  static constexpr const char* TypeName = "RoomSeatAnimationConfig";

  std::map<E_RoomSeat, RoomSeatAnimation> animations;

  // A kind not in the table: no clip, zero offset and rotation.
  engine::ClipPtr Clip(E_RoomSeat kind) const;
  engine::Vector3 Offset(E_RoomSeat kind) const;
  engine::Vector3 Rotation(E_RoomSeat kind) const;

  // The tuning asset as this type; null when the text is not one. An entry with an unknown kind is
  // skipped.
  static std::shared_ptr<RoomSeatAnimationConfig> FromText(const std::string& text);
  // A seat kind by its name ("LyingSauna") or number; -1 for neither.
  static int KindOf(const std::string& text);
};
