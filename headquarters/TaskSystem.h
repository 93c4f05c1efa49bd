#pragma once
// The main-line task runner: holds the current goal of the town's line, polls it every second, pays
// its reward and moves on to the next goal, and guides the player by clicking through the main
// screen. The level's runner sits on "SceneObject"; the task button keeps one of its own, and the
// runner initialised last is the company's.
#include <functional>
#include <memory>

#include "data/Money.h"
#include "headquarters/ITask.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class TaskSystem : public engine::Component {
 public:
  struct TaskEvent {
    int TaskId = 0;
  };
  struct TaskLineFinish {};

  // The level's runner, added on first use; null without a level.
  static TaskSystem* Instance();

  // Plays the top bar's gold transition after a reward. The main screen sets it with its top bar;
  // while it is unset nothing plays.
  static inline std::function<void()> goldTransition;

  float UpdateRate = 1.0f;
  float updateRate = 1.0f;
  std::shared_ptr<ITask> currentTask;
  // Raised every poll while the current goal is complete and not taken.
  engine::Event<TaskSystem*, const TaskEvent&> EventFinish;
  bool hasInit = false;
  // Boxes packed in the last merge game; a reward clears it.
  int FoodBoxClearCount = 0;

  // Once per runner: becomes the company's runner and builds the goal of the global task id when it
  // lies inside the current town's line.
  void Init();
  // Before the town's first goal (a global id below the line): moves on to the next goal.
  void AfterGuide();
  // A complete goal: pays its reward, moves on, answers the reward. Otherwise 0, nothing changes.
  Money TakeReward();
  // Without a goal: back to the last unlocked town. With a goal guided through the main screen:
  // clicks each of its paths in order; a path that leads to no UI object is skipped.
  void TaskGuide();

  static int currentTaskId();
  static void SetcurrentTaskId(int id);

 protected:
  void Update() override;

 private:
  void NextTask();
  void Poll();
};
