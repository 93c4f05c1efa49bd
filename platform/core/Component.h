#pragma once
// Base of every component. Hooks run on the main thread in the frame loop's order:
// Awake inside the add call, OnEnable when it becomes active and enabled, Start once before
// its first Update, then Update / LateUpdate each frame, OnDisable on deactivation, OnDestroy last.
// The base hooks do nothing and need no call from an override; a type that does not override
// Update or LateUpdate is soon left out of the frame's walk for that hook.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class Node;
class Engine;
namespace detail {
struct RoutineEntry;
// What the engine learns about one dynamic component type, shared by every instance of it.
struct TypeFacts {
  // Which per-frame hooks the type overrides, learnt the first time the engine reaches the base
  // (empty) hook for one of its instances.
  bool update = true;
  bool lateUpdate = true;
  // Typed lookups run every frame: what dynamic_cast gave for each queried type (by CastSlot), as
  // the offset of that part of the object, or one of the marks below.
  std::vector<std::ptrdiff_t> casts;
};
inline constexpr std::ptrdiff_t kCastUnknown = PTRDIFF_MIN;
inline constexpr std::ptrdiff_t kCastNone = PTRDIFF_MIN + 1;
std::size_t NewCastSlot();
template <typename T>
std::size_t CastSlot() {
  static const std::size_t slot = NewCastSlot();
  return slot;
}
}

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  // The object this component is on (null only after it was destroyed).
  Node* GetNode() const { return node_; }
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool Started() const { return started_; }

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* AddComponent();

  // Runs the routine at once up to its first wait. Fails (logs, returns an empty handle) on an
  // inactive object. The routine belongs to this component's object.
  Coroutine StartCoroutine(Routine routine);
  Coroutine StartCoroutine(std::shared_ptr<IEnumerator> enumerator);
  void StopCoroutine(const Coroutine& routine);
  void StopCoroutine(const std::shared_ptr<IEnumerator>& enumerator);
  void StopAllCoroutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // While idle the component is left out of the frame's Update walk; back in, it takes its place in
  // creation order again. Only for stretches where its Update would do nothing at all.
  void SetUpdateIdle(bool idle);

 private:
  friend class Engine;
  friend class Node;
  Node* node_ = nullptr;
  Engine* engine_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool hookEnabled_ = false;  // OnEnable delivered without a matching OnDisable
  bool queuedForStart_ = false;
  bool destroying_ = false;
  bool inUpdates_ = false;  // listed in the engine's Update / LateUpdate walks
  bool inLates_ = false;
  bool updateIdle_ = false;
  std::size_t slot_ = 0;  // index in the engine's component list
  std::uint64_t order_ = 0;  // creation order, the order of the frame's walks
  detail::TypeFacts* type_ = nullptr;

  // dynamic_cast<T*>(c), asked of the runtime once per dynamic type.
  template <typename T>
  static T* CastTo(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
      return c;
    } else {
      detail::TypeFacts* facts = c->type_;
      if (!facts) return dynamic_cast<T*>(c);
      const std::size_t slot = detail::CastSlot<T>();
      if (slot >= facts->casts.size()) facts->casts.resize(slot + 1, detail::kCastUnknown);
      std::ptrdiff_t& offset = facts->casts[slot];
      if (offset == detail::kCastUnknown) {
        T* t = dynamic_cast<T*>(c);
        offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : detail::kCastNone;
        return t;
      }
      return offset == detail::kCastNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
  }
  std::vector<detail::RoutineEntry*> routines_;
};

}  // namespace engine
