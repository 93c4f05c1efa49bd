/*
 * Chooses the goal class from the row's class value and hands the whole row to its constructor.
 */
#include "headquarters/TaskFactory.h"

#include "data/TableRows.h"
#include "headquarters/AmountTask.h"
#include "headquarters/RoomTask.h"
#include "headquarters/UpgradeTask.h"

std::shared_ptr<ITask> TaskFactory::Make(const TaskRow& row) {
  switch (static_cast<TaskClass>(row.Class())) {
    case TaskClass::RoomLevel: return std::make_shared<RoomTask>(row);
    case TaskClass::Amount: return std::make_shared<AmountTask>(row);
    case TaskClass::Multi: return std::make_shared<UpgradeTask>(row);
  }
  // Reached when the value matches no case; TaskSystem then simply has no current goal.
  return nullptr;
}
