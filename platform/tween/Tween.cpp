/*
 * Plays timed changes on nodes and plain floats, singly or laid out on a shared timeline. The
 * factories build a tween and hand it to the current runner, which calls Advance each frame.
 * Advance uses up the delay, has Begin capture the start once, then passes eased and raw progress
 * to Apply. A sequence is itself a tween whose Apply advances the tweens placed in it, so the
 * runner skips those. The target is checked before Begin, Apply and Killed, so overrides use their
 * node without testing it.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/tween/TweenRunner.h"

namespace engine {

// --- Tween

bool Tween::Advance(float dt) {
  if (!IsActive()) return true;
  if (paused_) return false;
  if (!TargetAlive()) {
    killed_ = true;
    return true;
  }
  // Time left over after the delay goes into the tween: with delay 0.5, 0.4 already waited and dt
  // 0.2, it starts with 0.1. waited_ then stops at delay_, which Sequence::Apply counts on when it
  // adds up used time.
  if (waited_ < delay_) {
    waited_ += dt;
    if (waited_ < delay_) return false;
    dt = waited_ - delay_;
    waited_ = delay_;
  }
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  elapsed_ = std::min(elapsed_ + dt, duration_);
  // A zero duration is done on its first step, so the division below never sees zero.
  bool done = elapsed_ >= duration_;
  float t = done ? 1.0f : elapsed_ / duration_;
  Apply(done ? 1.0f : Evaluate(ease_, t), t, done);
  // Apply can run outside code that kills this tween, so its state is tested again here.
  if (done && IsActive()) {
    // With loops_ 3, played_ reaches 1 and 2 for the restarts and the third play finishes. begun_
    // stays set, so neither the delay nor Begin is repeated.
    if (loops_ < 0 || ++played_ < loops_) {
      elapsed_ = 0;  // the next play starts from the start values; the overshoot is dropped
      return false;
    }
    Finish();
  }
  return !IsActive();
}

void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  // A dead target cannot be moved to its end, so even a completing kill becomes a plain one and
  // the completion callback is not run.
  if (!complete || !TargetAlive()) {
    killed_ = true;
    if (begun_ && TargetAlive()) Killed();
    return;
  }
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  elapsed_ = duration_;
  Apply(1, 1, true);
  if (IsActive()) Finish();
}

void Tween::Finish() {
  completed_ = true;
  // Moved out first: the callback may drop the last reference to this tween's owner.
  auto fn = std::move(onComplete_);
  onComplete_ = nullptr;
  if (fn) fn();
}

// --- Sequence

void Sequence::Place(float at, TweenPtr tween) {
  if (!tween) return;
  at = std::max(0.0f, at);
  tween->nested_ = true;
  // A tween placed at 1 with delay 0.5 and duration 2 stretches the sequence to 3.5. The delay is
  // read now, so set it before placing.
  duration_ = std::max(duration_, at + tween->Delay() + tween->Duration());
  Item item{at, std::move(tween), nullptr};
  // upper_bound goes past items with the same time, so equal times play in the order they were
  // added. Apply needs items_ sorted to stop at the first one not yet due.
  auto pos = std::upper_bound(items_.begin(), items_.end(), at, [](float a, const Item& i) { return a < i.at; });
  items_.insert(pos, std::move(item));
}

Sequence& Sequence::Append(TweenPtr tween) {
  // Taken before Place moves the end. After appending 1 and 2 second tweens, lastStart_ is 1 and
  // duration_ is 3, so Join starts at 1.
  lastStart_ = duration_;
  Place(duration_, std::move(tween));
  return *this;
}

Sequence& Sequence::Insert(float at, TweenPtr tween) {
  Place(at, std::move(tween));
  return *this;
}

Sequence& Sequence::Join(TweenPtr tween) {
  Place(lastStart_, std::move(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (seconds > 0) duration_ += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(duration_, std::move(fn)); }

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  at = std::max(0.0f, at);
  duration_ = std::max(duration_, at);
  Item item{at, nullptr, std::move(fn)};
  auto pos = std::upper_bound(items_.begin(), items_.end(), at, [](float a, const Item& i) { return a < i.at; });
  items_.insert(pos, std::move(item));
  return *this;
}

void Sequence::Apply(float /*e*/, float t, bool done) {
  float now = done ? duration_ : t * duration_;
  position_ = now;
  // Index loop: a callback may kill the sequence, never reshape it while it plays.
  for (std::size_t i = 0; i < items_.size() && IsActive(); ++i) {
    Item& item = items_[i];
    if (now < item.at) break;
    if (item.tween) {
      float local = now - item.at;
      // Time the tween has used, delay included. Placed at 1 with 0.2 used, at now 1.5 it is owed
      // 0.5 - 0.2 = 0.3.
      float ran = item.tween->waited_ + item.tween->elapsed_;
      // Exactly to the end once the sequence ends, whatever rounding left over.
      float step = done ? item.tween->Delay() + item.tween->Duration() - ran + 1.0f : local - ran;
      // A zero step still goes to a tween that has not begun, so one without delay that is due
      // exactly now starts at once.
      if (step > 0 || !item.tween->begun_) item.tween->Advance(std::max(0.0f, step));
    } else if (!item.fired) {
      item.fired = true;
      if (item.callback) item.callback();
    }
  }
}

