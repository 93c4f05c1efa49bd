#pragma once
// Plays an animation controller on game time: parameters drive transitions between states, clips
// report their names and lengths (after overrides), and clip events are told by method name to the
// components of the animator's object that receive animation events.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"

namespace engine {

// Implemented by components that want the animation events of an animator on their object.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& method) = 0;
};

enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

class Animator : public Component {
 public:
  const ControllerPtr& Controller() const { return controller_; }
  // Restarts in the default state with every parameter at its default.
  void SetController(ControllerPtr controller);
  // Loads a controller asset (scene files name it by path); on failure the animator has none.
  void SetControllerPath(const std::string& assetPath);

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;

  // The current state's name, empty without a controller.
  std::string CurrentStateName() const;
  bool IsInState(const std::string& name) const { return controller_ && CurrentStateName() == name; }
  // The clip the current state plays (its override when there is one), or null.
  ClipPtr CurrentClip() const;
  // Seconds in the current state, and that over the clip length (grows past 1 as loops run).
  float StateTime() const { return stateTime_; }
  float NormalizedTime() const;
  // Jumps to a state at its start.
  void Play(const std::string& stateName);

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
  // Nothing is drawn headless, so culling never stops an animator; kept for the callers that set it.
  AnimatorCullingMode CullingMode() const { return culling_; }
  void SetCullingMode(AnimatorCullingMode mode) { culling_ = mode; }

  // Moves on by dt game seconds: time, events, then at most one transition. Update calls it.
  void Advance(float dt);

 protected:
  void Update() override;

 private:
  const AnimatorController* Graph() const { return graph_; }
  // The current state's clip after overrides, resolved again only when the state or an override changed.
  const ClipPtr& Clip() const {
    if (clipState_ == state_ && clipGeneration_ == RuntimeAnimatorController::ResolveGeneration())
      return clip_;
    return ResolveClip();
  }
  const ClipPtr& ResolveClip() const;
  // Sets a parameter; a changed value has the transitions looked at again.
  void Write(int index, float value);
  int Param(std::string_view name, AnimatorParameterType type) const;
  bool Holds(const AnimatorCondition& c) const;
  void Enter(int state);
  // Looks at the transitions from the current state; takes at most one.
  void Transit(const AnimatorController& g);
  // Tells the clip's events in (from, to]; false when a receiver destroyed the animator. Most clips
  // have no events, so that test stays here.
  bool FireEvents(float from, float to) {
    if (to <= from) return true;
    const ClipPtr& clip = Clip();
    return !clip || clip->events.empty() || TellEvents(from, to);
  }
  bool TellEvents(float from, float to);
  void Tell(const std::string& method);

  ControllerPtr controller_;
  const AnimatorController* graph_ = nullptr;  // controller_'s innermost controller, fixed for it
  std::vector<float> values_;  // per parameter
  mutable ClipPtr clip_;
  mutable int clipState_ = -1;  // the state clip_ was resolved for; -1 none
  mutable std::uint64_t clipGeneration_ = 0;
  int state_ = -1;
  // The last look at the transitions took none, none of them waits on the clip's time, and neither a
  // parameter nor the state changed since: the next look would take none either.
  bool settled_ = false;
  float stateTime_ = 0;
  float speed_ = 1;
  AnimatorCullingMode culling_ = AnimatorCullingMode::AlwaysAnimate;
};

}  // namespace engine
