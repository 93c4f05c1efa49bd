/*
 * Places UI objects, converts points between their spaces, tests hits, passes size changes on and
 * tears objects down, and lets the display-side tree be walked by name. Scale, pivot and size
 * changes mark the ancestors' cached bounds stale through InvalidateParentBounds. LocalToParent
 * and its inverse ParentToLocal carry the points for bounds, hit tests and the global conversions.
 * SetSize also hands its change to the objects in dependents_, which resize in TargetResized.
 * Links to parents, owners and dependents are weak, so they are locked before use.
 */
#include "platform/ui/GObject.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GGroup.h"
#include "platform/ui/GImage.h"
#include "platform/ui/GLabel.h"
#include "platform/ui/GList.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GMovieClip.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRichTextField.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GSlider.h"
#include "platform/ui/GestureBase.h"
#include "platform/ui/Stage.h"
#include "platform/ui/StageEngine.h"
#include "platform/ui/UIPackage.h"

namespace fgui {

// ---- DisplayObject ----

std::shared_ptr<DisplayObject> DisplayObject::parent() const {
  // A panel root answers with its host, so the chain goes on past the top UI object; other display
  // objects go through their owner's parent.
  if (auto h = host_.lock()) return h;
  auto o = owner_.lock();
  if (!o) return nullptr;
  auto p = o->parent();
  return p ? p->displayObject() : nullptr;
}

std::string DisplayObject::name() const {
  auto o = owner_.lock();
  if (!o) return hostName_;
  if (o->packageItem()) return o->packageItem()->name();
  return o->Name();
}

std::vector<std::shared_ptr<DisplayObject>> DisplayObject::children() const {
  std::vector<std::shared_ptr<DisplayObject>> out;
  if (auto o = owner_.lock()) {
    if (auto c = std::dynamic_pointer_cast<GComponent>(o))
      for (auto& ch : c->children()) out.push_back(ch->displayObject());
    return out;
  }
  for (auto& r : roots_)
    if (auto d = r.lock()) out.push_back(d);
  return out;
}

std::shared_ptr<DisplayObject> DisplayObject::FindChild(const std::string& path) const {
  // The empty deleter makes a non-owning pointer to this, so cur can start here and later keep a
  // found child alive.
  std::shared_ptr<const DisplayObject> cur(this, [](const DisplayObject*) {});
  std::shared_ptr<DisplayObject> found;
  std::size_t start = 0;
  // Start may equal the path's size, so a trailing slash still looks up one more, empty name: "a/"
  // searches for a child named "" below a.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    found.reset();
    for (auto& ch : cur->children())
      if (ch->name() == part) {
        found = ch;
        break;
      }
    if (!found) return nullptr;
    if (slash == std::string::npos) break;
    cur = found;
    start = slash + 1;
  }
  return found;
}

std::shared_ptr<DisplayObject> DisplayObject::CreateHost(const std::string& name) {
  auto d = std::make_shared<DisplayObject>();
  d->hostName_ = name;
  return d;
}

void DisplayObject::AttachRoot(const std::shared_ptr<DisplayObject>& root) {
  if (!root) return;
  root->host_ = shared_from_this();
  roots_.push_back(root);
}

void DisplayObject::DetachRoot(const std::shared_ptr<DisplayObject>& root) {
  if (!root) return;
  // The root may have been attached to another host since, so its link is cleared only while it
  // still points here.
  if (root->host_.lock().get() == this) root->host_.reset();
  std::erase_if(roots_, [&](const std::weak_ptr<DisplayObject>& w) {
    auto d = w.lock();
    return !d || d == root;
  });
}

// ---- GObject ----

GObject::GObject() : displayObject_(std::make_shared<DisplayObject>()) {}

GObject::~GObject() = default;

std::shared_ptr<DisplayObject> GObject::displayObject() {
  // The owner is filled in here because weak_from_this is still empty in the constructor, before a
  // shared_ptr owns the object.
  if (displayObject_->owner_.expired()) displayObject_->owner_ = weak_from_this();
  return displayObject_;
}

