/*
 * Keeps an ordered list of children with their parent links, and finds children, controllers and
 * transitions by name or index. A change updates the list first, then the display nodes, and then
 * calls OnChildrenChanged, so a subclass sees the finished order. Later children lie on top, so
 * hit tests walk the list backwards, after a quick check against the cached content bounds. Adding
 * children, controllers or transitions needs the component to be owned by a shared_ptr already, so
 * it can't be done in a constructor.
 */
#include "platform/ui/GComponent.h"

#include <algorithm>

#include "platform/ui/Controller.h"
#include "platform/ui/StageEngine.h"
#include "platform/ui/Transition.h"

namespace fgui {

GComponent::~GComponent() = default;

std::shared_ptr<GObject> GComponent::AddChild(const std::shared_ptr<GObject>& child) {
  return AddChildAt(child, numChildren());
}

std::shared_ptr<GObject> GComponent::AddChildAt(const std::shared_ptr<GObject>& child, int index) {
  // A null or disposed child, or the component itself, is handed back without being added.
  if (!child || child.get() == this || child->IsDisposed()) return child;
  auto self = std::static_pointer_cast<GComponent>(shared_from_this());
  if (child->parent() == self) {
    SetChildIndex(child, index);
    return child;
  }
  // The child leaves its old parent first, so that it never sits in two child lists.
  child->RemoveFromParent();
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  child->parent_ = self;
  // Runs while parent_ is set; RemoveChildAt likewise calls it before Detach clears the link.
  child->InvalidateParentBounds();
  detail::AttachNode(*child, *this);
  OnChildrenChanged();
  return child;
}

void GComponent::Detach(const std::shared_ptr<GObject>& child) {
  child->parent_.reset();
}

std::shared_ptr<GObject> GComponent::RemoveChild(const std::shared_ptr<GObject>& child, bool dispose) {
  int i = GetChildIndex(child);
  if (i < 0) return child;
  return RemoveChildAt(i, dispose);
}

std::shared_ptr<GObject> GComponent::RemoveChildAt(int index, bool dispose) {
  if (index < 0 || index >= numChildren()) return nullptr;
  // This copy keeps the child alive after the list drops its own reference.
  auto child = children_[index];
  child->InvalidateParentBounds();
  children_.erase(children_.begin() + index);
  Detach(child);
  detail::DetachNode(*child);
  OnChildrenChanged();
  // Disposal comes last, when the child is out of the list and has no parent.
  if (dispose) child->Dispose();
  return child;
}

void GComponent::RemoveChildren(int beginIndex, int endIndex, bool dispose) {
  // A negative or too large end means the last child. With five children, begin 1 and end -1
  // become 1..4, and child 0 stays.
  if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
  // Each removal moves the later children down by one, so the index to remove stays beginIndex.
  for (int i = beginIndex; i <= endIndex; ++i) RemoveChildAt(beginIndex, dispose);
}

std::shared_ptr<GObject> GComponent::GetChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index];
}

std::shared_ptr<GObject> GComponent::GetChild(const std::string& name) const {
  for (auto& c : children_)
    if (c->Name() == name) return c;
  return nullptr;
}

