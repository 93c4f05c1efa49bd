#pragma once
// Tweens on game time: a value driven from a start to an end over a duration, advanced by the
// frame loop's tween stage (TweenRunner). A tween whose target was destroyed stops without a
// completion callback and never touches the target again.
//
//   Tweens::Move(node, {0, 2, 0}, 0.5f)->SetEase(Ease::OutBack).OnComplete([] { ... });
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace engine {

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween {
 public:
  explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  // Game seconds before the tween begins (start values are read when it begins).
  Tween& SetDelay(float seconds) {
    delay_ = seconds < 0 ? 0 : seconds;
    return *this;
  }
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true) {
    relative_ = relative;
    return *this;
  }
  Tween& OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }
  // Plays that many times from the start, -1 for ever; the completion comes after the last play.
  Tween& SetLoops(int loops) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    return *this;
  }
  int Loops() const { return loops_; }

  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  // Stops the tween; with complete, it first jumps to its end and calls back.
  void Kill(bool complete = false);

  bool IsActive() const { return !killed_ && !completed_; }
  bool IsPlaying() const { return IsActive() && !paused_; }
  bool IsComplete() const { return completed_; }
  float Duration() const { return duration_; }
  float Delay() const { return delay_; }
  float Elapsed() const { return elapsed_; }
  // What the tween drives, or null for one with no target.
  virtual const Object* Target() const { return nullptr; }

  // Moves the tween on by dt seconds; true once it is over (complete or killed).
  bool Advance(float dt);
  // True when a sequence owns it (the runner leaves it to the sequence).
  bool Nested() const { return nested_; }

 protected:
  // False once the target is gone.
  virtual bool TargetAlive() const { return true; }
  // Reads the start values.
  virtual void Begin() {}
  // Sets the value at eased progress e; done is true on the last call (set the exact end).
  virtual void Apply(float e, float t, bool done) = 0;
  // Killed without completing, after it began, with its target alive.
  virtual void Killed() {}
  bool relative_ = false;
  float duration_;

 private:
  friend class Sequence;
  void Finish();
  Ease ease_ = Ease::OutQuad;
  float delay_ = 0;
  float elapsed_ = 0;
  float waited_ = 0;
  bool begun_ = false;
  bool paused_ = false;
  bool killed_ = false;
  bool completed_ = false;
  bool nested_ = false;
  int loops_ = 1;
  int played_ = 0;
  std::function<void()> onComplete_;
};

// Tweens and callbacks laid out on one timeline: appended one after another or inserted at a time.
class Sequence final : public Tween {
 public:
  Sequence() : Tween(0) { SetEase(Ease::Linear); }

  Sequence& Append(TweenPtr tween);
  Sequence& Insert(float at, TweenPtr tween);
  // Joins the tween to the start of the last appended one.
  Sequence& Join(TweenPtr tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

 protected:
  void Apply(float e, float t, bool done) override;

 private:
  struct Item {
    float at;
    TweenPtr tween;               // or a callback
    std::function<void()> callback;
    bool fired = false;
  };
  void Place(float at, TweenPtr tween);
  std::vector<Item> items_;
  float lastStart_ = 0;
  float position_ = 0;
};

// Factories: each tween starts playing in the current runner's next tween stage.
class Tweens {
 public:
  static TweenPtr Move(Node* node, Vector3 to, float duration);
  static TweenPtr LocalMove(Node* node, Vector3 to, float duration);
  // One axis (0 x, 1 y, 2 z) of the world position.
  static TweenPtr MoveAxis(Node* node, int axis, float to, float duration);
  static TweenPtr MoveX(Node* node, float to, float duration) { return MoveAxis(node, 0, to, duration); }
  static TweenPtr MoveY(Node* node, float to, float duration) { return MoveAxis(node, 1, to, duration); }
  static TweenPtr MoveZ(Node* node, float to, float duration) { return MoveAxis(node, 2, to, duration); }
  static TweenPtr Scale(Node* node, Vector3 to, float duration);
  static TweenPtr Scale(Node* node, float to, float duration) { return Scale(node, Vector3{to, to, to}, duration); }
  // Local rotation to Euler angles; relative turns by them (a full 360 turns once round).
  static TweenPtr Rotate(Node* node, Vector3 euler, float duration);
  // World position to a point in hops of the given height.
  static TweenPtr Jump(Node* node, Vector3 to, float power, int jumps, float duration);
  // Local position shaken round its start, fading out, back at the start at the end.
  static TweenPtr Shake(Node* node, float duration, float strength = 1, int vibrato = 10);
  // The same with a strength per axis and an optional fade; killed, it puts the node back at its start.
  static TweenPtr Shake(Node* node, float duration, Vector3 strength, int vibrato, bool fadeOut);
  // World rotation turned to face a point.
  static TweenPtr LookAt(Node* node, Vector3 point, float duration);
  // Any float; stops when owner (if given) is destroyed.
  static TweenPtr To(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                     float duration);
  static std::shared_ptr<Sequence> NewSequence();
  // Kills the running tweens of a target; returns how many.
  static int Kill(const Object* target, bool complete = false);
};

}  // namespace engine
