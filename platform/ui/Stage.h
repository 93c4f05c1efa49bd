#pragma once
// The stage: every shown UI root (the UI root and the panels) in drawing order, pointer input
// with hit testing, click bubbling and the "is the pointer over UI" answer, and the clock that
// drives transitions, movie clips and gestures (stepped by the engine's frame loop).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/EventContext.h"

namespace fgui {

class GComponent;
class GObject;
class DisplayObject;

class Stage {
 public:
  using TickerId = std::uint64_t;
  // Maps a stage point to the root's own space; nullopt when the point misses the root.
  using PointMapper = std::function<std::optional<Vec2>(Vec2 stagePoint)>;

  static Stage& inst();

  // Game-clock step: tickers run in the order they were added.
  void Update(float dt);
  // The ticker runs every Update until it returns false or is removed.
  TickerId AddTicker(std::function<bool(float dt)> fn);
  void RemoveTicker(TickerId id);
  float time() const { return time_; }

  // Roots are tested from the highest sort order down; equal orders: the later added first.
  void AddRoot(const std::shared_ptr<GComponent>& root, int sortingOrder, PointMapper mapper = nullptr);
  void RemoveRoot(const std::shared_ptr<GComponent>& root);
  void SetRootSortingOrder(const std::shared_ptr<GComponent>& root, int sortingOrder);
  // A root that is not shown (its panel disabled) is skipped by hit tests.
  void SetRootShown(const std::shared_ptr<GComponent>& root, bool shown);

  // Screen size in pixels; screen points have their origin at the bottom left.
  void SetScreenSize(float w, float h) { screenW_ = w; screenH_ = h; }
  float screenWidth() const { return screenW_; }
  float screenHeight() const { return screenH_; }
  // Stage units per screen pixel follow the UI root's content scale.
  void SetScaleFactor(float f) { scaleFactor_ = f > 0 ? f : 1.f; }
  float scaleFactor() const { return scaleFactor_; }
  Vec2 ScreenToStage(Vec2 screenPoint) const;

  // A root as drawn: world-space roots (a point mapper) sit on their panel's object in the scene.
  struct ShownRoot {
    std::shared_ptr<GComponent> root;
    bool worldSpace = false;
  };
  // Shown roots in drawing order: the lowest sort order first, equal orders the older first.
  std::vector<ShownRoot> RootsInDrawOrder() const;

  // The object under a stage point, or null.
  std::shared_ptr<GObject> HitTest(Vec2 stagePoint) const;

  // Pointer input in screen coordinates; each returns true when the UI took the touch.
  bool TouchBegin(int touchId, Vec2 screenPoint);
  bool TouchMove(int touchId, Vec2 screenPoint);
  bool TouchEnd(int touchId, Vec2 screenPoint);
  // Pointer moves without a press (mouse hover) keep the touch target current.
  void PointerMove(Vec2 screenPoint);

  // The object under the last pointer position; null when it is over no UI.
  std::shared_ptr<GObject> touchTarget() const { return touchTarget_.lock(); }
  std::shared_ptr<DisplayObject> touchTargetDisplayObject() const;
  bool isTouchOnUI() const { return !touchTarget_.expired(); }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Vec2 touchPosition() const { return lastPosition_; }
  // Positions (stage space) of the touches held now, by id.
  std::map<int, Vec2> touchPositions() const;
  // The click of a held touch will not fire on release (a long press took it).
  void CancelClick(int touchId);

  // Raises a click on obj and bubbles it through its ancestors.
  void DispatchClick(const std::shared_ptr<GObject>& obj, int touchId = -1);

  // Drops every root, touch and ticker (a fresh stage for a test or a new run).
  void Reset();

 private:
  struct Root {
    std::weak_ptr<GComponent> root;
    int sortingOrder;
    std::uint64_t seq;
    PointMapper mapper;
    bool shown = true;
    // The root's address, to find its entry without locking every entry's handle (panels show and
    // hide all the time); a match counts only while the handle is live.
    const GComponent* raw = nullptr;
    bool Is(const std::shared_ptr<GComponent>& other) const {
      return other ? raw == other.get() && !root.expired() : root.expired();
    }
  };
  struct Touch {
    std::weak_ptr<GObject> target;
    std::vector<std::weak_ptr<GObject>> chain;
    Vec2 position;
    bool clickCancelled = false;
  };
  struct Ticker {
    TickerId id;
    std::function<bool(float)> fn;
    bool alive;
  };
  // Hit-test order: higher sorting order first, then the newest.
  static bool RootBefore(const Root& a, const Root& b);
  void SortRoots();
  void Bubble(const std::vector<std::weak_ptr<GObject>>& chain, EventListener GObject::*listener,
              EventContext& ctx, bool clicks);

  std::vector<Root> roots_;
  std::uint64_t rootSeq_ = 0;
  std::vector<std::shared_ptr<Ticker>> tickers_;
  TickerId lastTicker_ = 0;
  float time_ = 0;
  float screenW_ = 1080, screenH_ = 1920, scaleFactor_ = 1;
  std::map<int, Touch> touches_;
  std::weak_ptr<GObject> touchTarget_;
  Vec2 lastPosition_;
};

}  // namespace fgui
