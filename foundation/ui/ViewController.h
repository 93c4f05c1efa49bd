#pragma once
// Wraps a view that already exists (a part of the main screen) for the code that drives it.
#include <memory>

#include "foundation/ui/UiView.h"

template <class T>
class ViewController {
 public:
  std::shared_ptr<T> view;

  explicit ViewController(std::shared_ptr<T> v) : view(std::move(v)) {}
  virtual ~ViewController() = default;

  const std::shared_ptr<T>& View() const { return view; }
  // Disposes the view's root component.
  virtual void Dispose() {
    if (view) view->Dispose();
  }
};
