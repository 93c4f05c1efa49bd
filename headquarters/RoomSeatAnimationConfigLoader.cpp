/*
 * CoreInit loads the pose table through the resource manager into the singleton, and the static
 * lookups forward to it. A null table gives the same defaults as a kind the table lacks, so
 * callers cannot tell the two apart.
 */
#include "headquarters/RoomSeatAnimationConfigLoader.h"

#include "foundation/ResLoadManager.h"

void RoomSeatAnimationConfigLoader::CoreInit() {
  config = ResLoadManager::Instance()->GetAsset<RoomSeatAnimationConfig>(RoomSeatAnimationConfig::Path);
}

engine::ClipPtr RoomSeatAnimationConfigLoader::Clip(E_RoomSeat kind) {
  const auto& config = Instance()->config;
  return config ? config->Clip(kind) : nullptr;
}

engine::Vector3 RoomSeatAnimationConfigLoader::Offset(E_RoomSeat kind) {
  const auto& config = Instance()->config;
  return config ? config->Offset(kind) : engine::Vector3{};
}

engine::Vector3 RoomSeatAnimationConfigLoader::Rotation(E_RoomSeat kind) {
  const auto& config = Instance()->config;
  return config ? config->Rotation(kind) : engine::Vector3{};
}
