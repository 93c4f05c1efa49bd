/*
 * Passes component calls on to the engine and keeps the flags that the engine reads when it
 * decides which hooks a component gets. Setters return early when nothing changes, then ask the
 * engine to recompute its lists or hook state. Without an engine the routine calls do nothing or
 * return an empty handle.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace engine {

Component::~Component() = default;

// Reached only for types without an override of their own: every instance of the type leaves the walk.
void Component::Update() {
  if (!type_ || !type_->update) return;
  type_->update = false;
  if (engine_) engine_->RelistType(type_);
}
void Component::LateUpdate() {
  if (!type_ || !type_->lateUpdate) return;
  type_->lateUpdate = false;
  if (engine_) engine_->RelistType(type_);
}

void Component::SetUpdateIdle(bool idle) {
  if (updateIdle_ == idle) return;
  updateIdle_ = idle;
  if (engine_ && type_) engine_->Relist(this);
}

// Numbers the queried types densely from 0, so a slot can index TypeFacts::casts directly.
std::size_t detail::NewCastSlot() {
  static std::size_t next = 0;
  return next++;
}

const std::string& Component::Name() const {
  static const std::string none;
  return node_ ? node_->Name() : none;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake the flag is merely stored; the engine reads it once Awake has run.
  if (engine_ && awoken_) engine_->RefreshHookState(this);
}

bool Component::IsActiveAndEnabled() const {
  return IsAlive() && enabled_ && node_ && node_->ActiveInHierarchy();
}

Coroutine Component::StartCoroutine(Routine routine) {
  return StartCoroutine(std::shared_ptr<IEnumerator>(std::make_shared<Routine>(std::move(routine))));
}

Coroutine Component::StartCoroutine(std::shared_ptr<IEnumerator> enumerator) {
  if (!engine_) return {};
  return engine_->StartCoroutine(this, std::move(enumerator));
}

void Component::StopCoroutine(const Coroutine& routine) {
  if (engine_ && routine && routine.Status()->entry) {
    // Searching this component's own list leaves a routine of another component running.
    for (auto* e : routines_)
      if (e == routine.Status()->entry) {
        engine_->StopCoroutine(routine);
        // Stopping erased the entry from routines_, so the loop's iterator must not be used again.
        return;
      }
  }
}

void Component::StopCoroutine(const std::shared_ptr<IEnumerator>& enumerator) {
  if (!engine_ || !enumerator) return;
  for (auto* e : routines_) {
    if (engine_->IsRoutineOf(e, enumerator)) {
      engine_->StopRoutine(e);
      return;
    }
  }
}

void Component::StopAllCoroutines() {
  if (engine_) engine_->StopRoutinesOf(this);
}

}  // namespace engine
