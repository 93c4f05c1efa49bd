#pragma once
// One goal of a town's main line, made from its Task row. A goal keeps only its row; its progress is
// read live from the game.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/Money.h"
#include "data/TableEnums.h"

struct TaskRow;

enum class TaskState { Going = 0, Finish = 1, Got = 2 };
// The high byte of a task type: its kind.
enum class TaskClass : int { RoomLevel = 0x100, Amount = 0x200, Multi = 0x300 };
// The high byte of a guide: what it acts on.
enum class TaskGuideCarrie : int { UI = 0x1000, SceneObject = 0x2000 };

class ITask {
 public:
  // The click paths of each guide, below the main screen's object "FUI_Main", in click order.
  static const std::map<TaskGuide, std::vector<std::string>> dic;

  explicit ITask(const TaskRow& row);
  virtual ~ITask() = default;

  int TaskId = 0;
  Money reward;
  TaskState state = TaskState::Going;
  std::string TaskDescription;
  std::vector<std::string> GuidePaths;
  ::TaskGuide Guide = ::TaskGuide::None;

  int GuideCarrie() const { return static_cast<int>(Guide) & 0xFF00; }
  TaskState State() const { return state; }

  virtual Money Reward() const { return reward; }
  virtual bool IsAllComplete() const {
    auto [current, target] = Progress();
    return current >= target;
  }
  // (current, target)
  virtual std::pair<int, int> Progress() const = 0;
  // "(current/target)"
  virtual std::vector<std::string> ProgressDescription() const;
};
