#pragma once
// Base of the nine headquarters rooms.
#include "platform/core/Component.h"

class RoomBase : public engine::Component {
public:
  enum class RoomType { Management = 0, Reception = 1, Train = 2, Hr = 3, Research = 4, Sofa = 5, Arcade = 6, Sauna = 7, Spa = 8 };

  RoomType type = RoomType::Management;
};

// Rooms that know their own type set it when they are created.
template <RoomBase::RoomType Type>
class TypedRoom : public RoomBase {
protected:
  void Awake() override { type = Type; }
};

class ManagementRoom : public TypedRoom<RoomBase::RoomType::Management> {};
class ReceptionRoom : public TypedRoom<RoomBase::RoomType::Reception> {};
class TrainRoom : public TypedRoom<RoomBase::RoomType::Train> {};
class HRRoom : public TypedRoom<RoomBase::RoomType::Hr> {};
class ResearchRoom : public TypedRoom<RoomBase::RoomType::Research> {};
// The four rest rooms share this class; the level load sets their type right after adding it.
class EnergyRoom : public RoomBase {};
