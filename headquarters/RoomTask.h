#pragma once
// A goal on the level of one headquarters room.
#include "headquarters/ITask.h"
#include "headquarters/RoomBase.h"

class RoomTask : public ITask {
 public:
  explicit RoomTask(const TaskRow& row);
  // The room's level now; 0 without a headquarters interior.
  std::pair<int, int> Progress() const override;

  RoomBase::RoomType roomType = RoomBase::RoomType::Management;
  int level = 0;  // the target level
};
