#pragma once
// A player's build or upgrade of a headquarters room, from its bubble or its card: the room's own
// operation and the one log line a scripted run follows; a refusal says why.
class RoomBase;

class RoomPlayerActions {
public:
  // Builds the room; true when it was unbuilt and now is built.
  static bool Build(RoomBase* room);
  // Upgrades the room; true when it paid and went up a level.
  static bool Upgrade(RoomBase* room);
};
