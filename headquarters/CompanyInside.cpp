/*
 * Keeps the rooms sorted by type and brings resting riders in as figures. DeliveryManComing first
 * reserves a seat through RandomEnergyRoom, then a task waits, calls Instantiate and links the new
 * figure to its rooms, seat and rider. If no figure appears, the same task frees the seat again.
 * DeliveryManLeave drops the figure from men before destroying its node, so the head count no
 * longer includes it.
 */
#include "headquarters/CompanyInside.h"

#include <algorithm>

#include "delivery/DeliveryRider.h"
#include "foundation/ResLoadManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/scene/SceneLoader.h"

void CompanyInside::Awake() { SceneSingleton<CompanyInside>::Awake(); }

void CompanyInside::Start() {
  Maxsize = 30;
  Door = GetNode()->Find(kDoorPath);
}

void CompanyInside::RegisterRoom(RoomBase* room) {
  // Stops at the first room of a larger type, so equal types keep their order of registration:
  // adding type 2 to 1, 2, 3 gives 1, 2, new 2, 3. Entries whose room is gone never match and are
  // passed over.
  auto at = std::find_if(rooms.begin(), rooms.end(), [&](const engine::Ref<RoomBase>& r) {
    return r.Get() && static_cast<int>(r->type) > static_cast<int>(room->type);
  });
  rooms.insert(at, engine::Ref<RoomBase>(room));
  EvtRegisterRoom.Raise(room);
}

RoomBase* CompanyInside::GetRoom(RoomBase::RoomType type) const {
  for (const auto& r : rooms)
    if (RoomBase* room = r.Get(); room && room->type == type) return room;
  return nullptr;
}

std::vector<RoomBase*> CompanyInside::Rooms() const {
  std::vector<RoomBase*> out;
  for (const auto& r : rooms)
    if (RoomBase* room = r.Get()) out.push_back(room);
  return out;
}

const std::vector<engine::Ref<EnergyRoom>>& CompanyInside::EnergyRooms() {
  if (!energyRoomsFound_) {
    // The flag, not an emptiness test, marks the search as done, so a search that found nothing is
    // not repeated either.
    energyRoomsFound_ = true;
    for (EnergyRoom* room : GetNode()->GetComponentsInChildren<EnergyRoom>(false)) _energRooms.emplace_back(room);
  }
  return _energRooms;
}

std::optional<std::pair<EnergyRoom*, CompanyRoomSeat*>> CompanyInside::RandomEnergyRoom() {
  const auto& list = EnergyRooms();
  // Round robin: with rooms A, B, C and roomIndex at B, the tries go C, A, B. An unset or unknown
  // roomIndex starts at the front, and the bound ends the loop when every room is full.
  for (std::size_t tries = 0; tries < list.size(); ++tries) {
    auto it = std::find(list.begin(), list.end(), roomIndex);
    const bool restart = !roomIndex || it == list.end() || it + 1 == list.end();
    roomIndex = restart ? list.front() : *(it + 1);
    EnergyRoom* room = roomIndex.Get();
    if (!room) continue;
    if (CompanyRoomSeat* seat = room->AvailableSeat()) {
      // Reserved now rather than on arrival, because the figure comes 3 s later and another rider
      // could be given the same seat meanwhile.
      seat->Available = false;
      return std::make_pair(room, seat);
    }
  }
  return std::nullopt;
}

namespace {

engine::Task ComeIn(CompanyInside* inside, engine::Ref<DeliveryRider> rider, ::Quality quality, std::string name,
                    engine::Ref<EnergyRoom> room, engine::Ref<CompanyRoomSeat> seat, std::function<void(int)> done) {
  co_await engine::Delay{3.0f};
  // Equality still admits: with Maxsize 30, a figure enters while 30 are inside and is turned away
  // at 31.
  if (static_cast<int>(inside->men.size()) <= inside->Maxsize) {
    if (engine::Node* figure = inside->Instantiate(quality, name)) {
      Character* man = figure->GetComponent<Character>();
      man->SetReceptionRoom(dynamic_cast<ReceptionRoom*>(inside->GetRoom(RoomBase::RoomType::Reception)));
      man->SetEnergyRoom(room.Get());
      man->SetSeat(seat.Get());
      man->Avatar = rider;
    } else if (CompanyRoomSeat* s = seat.Get()) {
      s->Available = true;
    }
  } else if (CompanyRoomSeat* s = seat.Get()) {
    s->Available = true;
  }
  if (done) done(static_cast<int>(inside->men.size()));
}

}  // namespace

void CompanyInside::DeliveryManComing(DeliveryRider* rider, std::function<void(int)> done) {
  auto pick = RandomEnergyRoom();
  if (!pick) {
    if (done) done(-1);
    return;
  }
  GetNode()->GetEngine()->StartTask(
      ComeIn(this, rider, rider ? rider->quality : ::Quality::Normal, rider ? rider->Name() : std::string(),
             pick->first, pick->second, std::move(done)),
      this);
}

engine::Node* CompanyInside::Instantiate(::Quality quality, const std::string& name) {
  auto tpl = ResLoadManager::Instance()->GetPrefab(kFigureTemplate);
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!tpl || !loader) {
    engine::Log::Error(std::string("CompanyInside: no staff figure template ") + kFigureTemplate);
    return nullptr;
  }
  const engine::Vector3 at = Door ? Door->Position() : GetNode()->Position();
  engine::Node* figure = loader->Instantiate(*tpl, at, engine::Quaternion());
  if (!figure) return nullptr;
  Character* man = figure->AddComponent<Character>();
  man->SetName(name);
  man->SetQuality(quality);
  // Added before returning, so the count ComeIn passes to done includes this figure.
  men.emplace_back(man);
  return figure;
}

void CompanyInside::DeliveryManLeave(Character* figure) {
  if (!figure) return;
  figure->SetExsistInCompany(false);
  auto it = std::find(men.begin(), men.end(), engine::Ref<Character>(figure));
  if (it != men.end()) men.erase(it);
  GetNode()->GetEngine()->Destroy(figure->GetNode());
}
