#pragma once
// A static reference to a view (or any object held in a shared_ptr) that outlives its level: it reads as
// null once the object's owner is gone, and otherwise reads like the shared_ptr it was given.
#include <cstddef>
#include <memory>

template <class T>
class WeakView {
 public:
  WeakView() = default;
  WeakView(std::nullptr_t) {}
  WeakView(const std::shared_ptr<T>& p) : ptr_(p) {}
  WeakView& operator=(const std::shared_ptr<T>& p) {
    ptr_ = p;
    return *this;
  }
  WeakView& operator=(std::nullptr_t) {
    ptr_.reset();
    return *this;
  }

  std::shared_ptr<T> lock() const { return ptr_.lock(); }
  operator std::shared_ptr<T>() const { return ptr_.lock(); }
  explicit operator bool() const { return !ptr_.expired(); }
  // Null once the object is gone; its owner keeps it alive meanwhile.
  T* operator->() const { return ptr_.lock().get(); }
  T* get() const { return ptr_.lock().get(); }
  bool operator==(std::nullptr_t) const { return ptr_.expired(); }

 private:
  std::weak_ptr<T> ptr_;
};