std::shared_ptr<GObject> GComponent::GetChildByPath(const std::string& path) const {
  const GComponent* cur = this;
  std::shared_ptr<GObject> obj;
  std::size_t start = 0;
  // Takes one name per turn: "a.b" looks up "a" here, then "b" inside it. Every name but the last
  // must be a component, or the result is null.
  while (true) {
    std::size_t dot = path.find('.', start);
    obj = cur->GetChild(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (!obj || dot == std::string::npos) return obj;
    auto com = std::dynamic_pointer_cast<GComponent>(obj);
    if (!com) return nullptr;
    cur = com.get();
    start = dot + 1;
  }
}

int GComponent::GetChildIndex(const std::shared_ptr<GObject>& child) const {
  auto it = std::find(children_.begin(), children_.end(), child);
  return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void GComponent::SetChildIndex(const std::shared_ptr<GObject>& child, int index) {
  int old = GetChildIndex(child);
  if (old < 0) return;
  // The index is the place after the move, counted without the child's old slot: moving A to 2 in
  // A, B, C gives B, C, A.
  index = std::clamp(index, 0, numChildren() - 1);
  if (index == old) return;
  children_.erase(children_.begin() + old);
  children_.insert(children_.begin() + index, child);
  detail::OrderNodes(*this);
  OnChildrenChanged();
}

void GComponent::SwapChildren(const std::shared_ptr<GObject>& a, const std::shared_ptr<GObject>& b) {
  int i = GetChildIndex(a), j = GetChildIndex(b);
  if (i < 0 || j < 0) return;
  std::swap(children_[i], children_[j]);
  detail::OrderNodes(*this);
  OnChildrenChanged();
}

bool GComponent::IsAncestorOf(const std::shared_ptr<GObject>& obj) const {
  // Starts at the object's parent, so a component is not its own ancestor.
  for (auto p = obj ? obj->parent() : nullptr; p; p = p->parent())
    if (p.get() == this) return true;
  return false;
}

void GComponent::AddController(const std::shared_ptr<Controller>& c) {
  if (!c) return;
  c->SetParent(std::static_pointer_cast<GComponent>(shared_from_this()));
  controllers_.push_back(c);
}

std::shared_ptr<Controller> GComponent::GetController(const std::string& name) const {
  for (auto& c : controllers_)
    if (c->name() == name) return c;
  return nullptr;
}

std::shared_ptr<Controller> GComponent::GetControllerAt(int index) const {
  if (index < 0 || index >= static_cast<int>(controllers_.size())) return nullptr;
  return controllers_[index];
}

void GComponent::AddTransition(const std::shared_ptr<Transition>& t) {
  if (!t) return;
  t->SetOwner(std::static_pointer_cast<GComponent>(shared_from_this()));
  transitions_.push_back(t);
}

std::shared_ptr<Transition> GComponent::GetTransition(const std::string& name) const {
  for (auto& t : transitions_)
    if (t->name() == name) return t;
  return nullptr;
}

std::shared_ptr<Transition> GComponent::GetTransitionAt(int index) const {
  if (index < 0 || index >= static_cast<int>(transitions_.size())) return nullptr;
  return transitions_[index];
}

GObject::Rect GComponent::ContentBounds() {
  if (boundsValid_) return bounds_;
  // Starts from the own rectangle, so children can only widen the area. With a width of 100 and a
  // child from x -10 to 120, the bounds run from -10 to 120.
  Rect b{0, 0, width(), height()};
  for (auto& c : children_) {
    Rect r = c->BoundsInParent();
    b.x0 = std::min(b.x0, r.x0);
    b.y0 = std::min(b.y0, r.y0);
    b.x1 = std::max(b.x1, r.x1);
    b.y1 = std::max(b.y1, r.y1);
  }
  bounds_ = b;
  boundsValid_ = true;
  return b;
}

std::shared_ptr<GObject> GComponent::HitTest(Vec2 parentPoint) {
  if (IsDisposed() || !internalVisible() || !touchable()) return nullptr;
  Vec2 local;
  if (!ParentToLocal(parentPoint, local)) return nullptr;
  // The bounds include children that stick out of the component, so those can still be hit.
  if (!ContentBounds().Contains(local)) return nullptr;
  // Topmost first. Hit tests change nothing, so the list can be walked in place.
  for (std::size_t i = children_.size(); i-- > 0;)
    if (auto hit = children_[i]->HitTest(local)) return hit;
  // The right and bottom edges are outside: a width of 100 accepts x from 0 to just below 100.
  if (HitsOwnArea() && local.x >= 0 && local.y >= 0 && local.x < width() && local.y < height())
    return shared_from_this();
  return nullptr;
}

void GComponent::Dispose() {
  if (IsDisposed()) return;
  // Holds the component until the end, even if the disposals below release the other references to
  // it.
  auto self = shared_from_this();
  for (auto& t : transitions_) t->Dispose();
  for (auto& c : controllers_) c->Dispose();
  // The list is emptied before any child is disposed, so code run by a child's disposal finds no
  // half-disposed siblings here.
  auto kids = std::move(children_);
  children_.clear();
  for (auto& c : kids) {
    Detach(c);
    c->Dispose();
  }
  GObject::Dispose();
}

}  // namespace fgui
