#pragma once
// Makes the goal of a Task row by the kind of its type.
#include <memory>

#include "headquarters/ITask.h"

class TaskFactory {
 public:
  // Null for a type of no listed kind.
  static std::shared_ptr<ITask> Make(const TaskRow& row);
};
