/*
 * Compares one room's current level with the target number from the task row.
 */
#include "headquarters/RoomTask.h"

#include "data/TableRows.h"
#include "headquarters/CompanyInside.h"

// The low byte of the task type selects the room: a type of 0x0103, for example, gives room type
// 3.
RoomTask::RoomTask(const TaskRow& row)
    : ITask(row), roomType(static_cast<RoomBase::RoomType>(static_cast<int>(row.TaskType) & 0xFF)), level(row.Number) {}

std::pair<int, int> RoomTask::Progress() const {
  CompanyInside* inside = CompanyInside::Instance();
  RoomBase* room = inside ? inside->GetRoom(roomType) : nullptr;
  return {room ? room->Level() : 0, level};
}
