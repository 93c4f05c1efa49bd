#pragma once
// A container of UI objects with its controllers and transitions.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GObject.h"

namespace fgui {

class Controller;
class Transition;

class GComponent : public GObject {
 public:
  GComponent() = default;
  ~GComponent() override;

  std::shared_ptr<GObject> AddChild(const std::shared_ptr<GObject>& child);
  // Index clamped to 0..numChildren; a child already here moves to the index.
  std::shared_ptr<GObject> AddChildAt(const std::shared_ptr<GObject>& child, int index);
  std::shared_ptr<GObject> RemoveChild(const std::shared_ptr<GObject>& child, bool dispose = false);
  std::shared_ptr<GObject> RemoveChildAt(int index, bool dispose = false);
  void RemoveChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);
  std::shared_ptr<GObject> GetChildAt(int index) const;
  // Direct children only, first match.
  std::shared_ptr<GObject> GetChild(const std::string& name) const;
  // A path of child names "a.b.c" through nested components.
  std::shared_ptr<GObject> GetChildByPath(const std::string& path) const;
  int GetChildIndex(const std::shared_ptr<GObject>& child) const;
  // Index clamped to the valid range; unknown children are ignored.
  void SetChildIndex(const std::shared_ptr<GObject>& child, int index);
  void SwapChildren(const std::shared_ptr<GObject>& a, const std::shared_ptr<GObject>& b);
  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<std::shared_ptr<GObject>>& children() const { return children_; }
  bool IsAncestorOf(const std::shared_ptr<GObject>& obj) const;

  void AddController(const std::shared_ptr<Controller>& c);
  std::shared_ptr<Controller> GetController(const std::string& name) const;  // null when none
  std::shared_ptr<Controller> GetControllerAt(int index) const;
  const std::vector<std::shared_ptr<Controller>>& Controllers() const { return controllers_; }
  void AddTransition(const std::shared_ptr<Transition>& t);
  std::shared_ptr<Transition> GetTransition(const std::string& name) const;  // null when none
  std::shared_ptr<Transition> GetTransitionAt(int index) const;
  const std::vector<std::shared_ptr<Transition>>& Transitions() const { return transitions_; }

  // Components answer hits on their own rectangle only when opaque; children always.
  bool opaque() const { return opaque_; }
  void SetOpaque(bool v) { opaque_ = v; }

  std::shared_ptr<GObject> HitTest(Vec2 parentPoint) override;
  // Own rectangle and every child's area (cached until something below moves).
  Rect ContentBounds() override;
  void Dispose() override;

 protected:
  bool HitsOwnArea() const override { return opaque_; }
  // Lists keep their item order in step with the children.
  virtual void OnChildrenChanged() {}
  bool opaque_ = false;

 private:
  friend class GObject;
  void Detach(const std::shared_ptr<GObject>& child);
  bool boundsValid_ = false;
  Rect bounds_;
  std::vector<std::shared_ptr<GObject>> children_;
  std::vector<std::shared_ptr<Controller>> controllers_;
  std::vector<std::shared_ptr<Transition>> transitions_;
};

}  // namespace fgui
