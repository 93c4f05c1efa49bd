#pragma once
// Base of everything the engine can destroy, and the weak handle that reads as null afterwards.
// Handles are main-thread only: the liveness block is not atomic.
#include <cstdint>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and its handles; outlives the object while handles exist.
struct Life {
  Object* object;
  std::uint32_t refs;
};
inline void Retain(Life* l) {
  if (l) ++l->refs;
}
// g++ 12 reports a use after free here when two copies of one handle are released in one inlined
// scope: it cannot see that the count stays above zero until the last one.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
inline void Release(Life* l) {
  if (l && --l->refs == 0) delete l;
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
}  // namespace detail

class Object {
 public:
  Object() : life_(new detail::Life{this, 1}) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { Kill(); }

  // False once destroyed (immediately, or at the end of the frame of a deferred destroy).
  bool IsAlive() const { return life_ != nullptr; }
  // True between a deferred destroy and the end of that frame.
  bool IsDestroyPending() const { return destroyPending_; }

 protected:
  // Every handle reads as null from here on; memory may live a little longer.
  void Kill() {
    if (life_) {
      life_->object = nullptr;
      detail::Release(life_);
      life_ = nullptr;
    }
  }
  bool Dead() const { return life_ == nullptr; }

 private:
  template <typename T>
  friend class Ref;
  friend class Engine;
  detail::Life* life_;
  bool destroyPending_ = false;
};

// Weak handle to an Object (or subclass). Reads as null once the object is destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) : life_(obj && !IsDead(obj) ? LifeOf(obj) : nullptr) { detail::Retain(life_); }
  Ref(const Ref& o) : life_(o.life_) { detail::Retain(life_); }
  Ref(Ref&& o) noexcept : life_(o.life_) { o.life_ = nullptr; }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.Get()) {}
  ~Ref() { detail::Release(life_); }

  Ref& operator=(const Ref& o) {
    if (life_ != o.life_) {
      detail::Retain(o.life_);
      detail::Release(life_);
      life_ = o.life_;
    }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) {
      detail::Release(life_);
      life_ = o.life_;
      o.life_ = nullptr;
    }
    return *this;
  }
  Ref& operator=(T* obj) { return *this = Ref(obj); }
  Ref& operator=(std::nullptr_t) {
    detail::Release(life_);
    life_ = nullptr;
    return *this;
  }

  // The object, or null once destroyed. Use at once; do not keep the pointer.
  T* Get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }

  // Handle of another type to the same object, null if it is not one.
  template <typename U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  template <typename U>
  friend class Ref;
  static detail::Life* LifeOf(const Object* o) { return o->life_; }
  static bool IsDead(const Object* o) { return o->life_ == nullptr || o->life_->object == nullptr; }
  detail::Life* life_ = nullptr;
};

}  // namespace engine
