#pragma once
// Base of every UI object: placement, looks that hit testing and the game read, the parent link,
// the data payload, click and touch events, gestures and disposal.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/ui/EventContext.h"

namespace fgui {

class GComponent;
class Controller;
class GButton;
class GLabel;
class GList;
class GProgressBar;
class GSlider;
class GImage;
class GGraph;
class GGroup;
class GLoader;
class GMovieClip;
class GTextField;
class GRichTextField;
class GObject;
class GestureBase;
class PackageItem;

// The display-side face of a UI object. It carries the game's camera-move flag and gives the
// parent chain the touch code walks; the root of a panel hangs below the panel's host object.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  bool IsEnableCameraMove = false;

  // The UI object this display object shows; null for a panel host.
  std::shared_ptr<GObject> gOwner() const { return owner_.lock(); }
  std::shared_ptr<DisplayObject> parent() const;
  // The engine object name: a component's package item name, else the object's name.
  std::string name() const;
  // Direct display children (the owner's children, or the roots placed under a host).
  std::vector<std::shared_ptr<DisplayObject>> children() const;
  // A child path "a/b/c" of display names below this object; null when it leads nowhere.
  std::shared_ptr<DisplayObject> FindChild(const std::string& path) const;

  // The scene object that stands for this display object, when it sits below a panel's object;
  // engine lookups by name or path find it. Null without an engine or once destroyed.
  engine::Node* node() const { return node_.Get(); }
  void SetNode(engine::Node* n) { node_ = n; }

  // Panel hosts: a named container above a panel's root.
  static std::shared_ptr<DisplayObject> CreateHost(const std::string& name);
  void SetHostName(const std::string& name) { hostName_ = name; }
  void AttachRoot(const std::shared_ptr<DisplayObject>& root);
  void DetachRoot(const std::shared_ptr<DisplayObject>& root);

 private:
  friend class GObject;
  std::weak_ptr<GObject> owner_;
  std::weak_ptr<DisplayObject> host_;  // set on a panel root
  std::string hostName_;
  std::vector<std::weak_ptr<DisplayObject>> roots_;  // hosts only
  engine::Ref<engine::Node> node_;
};

enum class RelationType { Width, Height, Size };

class GObject : public std::enable_shared_from_this<GObject> {
 public:
  GObject();
  virtual ~GObject();
  GObject(const GObject&) = delete;
  GObject& operator=(const GObject&) = delete;

  // Public fields, as the game uses them.
  std::any data;
  EventListener onClick;
  EventListener onTouchBegin;
  EventListener onTouchMove;
  EventListener onTouchEnd;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  float x() const { return x_; }
  float y() const { return y_; }
  Vec2 xy() const { return {x_, y_}; }
  void SetX(float v) { SetXY(v, y_); }
  void SetY(float v) { SetXY(x_, v); }
  void SetXY(float x, float y) {
    if (x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    InvalidateParentBounds();
  }
  void SetPosition(float x, float y) { SetXY(x, y); }
  float width() const { return width_; }
  float height() const { return height_; }
  void SetWidth(float w) { SetSize(w, height_); }
  void SetHeight(float h) { SetSize(width_, h); }
  void SetSize(float w, float h);
  float pivotX() const { return pivotX_; }
  float pivotY() const { return pivotY_; }
  bool pivotAsAnchor() const { return pivotAsAnchor_; }
  void SetPivot(float x, float y, bool asAnchor = false);
  // The scale lives on the scene object when there is one, so that scaling it scales the UI.
  float scaleX() const;
  float scaleY() const;
  void SetScale(float sx, float sy);
  float rotation() const { return rotation_; }  // degrees, clockwise on screen
  void SetRotation(float deg) {
    rotation_ = deg;
    InvalidateParentBounds();
  }
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool touchable() const { return touchable_; }
  virtual void SetTouchable(bool v) { touchable_ = v; }
  bool grayed() const { return grayed_; }
  virtual void SetGrayed(bool v) { grayed_ = v; }
  bool enabled() const { return !grayed_ && touchable_; }
  void SetEnabled(bool v) { SetGrayed(!v); SetTouchable(v); }

  // Visible itself, through its group and through its display gear; hit testing uses this.
  bool internalVisible() const;
  // The package's display gear: the object shows only while the controller selects one of the pages
  // in the mask (bit i = page i). A controller that is gone no longer hides it.
  void SetDisplayGear(const std::shared_ptr<Controller>& controller, std::uint64_t pageMask);
  bool hasDisplayGear() const { return hasGear_; }
  std::shared_ptr<GGroup> group() const { return group_.lock(); }
  void SetGroup(const std::shared_ptr<GGroup>& g) {
    group_ = g;
    hasGroup_ = g != nullptr;
  }

  std::shared_ptr<GComponent> parent() const { return parent_.lock(); }
  void RemoveFromParent();
  // True when the parent chain reaches a root the stage shows.
  bool onStage() const;

  // Coordinates between this object's local space and the stage (design) space.
  Vec2 LocalToGlobal(Vec2 p) const;
  Vec2 GlobalToLocal(Vec2 p) const;
  // Parent space to local space; false when the transform cannot be inverted (scale 0).
  bool ParentToLocal(Vec2 parentPoint, Vec2& local) const;
  Vec2 LocalToParent(Vec2 p) const;
  // The topmost touchable, visible object under a point given in the parent's space.
  virtual std::shared_ptr<GObject> HitTest(Vec2 parentPoint);

  // The area the object and everything below it covers, in its own space (hit tests skip a
  // subtree whose area misses the point).
  struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Contains(Vec2 p) const { return p.x >= x0 && p.y >= y0 && p.x < x1 && p.y < y1; }
  };
  virtual Rect ContentBounds() { return {0, 0, width_, height_}; }
  // The content bounds mapped into the parent's space.
  Rect BoundsInParent();
  // Takes a scale written on the scene object by other code; true when it changed.
  bool SyncScaleFromNode();