void GObject::SetSize(float w, float h) {
  if (w == width_ && h == height_) return;
  // The differences must be taken before the fields are overwritten; dependents receive them as
  // their own change in size.
  float dw = w - width_, dh = h - height_;
  width_ = w;
  height_ = h;
  if (auto* com = dynamic_cast<GComponent*>(this)) com->boundsValid_ = false;
  InvalidateParentBounds();
  OnSizeChanged();
  // Dependents are told from a copy, since their resizing can run code that changes dependents_
  // and would break the loop's iterators.
  auto deps = dependents_;
  for (auto& d : deps)
    if (auto o = d.lock()) o->TargetResized(*this, dw, dh);
  std::erase_if(dependents_, [](const std::weak_ptr<GObject>& w) { return w.expired(); });
}

float GObject::scaleX() const {
  if (auto* n = displayObject_->node()) return n->LocalScale().x;
  return scaleX_;
}

float GObject::scaleY() const {
  if (auto* n = displayObject_->node()) return n->LocalScale().y;
  return scaleY_;
}

void GObject::SetScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  // Only x and y are written; the node keeps its own z scale.
  if (auto* n = displayObject_->node()) n->SetLocalScale({sx, sy, n->LocalScale().z});
  InvalidateParentBounds();
}

bool GObject::SyncScaleFromNode() {
  auto* n = displayObject_->node();
  if (!n) return false;
  auto s = n->LocalScale();
  // The fields hold the last scale recorded here, so a difference means the node was scaled by
  // other code and the ancestors' bounds no longer fit.
  if (s.x == scaleX_ && s.y == scaleY_) return false;
  scaleX_ = s.x;
  scaleY_ = s.y;
  InvalidateParentBounds();
  return true;
}

void GObject::InvalidateParentBounds() {
  // The walk stops at the first stale ancestor, relying on the rule that everything above a stale
  // component is stale too. SetSize keeps that rule by marking the component itself and then its
  // ancestors.
  for (auto p = parent_.lock(); p && p->boundsValid_; p = p->parent()) p->boundsValid_ = false;
}

GObject::Rect GObject::BoundsInParent() {
  Rect b = ContentBounds();
  // With no rotation, pivot or scale the mapping is a plain shift, so the corners need not be
  // transformed.
  if (rotation_ == 0 && !pivotAsAnchor_ && pivotX_ == 0 && pivotY_ == 0 && scaleX() == 1 && scaleY() == 1)
    return {b.x0 + x_, b.y0 + y_, b.x1 + x_, b.y1 + y_};
  // The result is the upright rectangle around the four mapped corners: 100 x 50 at position 0,0,
  // turned 90 degrees about pivot 0,0, covers x from -50 to 0 and y from 0 to 100.
  Vec2 corners[4] = {LocalToParent({b.x0, b.y0}), LocalToParent({b.x1, b.y0}), LocalToParent({b.x0, b.y1}),
                     LocalToParent({b.x1, b.y1})};
  Rect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (auto& c : corners) {
    r.x0 = std::min(r.x0, c.x);
    r.y0 = std::min(r.y0, c.y);
    r.x1 = std::max(r.x1, c.x);
    r.y1 = std::max(r.y1, c.y);
  }
  return r;
}

void GObject::SetPivot(float x, float y, bool asAnchor) {
  pivotX_ = x;
  pivotY_ = y;
  pivotAsAnchor_ = asAnchor;
  InvalidateParentBounds();
}

bool GObject::internalVisible() const {
  if (!visible_) return false;
  if (hasGear_) {
    if (auto c = gearController_.lock()) {
      const int page = c->selectedIndex();
      // The range test comes first because shifting a 64-bit value by a negative count or by 64
      // and more is undefined. A mask of 5 has bits 0 and 2 set, so it shows pages 0 and 2 and
      // hides page 1.
      if (page < 0 || page >= 64 || !((gearPages_ >> page) & 1u)) return false;
    }
  }
  if (!hasGroup_) return true;
  auto g = group_.lock();
  // A group that is gone does not hide its members; a live one is asked in turn, so nested groups
  // count as well.
  return !g || g->internalVisible();
}

