#pragma once
// A named, timed animation of a component. It plays for its duration on the game clock the stage
// is stepped with, may repeat or loop, may start after a delay, and calls back when done.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Stage.h"

namespace fgui {

class GComponent;

class Transition : public std::enable_shared_from_this<Transition> {
 public:
  using PlayCompleteCallback = std::function<void()>;

  Transition(std::string name, float duration);
  ~Transition();

  const std::string& name() const { return name_; }
  std::shared_ptr<GComponent> owner() const { return owner_.lock(); }
  void SetOwner(const std::shared_ptr<GComponent>& o) {
    owner_ = o;
    hasOwner_ = o != nullptr;
  }
  float totalDuration() const { return duration_; }
  void SetDuration(float d) { duration_ = d; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s; }

  void Play() { Play(1, 0.f, nullptr); }
  void Play(PlayCompleteCallback onComplete) { Play(1, 0.f, std::move(onComplete)); }
  // times < 0 loops until stopped; a play that is still running is first stopped and completed.
  void Play(int times, float delay, PlayCompleteCallback onComplete);
  // Ends the play; processCallback runs the completion callback of the stopped play.
  void Stop(bool setToComplete = true, bool processCallback = false);
  bool playing() const { return playing_; }
  // Plays completed so far in the current run.
  int completedPlays() const { return completed_; }
  void Dispose();

 private:
  bool Tick(float dt);
  void Finish(bool callCallback);

  std::string name_;
  float duration_;
  float timeScale_ = 1.f;
  std::weak_ptr<GComponent> owner_;
  bool hasOwner_ = false;
  bool playing_ = false;
  int remaining_ = 0;  // < 0: loop
  int completed_ = 0;
  float delay_ = 0, elapsed_ = 0;
  PlayCompleteCallback onComplete_;
  Stage::TickerId ticker_ = 0;
};

}  // namespace fgui
