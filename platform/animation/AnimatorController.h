#pragma once
// Animation controllers: states playing clips, parameters, transitions with conditions, and events
// at clip times naming a method. Read from ".controller" files (schema in Assets/README.md, section
// "Animation controllers"). An override controller replaces clips of a base controller by name and
// keeps the base's states and transitions.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct AnimationEvent {
  float time = 0;            // seconds into the clip
  std::string functionName;  // the method the receivers are told
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;  // in time order
};
using ClipPtr = std::shared_ptr<const AnimationClip>;

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0;  // bools and triggers: nonzero is set
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
  int index = -1;  // the parameter's index, found once by Parse
};

struct AnimatorState {
  std::string name;
  ClipPtr clip;  // the controller's own clip; overrides replace it at play time
};

struct AnimatorTransition {
  int from = -1;  // state index; -1 is any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalized time of the source state
};

class AnimatorController;

class RuntimeAnimatorController {
 public:
  virtual ~RuntimeAnimatorController() = default;
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Every clip the controller plays (after its overrides), first of each name, in state order.
  virtual std::vector<ClipPtr> AnimationClips() const = 0;
  // The clip played in place of one of the innermost controller's clips.
  virtual ClipPtr Resolve(const ClipPtr& clip) const = 0;
  // The innermost plain controller (states, parameters, transitions).
  virtual const AnimatorController* Effective() const = 0;

  // Moves on whenever any controller's Resolve may answer differently than before, so that a
  // clip resolved earlier can be kept until then.
  static std::uint64_t ResolveGeneration() { return resolveGeneration_.load(std::memory_order_relaxed); }

 protected:
  static void ResolveChanged() { resolveGeneration_.fetch_add(1, std::memory_order_relaxed); }

 private:
  std::string name_;
  static inline std::atomic<std::uint64_t> resolveGeneration_{0};
};
using ControllerPtr = std::shared_ptr<const RuntimeAnimatorController>;

class AnimatorController final : public RuntimeAnimatorController {
 public:
  // Throws std::runtime_error with a reason on a malformed document.
  static std::shared_ptr<AnimatorController> Parse(const nlohmann::json& doc, std::string name);

  std::vector<ClipPtr> AnimationClips() const override;
  ClipPtr Resolve(const ClipPtr& clip) const override { return clip; }
  const AnimatorController* Effective() const override { return this; }

  const std::vector<AnimatorState>& States() const { return states_; }
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
  int DefaultState() const { return defaultState_; }
  int FindState(const std::string& name) const;
  int FindParameter(std::string_view name) const;
  // Indices of the transitions tried in a state, in the order they are tried: from any state first
  // (less those into that state without conditions), then the state's own, each in file order.
  const std::vector<int>& TransitionsFrom(int state) const { return transitionsFrom_[state]; }

 private:
  std::vector<AnimatorState> states_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<std::vector<int>> transitionsFrom_;  // per state
  int defaultState_ = 0;
};

class AnimatorOverrideController final : public RuntimeAnimatorController {
 public:
  explicit AnimatorOverrideController(ControllerPtr base);

  const ControllerPtr& BaseController() const { return base_; }
  // The replacement of the clip of that name (of the base's clips), or null.
  ClipPtr Get(const std::string& originalName) const;
  // Replaces the clip of that name; does nothing when the base has no clip of that name.
  void Set(const std::string& originalName, ClipPtr clip);
  // (original, replacement or null) for each of the base's clips.
  const std::vector<std::pair<ClipPtr, ClipPtr>>& Overrides() const { return overrides_; }

  std::vector<ClipPtr> AnimationClips() const override;
  ClipPtr Resolve(const ClipPtr& clip) const override;
  const AnimatorController* Effective() const override { return base_ ? base_->Effective() : nullptr; }

 private:
  ControllerPtr base_;
  std::vector<std::pair<ClipPtr, ClipPtr>> overrides_;
};

// Reads a controller asset (a plain or an override controller); null with the reason logged.
ControllerPtr LoadController(const std::string& assetPath);

}  // namespace engine