void GObject::SetDisplayGear(const std::shared_ptr<Controller>& controller, std::uint64_t pageMask) {
  gearController_ = controller;
  gearPages_ = pageMask;
  hasGear_ = controller != nullptr;
}

void GObject::RemoveFromParent() {
  // On an object no shared_ptr owns, shared_from_this would throw; it is reached only when there
  // is a parent.
  if (auto p = parent()) p->RemoveChild(shared_from_this());
}

bool GObject::onStage() const {
  const GObject* cur = this;
  while (true) {
    auto p = cur->parent();
    if (!p) break;
    cur = p.get();
  }
  auto d = cur->displayObject_;
  return dynamic_cast<const GRoot*>(cur) != nullptr || !d->host_.expired();
}

// Scales and then rotates the point about the pivot, then adds the position. With pivotAsAnchor_,
// x_ and y_ name the pivot, so the left edge lies px before x_. Example: width 100, pivotX_ 0.5,
// x_ 200, scale 2, no rotation: local x 0 gives (0 - 50) * 2 = -100, which ends at 150 + 50 - 100
// = 100 with the anchor and at 200 + 50 - 100 = 150 without.
Vec2 GObject::LocalToParent(Vec2 p) const {
  float px = pivotX_ * width_, py = pivotY_ * height_;
  float left = x_ - (pivotAsAnchor_ ? px : 0), top = y_ - (pivotAsAnchor_ ? py : 0);
  float lx = (p.x - px) * scaleX(), ly = (p.y - py) * scaleY();
  if (rotation_ != 0) {
    float r = rotation_ * 3.14159265358979f / 180.f, c = std::cos(r), s = std::sin(r);
    float rx = lx * c - ly * s, ry = lx * s + ly * c;
    lx = rx;
    ly = ry;
  }
  return {left + px + lx, top + py + ly};
}

// Undoes LocalToParent in reverse order: position, then rotation by the opposite angle, then
// scale. On failure local is left as it was. A change to one of the two methods needs the matching
// change in the other.
bool GObject::ParentToLocal(Vec2 q, Vec2& local) const {
  const float sx = scaleX(), sy = scaleY();
  if (sx == 0 || sy == 0) return false;
  float px = pivotX_ * width_, py = pivotY_ * height_;
  float left = x_ - (pivotAsAnchor_ ? px : 0), top = y_ - (pivotAsAnchor_ ? py : 0);
  float dx = q.x - left - px, dy = q.y - top - py;
  if (rotation_ != 0) {
    float r = rotation_ * 3.14159265358979f / 180.f, c = std::cos(r), s = std::sin(r);
    float rx = dx * c + dy * s, ry = -dx * s + dy * c;
    dx = rx;
    dy = ry;
  }
  local = {px + dx / sx, py + dy / sy};
  return true;
}

Vec2 GObject::LocalToGlobal(Vec2 p) const {
  const GObject* cur = this;
  while (cur) {
    p = cur->LocalToParent(p);
    auto parent = cur->parent();
    cur = parent.get();
  }
  return p;
}

Vec2 GObject::GlobalToLocal(Vec2 p) const {
  std::vector<const GObject*> chain;
  for (const GObject* cur = this; cur;) {
    chain.push_back(cur);
    auto parent = cur->parent();
    cur = parent.get();
  }
  // The chain was gathered from this object upwards, so it is read backwards: the topmost ancestor
  // converts first and each result is the parent-space point of the next.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Vec2 l;
    // Comparisons with NAN are false, so a range check such as Rect::Contains misses for this
    // point.
    if (!(*it)->ParentToLocal(p, l)) return {NAN, NAN};
    p = l;
  }
  return p;
}

std::shared_ptr<GObject> GObject::HitTest(Vec2 parentPoint) {
  if (disposed_ || !internalVisible() || !touchable_ || !HitsOwnArea()) return nullptr;
  Vec2 l;
  if (!ParentToLocal(parentPoint, l)) return nullptr;
  // The right and bottom edges are left out, so two objects side by side do not both claim a point
  // on their common edge.
  if (l.x >= 0 && l.y >= 0 && l.x < width_ && l.y < height_) return shared_from_this();
  return nullptr;
}

