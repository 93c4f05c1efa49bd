/*
 * Steps a state machine through time. Advance adds scaled time to the current state, tells the
 * clip events passed in that span and then looks for one transition to take. Parameters of all
 * types are kept as floats in values_, in the order of the controller's parameter list, and a
 * changed value clears settled_ so that the transitions are looked at again. Event receivers may
 * destroy the animator or swap its controller in the middle of a step, so Advance checks for both
 * after telling events.
 */
#include "platform/animation/Animator.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

void Animator::SetController(ControllerPtr controller) {
  controller_ = std::move(controller);
  graph_ = controller_ ? controller_->Effective() : nullptr;
  // State numbers of the new controller can equal old ones, so the cached clip must go or it would
  // be taken for the new state's.
  clip_ = nullptr;
  clipState_ = -1;
  settled_ = false;
  values_.clear();
  state_ = -1;
  stateTime_ = 0;
  const AnimatorController* g = Graph();
  if (!g) return;
  for (const AnimatorParameter& p : g->Parameters()) values_.push_back(p.defaultValue);
  state_ = g->DefaultState();
  // Events at time 0 of the default state wait for the first frame, when receivers are in place.
  stateTime_ = -1;
}

void Animator::SetControllerPath(const std::string& assetPath) { SetController(LoadController(assetPath)); }

// A parameter of another type counts as missing. On -1 the setters do nothing and the getters
// return false or 0; without a controller this happens with no warning.
int Animator::Param(std::string_view name, AnimatorParameterType type) const {
  const AnimatorController* g = Graph();
  if (!g) return -1;
  int i = g->FindParameter(name);
  if (i < 0 || g->Parameters()[i].type != type) {
    Log::Warning("Animator parameter '" + std::string(name) + "' does not exist in controller '" +
                 controller_->Name() + "'");
    return -1;
  }
  return i;
}

void Animator::SetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) Write(i, 1);
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) Write(i, 0);
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Param(name, AnimatorParameterType::Bool); i >= 0) Write(i, value ? 1.0f : 0.0f);
}
// Kept as a float, so whole numbers are exact up to 16777216 in size.
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Param(name, AnimatorParameterType::Int); i >= 0) Write(i, static_cast<float>(value));
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Param(name, AnimatorParameterType::Float); i >= 0) Write(i, value);
}
void Animator::Write(int index, float value) {
  // Stored even when equal: -0 and 0 hold the same conditions but read back differently.
  if (!(values_[index] == value)) settled_ = false;
  values_[index] = value;
}
bool Animator::GetBool(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[i] != 0;
}
int Animator::GetInteger(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Int);
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
float Animator::GetFloat(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Float);
  return i >= 0 ? values_[i] : 0.0f;
}

std::string Animator::CurrentStateName() const {
  const AnimatorController* g = Graph();
  return g && state_ >= 0 ? g->States()[state_].name : std::string();
}

ClipPtr Animator::CurrentClip() const { return Clip(); }

const ClipPtr& Animator::ResolveClip() const {
  const AnimatorController* g = Graph();
  const ClipPtr* own = g && state_ >= 0 ? &g->States()[state_].clip : nullptr;
  // Resolved through controller_, not graph_, so that overrides apply. A null result is cached
  // too, and a state without a clip is not looked up again each frame.
  clip_ = own && *own ? controller_->Resolve(*own) : nullptr;
  clipState_ = state_;
  clipGeneration_ = RuntimeAnimatorController::ResolveGeneration();
  return clip_;
}

float Animator::NormalizedTime() const {
  const ClipPtr& clip = Clip();
  float t = stateTime_ < 0 ? 0 : stateTime_;
  // Without a clip or a length the state counts as finished, so exit times up to 1 pass at once.
  // Otherwise 3 seconds in a 2 second clip give 1.5.
  if (!clip || clip->length <= 0) return 1;
  return t / clip->length;
}

void Animator::Play(const std::string& stateName) {
  const AnimatorController* g = Graph();
  int s = g ? g->FindState(stateName) : -1;
  if (s < 0) {
    Log::Warning("Animator state '" + stateName + "' does not exist");
    return;
  }
  Enter(s);
}

void Animator::Enter(int state) {
  state_ = state;
  settled_ = false;
  stateTime_ = 0;
  // The span excludes its lower end, so it starts at -1 to take in events at time 0; the next
  // Advance starts from 0 and does not repeat them. This comes last because a receiver may call
  // Play and enter another state from here.
  FireEvents(-1, 0);
}