// --- tweens on nodes

namespace {

// The runner keeps its own reference, so the caller may drop the returned pointer and the tween
// still plays.
template <typename T>
std::shared_ptr<T> Launch(std::shared_ptr<T> tween) {
  if (TweenRunner* r = TweenRunner::Current())
    r->Add(tween);
  else
    Log::Warning("Tween created with no tween runner; it will not play");
  return tween;
}

class NodeTween : public Tween {
 public:
  NodeTween(Node* node, float duration) : Tween(duration), node_(node) {}
  const Object* Target() const override { return node_.Get(); }

 protected:
  bool TargetAlive() const override { return static_cast<bool>(node_); }
  Ref<Node> node_;
};

// A vector property of the node: world or local position, local scale.
class VectorTween final : public NodeTween {
 public:
  using Get = Vector3 (Node::*)() const;
  using Set = void (Node::*)(Vector3);
  VectorTween(Node* node, Vector3 to, float duration, Get get, Set set)
      : NodeTween(node, duration), by_(to), get_(get), set_(set) {}

 protected:
  void Begin() override {
    from_ = (node_.Get()->*get_)();
    to_ = relative_ ? from_ + by_ : by_;
  }
  // Unclamped, since OutBack takes e up to about 1.1 near t = 0.58 before settling. The last call
  // sets to_ itself to avoid rounding.
  void Apply(float e, float, bool done) override {
    (node_.Get()->*set_)(done ? to_ : Vector3::LerpUnclamped(from_, to_, e));
  }

