#pragma once
// A goal on an upgrade level: a branch's building or restaurants, riders of a level, advertising.
#include <functional>

#include "headquarters/ITask.h"

class UpgradeTask : public ITask {
 public:
  explicit UpgradeTask(const TaskRow& row);
  std::pair<int, int> Progress() const override;

  int RestIndex = 0;  // the branch number (1-based, scene order) or the rider level
  int level = 0;      // the target
  // The level now; a branch number beyond the branches counts 0.
  std::function<int()> progress;
};
