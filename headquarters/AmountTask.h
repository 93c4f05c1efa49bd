#pragma once
// A goal on a count: riders, branches, restaurants, mini-games, towns, packed boxes.
#include <functional>

#include "headquarters/ITask.h"

class AmountTask : public ITask {
 public:
  explicit AmountTask(const TaskRow& row);
  std::pair<int, int> Progress() const override;

  int number = 0;  // the target
  // The count now; a type without a source counts 0.
  std::function<int()> progress;
};