 private:
  Vector3 by_, from_, to_;
  Get get_;
  Set set_;
};

float& Axis(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

class AxisTween final : public NodeTween {
 public:
  AxisTween(Node* node, int axis, float to, float duration) : NodeTween(node, duration), axis_(axis), by_(to) {}

 protected:
  void Begin() override {
    Vector3 p = node_->Position();
    from_ = Axis(p, axis_);
    to_ = relative_ ? from_ + by_ : by_;
  }
  void Apply(float e, float, bool done) override {
    // Read afresh each frame, so tweens on the other two axes can run at the same time.
    Vector3 p = node_->Position();
    Axis(p, axis_) = done ? to_ : from_ + (to_ - from_) * e;
    node_->SetPosition(p);
  }

 private:
  int axis_;
  float by_, from_ = 0, to_ = 0;
};

class RotateTween final : public NodeTween {
 public:
  RotateTween(Node* node, Vector3 euler, float duration) : NodeTween(node, duration), euler_(euler) {}

 protected:
  void Begin() override { from_ = node_->LocalRotation(); }
  void Apply(float e, float, bool done) override {
    // Interpolating between two orientations would lose whole turns, as 360 degrees ends where it
    // began. Scaling the angles keeps them: half way through 360 the node has turned 180.
    if (relative_)
      node_->SetLocalRotation(from_ * Quaternion::Euler(done ? euler_ : euler_ * e));
    else
      node_->SetLocalRotation(done ? Quaternion::Euler(euler_) : Quaternion::SlerpUnclamped(from_, Quaternion::Euler(euler_), e));
  }

 private:
  Vector3 euler_;
  Quaternion from_;
};

class JumpTween final : public NodeTween {
 public:
  JumpTween(Node* node, Vector3 to, float power, int jumps, float duration)
      : NodeTween(node, duration), by_(to), power_(power), jumps_(std::max(1, jumps)) {}

 protected:
  void Begin() override {
    from_ = node_->Position();
    to_ = relative_ ? from_ + by_ : by_;
  }
  void Apply(float e, float t, bool done) override {
    if (done) {
      node_->SetPosition(to_);
      return;
    }
    // Raw progress counted in hops; f is the part of the current hop done. With 2 jumps and t
    // 0.25, f is 0.5 and 4 * 0.5 * 0.5 is 1, so the lift is the full power_; at f 0 it is none.
    float s = t * static_cast<float>(jumps_);
    float f = s - std::floor(s);
    Vector3 p = Vector3::LerpUnclamped(from_, to_, e);
    p.y += power_ * 4 * f * (1 - f);
    node_->SetPosition(p);
  }

 private:
  Vector3 by_, from_, to_;
  float power_;
  int jumps_;
};

class ShakeTween final : public NodeTween {
 public:
  ShakeTween(Node* node, float duration, Vector3 strength, int vibrato, bool fadeOut)
      : NodeTween(node, duration), strength_(strength), vibrato_(std::max(1, vibrato)), fadeOut_(fadeOut) {
    SetEase(Ease::Linear);
  }

 protected:
  void Begin() override { from_ = node_->LocalPosition(); }
  void Apply(float, float t, bool done) override {
    if (done) {
      node_->SetLocalPosition(from_);
      return;
    }
    // Deterministic wobble: runs repeat exactly under a fixed frame time.
    float a = t * static_cast<float>(vibrato_) * 6.2831853f;
    float fade = fadeOut_ ? 1 - t : 1;
    // The factors keep the axes out of step: with vibrato 10, x makes ten full swings, y thirteen
    // and z seven.
    Vector3 wobble{std::sin(a) * strength_.x, std::sin(a * 1.3f + 1.7f) * strength_.y,
                   std::sin(a * 0.7f + 0.4f) * strength_.z};
    node_->SetLocalPosition(from_ + wobble * fade);
  }
  // Kill calls this only after Begin, so from_ holds the real start; without it the node would
  // stay displaced.
  void Killed() override { node_->SetLocalPosition(from_); }

 private:
  Vector3 strength_;
  int vibrato_;
  bool fadeOut_;
  Vector3 from_;
};

class LookAtTween final : public NodeTween {
 public:
  LookAtTween(Node* node, Vector3 point, float duration) : NodeTween(node, duration), point_(point) {}

 protected:
  void Begin() override {
    from_ = node_->Rotation();
    Vector3 dir = point_ - node_->Position();
    // A point almost at the node gives no direction to face, so the rotation is kept.
    to_ = dir.Magnitude() > 1e-6f ? Quaternion::LookRotation(dir) : from_;
  }
  void Apply(float e, float, bool done) override {
    node_->SetRotation(done ? to_ : Quaternion::SlerpUnclamped(from_, to_, e));
  }

 private:
  Vector3 point_;
  Quaternion from_, to_;
};

class FloatTween final : public Tween {
 public:
  FloatTween(Object* owner, std::function<float()> get, std::function<void(float)> set, float to, float duration)
      : Tween(duration), owner_(owner), owned_(owner != nullptr), get_(std::move(get)), set_(std::move(set)), by_(to) {}
  const Object* Target() const override { return owner_.Get(); }

 protected:
  // An empty owner_ can mean destroyed or never given; owned_ tells them apart, so a tween without
  // an owner is not stopped.
  bool TargetAlive() const override { return !owned_ || owner_; }
  void Begin() override {
    from_ = get_ ? get_() : 0;
    to_ = relative_ ? from_ + by_ : by_;
  }
  void Apply(float e, float, bool done) override {
    if (set_) set_(done ? to_ : from_ + (to_ - from_) * e);
  }

 private:
  Ref<Object> owner_;
  bool owned_;
  std::function<float()> get_;
  std::function<void(float)> set_;
  float by_, from_ = 0, to_ = 0;
};

}  // namespace

TweenPtr Tweens::Move(Node* node, Vector3 to, float duration) {
  return Launch(std::make_shared<VectorTween>(node, to, duration, &Node::Position, &Node::SetPosition));
}
TweenPtr Tweens::LocalMove(Node* node, Vector3 to, float duration) {
  return Launch(std::make_shared<VectorTween>(node, to, duration, &Node::LocalPosition, &Node::SetLocalPosition));
}
TweenPtr Tweens::MoveAxis(Node* node, int axis, float to, float duration) {
  return Launch(std::make_shared<AxisTween>(node, std::clamp(axis, 0, 2), to, duration));
}
TweenPtr Tweens::Scale(Node* node, Vector3 to, float duration) {
  return Launch(std::make_shared<VectorTween>(node, to, duration, &Node::LocalScale, &Node::SetLocalScale));
}
TweenPtr Tweens::Rotate(Node* node, Vector3 euler, float duration) {
  return Launch(std::make_shared<RotateTween>(node, euler, duration));
}
TweenPtr Tweens::Jump(Node* node, Vector3 to, float power, int jumps, float duration) {
  return Launch(std::make_shared<JumpTween>(node, to, power, jumps, duration));
}
TweenPtr Tweens::Shake(Node* node, float duration, float strength, int vibrato) {
  return Launch(std::make_shared<ShakeTween>(node, duration, Vector3{strength, strength, strength}, vibrato, true));
}
TweenPtr Tweens::Shake(Node* node, float duration, Vector3 strength, int vibrato, bool fadeOut) {
  return Launch(std::make_shared<ShakeTween>(node, duration, strength, vibrato, fadeOut));
}
TweenPtr Tweens::LookAt(Node* node, Vector3 point, float duration) {
  return Launch(std::make_shared<LookAtTween>(node, point, duration));
}
TweenPtr Tweens::To(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration) {
  return Launch(std::make_shared<FloatTween>(owner, std::move(get), std::move(set), to, duration));
}
std::shared_ptr<Sequence> Tweens::NewSequence() { return Launch(std::make_shared<Sequence>()); }
// Tweens inside a sequence are passed over and a sequence has no target, so neither is stopped
// here. Without a runner the count is 0.
int Tweens::Kill(const Object* target, bool complete) {
  TweenRunner* r = TweenRunner::Current();
  return r ? r->Kill(target, complete) : 0;
}

}  // namespace engine
