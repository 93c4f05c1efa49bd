#pragma once
// The headquarters interior on "公司内部": the registry of its rooms, the rest-room choice for
// resting riders and the staff figures inside.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/TableEnums.h"
#include "foundation/SceneSingleton.h"
#include "headquarters/Character.h"
#include "headquarters/RoomBase.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class DeliveryRider;

class CompanyInside : public SceneSingleton<CompanyInside> {
public:
  std::vector<engine::Ref<RoomBase>> rooms;  // ascending by type
  std::vector<engine::Ref<EnergyRoom>> _energRooms;
  std::vector<engine::Ref<Character>> men;
  int Maxsize = 0;
  engine::Ref<EnergyRoom> roomIndex;
  engine::Event<RoomBase*> EvtRegisterRoom;
  engine::Ref<engine::Node> Door;

  static constexpr const char* kDoorPath = "公司外部/入口/CubeBorn";
  static constexpr const char* kFigureTemplate = "Prefabs/Role/DeliveryManInCompany";

  // After every room of its own or a smaller type.
  void RegisterRoom(RoomBase* room);
  RoomBase* GetRoom(RoomBase::RoomType type) const;
  std::vector<RoomBase*> Rooms() const;
  // Every active rest room below the interior, found once.
  const std::vector<engine::Ref<EnergyRoom>>& EnergyRooms();
  // The next rest room in turn with a free seat; the seat is reserved.
  std::optional<std::pair<EnergyRoom*, CompanyRoomSeat*>> RandomEnergyRoom();
  // A rider comes home to rest: after 3 s a figure walks in for it, unless more than Maxsize are
  // inside. done receives -1 without a free seat, else the figure count.
  void DeliveryManComing(DeliveryRider* rider, std::function<void(int)> done = nullptr);
  engine::Node* Instantiate(::Quality quality, const std::string& name);
  void DeliveryManLeave(Character* figure);

protected:
  void Awake() override;
  void Start() override;

private:
  bool energyRoomsFound_ = false;
};