  void MakeFullScreen();
  // Centres the object in its parent, or in the UI root when it has none.
  void Center();
  void AddRelation(const std::shared_ptr<GObject>& target, RelationType type);
  void RemoveRelation(const std::shared_ptr<GObject>& target, RelationType type);

  std::shared_ptr<DisplayObject> displayObject();
  void AddGesture(const std::shared_ptr<GestureBase>& g);

  const std::shared_ptr<PackageItem>& packageItem() const { return packageItem_; }
  void SetPackageItem(std::shared_ptr<PackageItem> item) { packageItem_ = std::move(item); }
  std::string resourceURL() const;

  bool IsDisposed() const { return disposed_; }
  virtual void Dispose();

  std::shared_ptr<GComponent> asCom();
  std::shared_ptr<GButton> asButton();
  std::shared_ptr<GLabel> asLabel();
  std::shared_ptr<GList> asList();
  std::shared_ptr<GProgressBar> asProgress();
  std::shared_ptr<GSlider> asSlider();
  std::shared_ptr<GImage> asImage();
  std::shared_ptr<GGraph> asGraph();
  std::shared_ptr<GGroup> asGroup();
  std::shared_ptr<GLoader> asLoader();
  std::shared_ptr<GMovieClip> asMovieClip();
  std::shared_ptr<GTextField> asTextField();
  std::shared_ptr<GRichTextField> asRichTextField();

  // Called for each object a click passes through, before its listeners (button modes, list
  // selection); not part of the listener list, so onClick.Set/Clear never remove it.
  virtual void OnClickPassing(EventContext&) {}

 protected:
  // Whether the object answers hits on its own rectangle (components: only when opaque).
  virtual bool HitsOwnArea() const { return true; }
  // Marks the cached areas of the ancestors stale after this object moved or changed size.
  void InvalidateParentBounds();
  virtual void OnSizeChanged() {}

 private:
  friend class GComponent;
  struct Relation {
    std::weak_ptr<GObject> target;
    RelationType type;
  };
  void TargetResized(GObject& target, float dw, float dh);

  std::string name_;
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  float pivotX_ = 0, pivotY_ = 0;
  bool pivotAsAnchor_ = false;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true, touchable_ = true, grayed_ = false;
  bool disposed_ = false;
  bool hasGroup_ = false;
  bool hasGear_ = false;
  std::uint64_t gearPages_ = 0;
  std::weak_ptr<Controller> gearController_;
  std::weak_ptr<GComponent> parent_;
  std::weak_ptr<GGroup> group_;
  std::shared_ptr<DisplayObject> displayObject_;
  std::shared_ptr<PackageItem> packageItem_;
  std::vector<Relation> relations_;
  std::vector<std::weak_ptr<GObject>> dependents_;
  std::vector<std::shared_ptr<GestureBase>> gestures_;
};

// null -> null; an object of kind T (or derived) -> it; any other object -> InvalidCastError.
template <class T>
std::shared_ptr<T> Cast(const std::shared_ptr<GObject>& o) {
  if (!o) return nullptr;
  auto t = std::dynamic_pointer_cast<T>(o);
  if (!t) throw engine::InvalidCastError("UI object \"" + o->Name() + "\" is not of the requested kind");
  return t;
}

}  // namespace fgui
