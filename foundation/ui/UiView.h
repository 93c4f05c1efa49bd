#pragma once
// The base of every view: holds one root component of a UI package. Generated views override Bind to
// bind their members; a constructor of a derived view binds in its own body, since a base constructor
// cannot reach the derived Bind.
#include <memory>

#include "foundation/ui/IBindable.h"

namespace fgui {
class GComponent;
}

class UiView : public IBindable {
 public:
  std::shared_ptr<fgui::GComponent> view;  // the root; null until bound

  UiView() = default;
  explicit UiView(std::shared_ptr<fgui::GComponent> component);
  ~UiView() override = default;

  // Stores the component as the root.
  void Bind(std::shared_ptr<fgui::GComponent> component) override;
  // Disposes the root when there is one.
  virtual void Dispose();
  std::shared_ptr<fgui::GComponent> asCom() const { return view; }
};

// The same members as UiView; kept beside it, no view derives from it.
class UiView2 : public IBindable {
 public:
  std::shared_ptr<fgui::GComponent> view;

  UiView2() = default;
  explicit UiView2(std::shared_ptr<fgui::GComponent> component);
  ~UiView2() override = default;

  virtual void Dispose();
  void Bind(std::shared_ptr<fgui::GComponent> component) override;
  std::shared_ptr<fgui::GComponent> asCom() const { return view; }
};
