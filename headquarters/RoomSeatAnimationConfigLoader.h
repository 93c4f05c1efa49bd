#pragma once
// The seat pose table, read once on first use. Without the table every kind has no clip and zero
// offset and rotation.
#include <memory>

#include "foundation/CoreInitable.h"
#include "foundation/Singleton.h"
#include "headquarters/RoomSeatAnimationConfig.h"

class RoomSeatAnimationConfigLoader : public Singleton<RoomSeatAnimationConfigLoader>, public CoreInitable {
public:
  std::shared_ptr<RoomSeatAnimationConfig> config;

  void CoreInit() override;

  static engine::ClipPtr Clip(E_RoomSeat kind);
  static engine::Vector3 Offset(E_RoomSeat kind);
  static engine::Vector3 Rotation(E_RoomSeat kind);
};
