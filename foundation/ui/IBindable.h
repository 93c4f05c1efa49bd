#pragma once
// What can be bound to a UI component, and what is bound to a ready-made view.
#include <memory>

namespace fgui {
class GComponent;
}

class IBindable {
 public:
  virtual ~IBindable() = default;
  virtual void Bind(std::shared_ptr<fgui::GComponent> component) = 0;
};

// A controller that drives a view made elsewhere (the main screen takes its tab widget this way).
template <class T>
class ViewBindable {
 public:
  virtual ~ViewBindable() = default;
  virtual void Bind(std::shared_ptr<T> frame) = 0;
  virtual std::shared_ptr<T> RealView() const = 0;
};
