#pragma once
// A long-running engine operation (scene load, asset read, download) that routines and tasks wait on.
// Created and completed on the main thread; held by shared_ptr.
#include <functional>
#include <memory>

#include "platform/core/Event.h"

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  virtual ~AsyncOperation() = default;

  bool IsDone() const { return done_; }
  float Progress() const { return progress_; }
  int Priority() const { return priority_; }
  void SetPriority(int p) { priority_ = p; }
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

  // Raised once, when the operation completes (a late subscriber is not called).
  Event<AsyncOperation&> Completed;

  // For the operation's producer.
  void SetProgress(float p) { progress_ = p; }
  void Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    Completed.Raise(*this);
  }

 private:
  bool done_ = false;
  float progress_ = 0.0f;
  int priority_ = 0;
  bool allowActivation_ = true;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
