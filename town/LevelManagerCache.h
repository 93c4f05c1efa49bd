#pragma once
// Level-scoped managers on "SceneObject" are asked for every frame by many routines; looking them up
// walks the slot's components with a dynamic cast each time. The one found is held by weak handle
// and answered again while it is alive and still on the current slot (a level reload replaces both).
#include "foundation/SceneHelper.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

// The lookup itself, kept out of line so the held answer below stays small enough to inline.
template <typename T>
[[gnu::noinline]] T* FindLevelManager(engine::Ref<T>& cache) {
  T* found = SceneHelper::GetOrAddComponent<T>();
  cache = found;
  return found;
}

template <typename T>
T* CachedLevelManager(engine::Ref<T>& cache) {
  engine::Node* slot = SceneHelper::SceneSlotObject();
  if (!slot) return nullptr;
  if (T* held = cache.Get(); held && held->GetNode() == slot) return held;
  return FindLevelManager(cache);
}
