#include "features/SimpleSequence.h"

#include "platform/core/Log.h"

void SimpleSequence::Exec(std::vector<std::shared_ptr<SimpleAction>> actions) {
  _actions.assign(actions.begin(), actions.end());
  failing_.reset();
  PopOne();
}

void SimpleSequence::PopOne() {
  if (_actions.empty()) {
    current.reset();
    return;
  }
  current = std::move(_actions.front());
  _actions.pop_front();
  if (!current) return PopOne();
  current->Owner = this;
  current->OnStart();
}

void SimpleSequence::Step() {
  while (current) {
    const std::shared_ptr<SimpleAction> action = current;  // alive even if the action replaces the list
    const TaskStatus status = action->OnUpdate();
    if (status == TaskStatus::Success) {
      failing_.reset();
      if (current == action) PopOne();
      continue;
    }
    if (status == TaskStatus::Failure) {
      // Held on this action: the line is written when it starts failing, not every frame after.
      if (failing_ != action) engine::Log::Error("[任务执行失败] " + action->TypeName());
      failing_ = action;
    } else {
      // Running; and Inactive, which no action should answer, is asked again next frame rather than
      // at once, so it cannot hold the frame.
      failing_.reset();
    }
    return;
  }
}