void GObject::MakeFullScreen() {
  auto root = GRoot::inst();
  SetSize(root->width(), root->height());
}

void GObject::Center() {
  std::shared_ptr<GObject> target = parent();
  if (!target) target = GRoot::inst();
  // Rounding down keeps the corner on whole units: a width of 101 in a parent of 1080 gives 489,
  // not 489.5.
  SetXY(std::floor((target->width() - width_) / 2), std::floor((target->height() - height_) / 2));
  // The corner was just stored as the position; when the pivot is the anchor, the position has to
  // move on by the pivot offset.
  if (pivotAsAnchor_) SetXY(x_ + pivotX_ * width_, y_ + pivotY_ * height_);
}

void GObject::AddRelation(const std::shared_ptr<GObject>& target, RelationType type) {
  if (!target || target.get() == this) return;
  relations_.push_back({target, type});
  target->dependents_.push_back(weak_from_this());
}

void GObject::RemoveRelation(const std::shared_ptr<GObject>& target, RelationType type) {
  std::erase_if(relations_, [&](const Relation& r) {
    auto t = r.target.lock();
    return !t || (t == target && r.type == type);
  });
}

void GObject::TargetResized(GObject& target, float dw, float dh) {
  float w = width_, h = height_;
  bool any = false;
  for (auto& r : relations_) {
    if (r.target.lock().get() != &target) continue;
    any = true;
    if (r.type == RelationType::Width || r.type == RelationType::Size) w += dw;
    if (r.type == RelationType::Height || r.type == RelationType::Size) h += dh;
  }
  if (any) SetSize(w, h);
}

void GObject::AddGesture(const std::shared_ptr<GestureBase>& g) {
  if (g) gestures_.push_back(g);
}

std::string GObject::resourceURL() const {
  return packageItem_ ? packageItem_->url() : std::string();
}

void GObject::Dispose() {
  if (disposed_) return;
  // Set before the teardown, so a Dispose call that comes back during it returns at once.
  disposed_ = true;
  // Keep ourselves alive while we detach: the parent may hold the last reference.
  auto self = weak_from_this().lock();
  RemoveFromParent();
  detail::DestroyNode(*this);
  onClick.Clear();
  onTouchBegin.Clear();
  onTouchMove.Clear();
  onTouchEnd.Clear();
  // The list is moved out first, so gestures_ is already empty while each gesture runs its own
  // Dispose.
  auto gestures = std::move(gestures_);
  for (auto& g : gestures) g->Dispose();
  relations_.clear();
  dependents_.clear();
  data.reset();
}

// Gives null for an object of another kind, where Cast throws. The object must already be owned by
// a shared_ptr, or shared_from_this throws.
template <class T>
static std::shared_ptr<T> As(GObject* o) {
  return std::dynamic_pointer_cast<T>(o->shared_from_this());
}

std::shared_ptr<GComponent> GObject::asCom() { return As<GComponent>(this); }
std::shared_ptr<GButton> GObject::asButton() { return As<GButton>(this); }
std::shared_ptr<GLabel> GObject::asLabel() { return As<GLabel>(this); }
std::shared_ptr<GList> GObject::asList() { return As<GList>(this); }
std::shared_ptr<GProgressBar> GObject::asProgress() { return As<GProgressBar>(this); }
std::shared_ptr<GSlider> GObject::asSlider() { return As<GSlider>(this); }
std::shared_ptr<GImage> GObject::asImage() { return As<GImage>(this); }
std::shared_ptr<GGraph> GObject::asGraph() { return As<GGraph>(this); }
std::shared_ptr<GGroup> GObject::asGroup() { return As<GGroup>(this); }
std::shared_ptr<GLoader> GObject::asLoader() { return As<GLoader>(this); }
std::shared_ptr<GMovieClip> GObject::asMovieClip() { return As<GMovieClip>(this); }
std::shared_ptr<GTextField> GObject::asTextField() { return As<GTextField>(this); }
std::shared_ptr<GRichTextField> GObject::asRichTextField() { return As<GRichTextField>(this); }

}  // namespace fgui
