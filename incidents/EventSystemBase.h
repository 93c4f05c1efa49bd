#pragma once
// Base of the three incident schedulers on the level object. A scheduler raises at most one
// incident at a time: it pauses when its cycle creates one and resumes when that incident ends.
#include <string>

#include "incidents/E_TriggerType.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class EventTriggerBase;

class EventSystemBase : public engine::Component {
public:
  // True while paused, that is while an incident of this scheduler is live.
  bool isActive = false;
  // The loop started by the last resumption, if any.
  engine::Coroutine handler;
  // The tap scheduler's next kind (true: the food thief); the others never read it.
  bool flag = false;

  // false pauses (stops the resumption's loop); true resumes with a fresh loop of its own.
  void EventActived(bool flag);

  // Raises one incident of a kind; returns it, or null when none was made (too many live, nowhere
  // to place it, or a kind that is not this scheduler's, which also pauses it).
  virtual EventTriggerBase* Scheduler(E_TriggerType type) = 0;
  // The schedule loop of this scheduler, for ever: wait the cool-down, raise the kind that is due.
  virtual engine::Routine TriggerEvent() = 0;

protected:
  // One cycle after the wait: when running, raises `type` and pauses only if an incident was made.
  // Returns whether the scheduler was running (the alternation then advances).
  bool Cycle(E_TriggerType type);
  // Whether the host already holds three live incidents.
  static bool HostFull();
  // The cool-down of the named scheduler in game seconds.
  static float CoolDown(const std::string& key);
};
