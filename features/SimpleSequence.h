#pragma once
// Steps a list of tutorial actions: every frame the current action is asked to go on; an action that
// answers Success gives way to the next in the same frame, Running (or Inactive) waits for the next
// frame, and Failure holds the sequence on that action, logged once while it keeps failing.
#include <deque>
#include <memory>
#include <vector>

#include "features/SimpleAction.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class NewUserGuideEx;

class SimpleSequence : public engine::Component {
public:
  engine::Event<> OnFiniEvent;  // for subscribers; nothing raises it
  std::deque<std::shared_ptr<SimpleAction>> _actions;
  std::shared_ptr<SimpleAction> current;
  engine::Ref<engine::Node> InManShared, ReturnSharedMan, shareGameObject;
  engine::Ref<NewUserGuideEx> ngInstance;

  // Takes the list and starts its first action.
  void Exec(std::vector<std::shared_ptr<SimpleAction>> actions);
  // Starts the next action, or ends the sequence when none is left.
  void PopOne();
  bool Ended() const { return current == nullptr; }
  // One frame's work; a sequence placed on an object does it in its Update.
  void Step();

protected:
  void Update() override { Step(); }

private:
  std::shared_ptr<SimpleAction> failing_;  // the action whose failure was logged last
};