bool Animator::Holds(const AnimatorCondition& c) const {
  float v = values_[c.index];
  switch (c.mode) {
    case ConditionMode::If:
      return v != 0;
    case ConditionMode::IfNot:
      return v == 0;
    case ConditionMode::Greater:
      return v > c.threshold;
    case ConditionMode::Less:
      return v < c.threshold;
    case ConditionMode::Equals:
      return v == c.threshold;
    case ConditionMode::NotEqual:
      return v != c.threshold;
  }
  return false;
}

void Animator::Advance(float dt) {
  const AnimatorController* g = Graph();
  if (!g || state_ < 0) return;
  // A receiver may destroy the animator or swap its controller.
  if (stateTime_ < 0) {
    stateTime_ = 0;
    // The order of the tests matters: false from FireEvents means the animator is gone, and
    // Graph() would then read a destroyed object.
    if (!FireEvents(-1, 0) || Graph() != g) return;
  }
  float from = stateTime_;
  // At speed 0 the span is empty and tells no events, but transitions can still be taken.
  stateTime_ += dt * speed_;
  if (!FireEvents(from, stateTime_) || Graph() != g) return;
  if (!settled_) Transit(*g);
}

void Animator::Transit(const AnimatorController& g) {
  // Looked up only when a candidate transition has an exit time: most states wait on parameters.
  float normalized = -1;
  bool timed = false;
  // The list is in order of priority, and the first transition whose exit time and conditions are
  // met wins.
  for (int index : g.TransitionsFrom(state_)) {
    const AnimatorTransition& t = g.Transitions()[index];
    timed = timed || t.hasExitTime;
    if (t.hasExitTime && normalized < 0) normalized = NormalizedTime();
    if (t.hasExitTime && normalized < t.exitTime) continue;
    bool all = true;
    for (const AnimatorCondition& c : t.conditions) all = all && Holds(c);
    if (!all) continue;
    // The triggers a transition uses are spent by it.
    for (const AnimatorCondition& c : t.conditions)
      if (g.Parameters()[c.index].type == AnimatorParameterType::Trigger) values_[c.index] = 0;
    // The triggers are cleared before this, so one set again by a receiver during Enter stays set.
    // Nothing may follow but the return, as those events can destroy the animator or the
    // controller behind g.
    Enter(t.to);
    return;
  }
  // A transition with an exit time can come due without a parameter changing, so a state that has
  // one is looked at every step.
  settled_ = !timed;
}

void Animator::Update() { Advance(Time::DeltaTime()); }

bool Animator::TellEvents(float from, float to) {
  ClipPtr clip = Clip();  // a receiver may swap the controller or its overrides
  Ref<Animator> self(this);
  const float len = clip->length;
  if (!clip->loop || len <= 0) {
    for (const AnimationEvent& e : clip->events) {
      if (e.time > from && e.time <= to) Tell(e.functionName);
      if (!self) return false;
    }
    return true;
  }
  // Each loop of the clip passed in this step; a huge step is capped rather than replayed in full.
  long first = static_cast<long>(std::floor(std::max(0.0f, from) / len));
  // With a length of 2 and an event at 0.5, a step from 1.8 to 2.6 covers loops 0 and 1; the event
  // falls at 0.5 and 2.5, and only the second is told.
  long last = static_cast<long>(std::floor(to / len));
  // Leaves at most 17 loops, the latest ones.
  if (last - first > 16) first = last - 16;
  for (long k = first; k <= last; ++k)
    for (const AnimationEvent& e : clip->events) {
      float at = static_cast<float>(k) * len + e.time;
      if (e.time < len && at > from && at <= to) Tell(e.functionName);
      if (!self) return false;
    }
  return true;
}

void Animator::Tell(const std::string& method) {
  Node* node = GetNode();
  if (!node) return;
  // Copy: a receiver may add or remove components.
  std::vector<Ref<Component>> targets;
  for (Component* c : node->Components())
    if (dynamic_cast<AnimationEventReceiver*>(c)) targets.emplace_back(c);
  if (targets.empty()) {
    Log::Warning("Animation event '" + method + "' on '" + node->Name() + "' has no receiver");
    return;
  }
  // A receiver destroyed by an earlier one in this round gives null here and is passed over.
  for (const Ref<Component>& c : targets)
    if (Component* live = c.Get()) dynamic_cast<AnimationEventReceiver*>(live)->OnAnimationEvent(method);
}

}  // namespace engine
