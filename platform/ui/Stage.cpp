/*
 * Runs the per-frame tickers and turns screen touches into events on UI objects. TouchBegin finds
 * the object under the finger and stores the chain from it up through its parents; the moves and
 * the end of that touch go along the same chain, wherever the finger is by then, and a click
 * follows if it lifts on the object or inside it. Roots stay sorted front to back, an order that
 * both hit testing and drawing rely on. Listeners and tickers may change the touches and tickers
 * while these are being walked, so the walks use copies.
 */
#include "platform/ui/Stage.h"

#include <algorithm>

#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/StageEngine.h"

namespace fgui {
namespace {

// Lists the object first and its ancestors after it. The links are weak, so a stored touch does
// not keep objects alive and Bubble skips those that are gone.
std::vector<std::weak_ptr<GObject>> ChainOf(const std::shared_ptr<GObject>& obj) {
  std::vector<std::weak_ptr<GObject>> chain;
  bool reachedRoot = false;
  for (std::shared_ptr<GObject> cur = obj; cur; cur = cur->parent()) {
    chain.push_back(cur);
    if (std::dynamic_pointer_cast<GRoot>(cur)) reachedRoot = true;
  }
  // Gestures on the UI root see every touch, wherever it lands.
  if (!reachedRoot) chain.push_back(GRoot::inst());
  return chain;
}

}  // namespace

Stage& Stage::inst() {
  // Never destroyed: views held by long-lived managers may release transitions during exit.
  static Stage* stage = new Stage();
  return *stage;
}

void Stage::Update(float dt) {
  time_ += dt;
  // Tickers added during this walk run from the next update on.
  auto snapshot = tickers_;
  for (auto& t : snapshot) {
    if (!t->alive) continue;
    if (!t->fn(dt)) t->alive = false;
  }
  std::erase_if(tickers_, [](const std::shared_ptr<Ticker>& t) { return !t->alive; });
}

Stage::TickerId Stage::AddTicker(std::function<bool(float)> fn) {
  if (!fn) return 0;
  auto t = std::make_shared<Ticker>(Ticker{++lastTicker_, std::move(fn), true});
  tickers_.push_back(t);
  return t->id;
}

// Just marks the ticker, so a ticker may remove itself or another during Update, which skips
// marked ones and erases them after its walk. An unknown id does nothing.
void Stage::RemoveTicker(TickerId id) {
  for (auto& t : tickers_)
    if (t->id == id) t->alive = false;
}

void Stage::AddRoot(const std::shared_ptr<GComponent>& root, int sortingOrder, PointMapper mapper) {
  if (!root) return;
  RemoveRoot(root);
  // The list stays sorted: the newest root goes first among those of its order.
  Root added{root, sortingOrder, ++rootSeq_, std::move(mapper), true, root.get()};
  // With orders 5, 3, 3 in the list, a new root of order 3 lands between the 5 and the older 3s.
  roots_.insert(std::upper_bound(roots_.begin(), roots_.end(), added, RootBefore), std::move(added));
}

void Stage::RemoveRoot(const std::shared_ptr<GComponent>& root) {
  std::erase_if(roots_, [&](const Root& r) { return r.root.expired() || r.Is(root); });
}

void Stage::SetRootSortingOrder(const std::shared_ptr<GComponent>& root, int sortingOrder) {
  for (auto& r : roots_)
    if (r.Is(root)) r.sortingOrder = sortingOrder;
  SortRoots();
}

void Stage::SetRootShown(const std::shared_ptr<GComponent>& root, bool shown) {
  for (auto& r : roots_)
    if (r.Is(root)) r.shown = shown;
}

bool Stage::RootBefore(const Root& a, const Root& b) {
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  return a.seq > b.seq;
}

void Stage::SortRoots() { std::sort(roots_.begin(), roots_.end(), RootBefore); }

// Flips y and takes out the scale: with a screen height of 1000 and a factor of 2, (100, 800)
// becomes (50, 100).
Vec2 Stage::ScreenToStage(Vec2 p) const { return {p.x / scaleFactor_, (screenH_ - p.y) / scaleFactor_}; }

std::vector<Stage::ShownRoot> Stage::RootsInDrawOrder() const {
  std::vector<ShownRoot> out;
  // Walked backwards, because roots_ has the front root first and drawing starts at the back.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    auto root = it->root.lock();
    if (root && it->shown && !root->IsDisposed()) out.push_back({root, it->mapper != nullptr});
  }
  return out;
}

std::shared_ptr<GObject> Stage::HitTest(Vec2 stagePoint) const {
  detail::SyncNodeScales();
  for (const auto& r : roots_) {
    auto root = r.root.lock();
    if (!root || !r.shown || root->IsDisposed()) continue;
    Vec2 p = stagePoint;
    if (r.mapper) {
      auto mapped = r.mapper(stagePoint);
      // No mapped point means that the touch misses this root, so the next one behind it is tried.
      if (!mapped) continue;
      p = *mapped;
    }
    if (auto hit = root->HitTest(p)) return hit;
  }
  return nullptr;
}

void Stage::Bubble(const std::vector<std::weak_ptr<GObject>>& chain, EventListener GObject::*listener,
                   EventContext& ctx, bool clicks) {
  for (auto& w : chain) {
    auto obj = w.lock();
    if (!obj || obj->IsDisposed()) continue;
    ctx.sender = obj;
    if (clicks) obj->OnClickPassing(ctx);
    ((*obj).*listener).Call(ctx);
    if (ctx.isPropagationStopped()) break;
  }
  ctx.sender.reset();
}

bool Stage::TouchBegin(int touchId, Vec2 screenPoint) {
  Vec2 p = ScreenToStage(screenPoint);
  lastPosition_ = p;
  auto target = HitTest(p);
  touchTarget_ = target;
  Touch& t = touches_[touchId];
  t = Touch{};
  t.target = target;
  t.position = p;
  t.chain = target ? ChainOf(target) : std::vector<std::weak_ptr<GObject>>{GRoot::inst()};
  EventContext ctx;
  ctx.initiator = target;
  ctx.inputEvent = {touchId, p, 0};
  // A copy, since a listener may end or reset the touches and so destroy t.
  auto chain = t.chain;
  Bubble(chain, &GObject::onTouchBegin, ctx, false);
  return target != nullptr;
}

bool Stage::TouchMove(int touchId, Vec2 screenPoint) {
  Vec2 p = ScreenToStage(screenPoint);
  lastPosition_ = p;
  touchTarget_ = HitTest(p);
  auto it = touches_.find(touchId);
  if (it == touches_.end()) return isTouchOnUI();
  it->second.position = p;
  EventContext ctx;
  ctx.initiator = it->second.target.lock();
  ctx.inputEvent = {touchId, p, 0};
  auto chain = it->second.chain;
  bool onUI = !it->second.target.expired();
  Bubble(chain, &GObject::onTouchMove, ctx, false);
  return onUI;
}

bool Stage::TouchEnd(int touchId, Vec2 screenPoint) {
  Vec2 p = ScreenToStage(screenPoint);
  lastPosition_ = p;
  auto endTarget = HitTest(p);
  touchTarget_ = endTarget;
  auto it = touches_.find(touchId);
  if (it == touches_.end()) return endTarget != nullptr;
  // Taken out of the map first, so touchPositions no longer has this finger while the end
  // listeners run.
  Touch t = std::move(it->second);
  touches_.erase(it);
  auto begin = t.target.lock();
  EventContext ctx;
  ctx.initiator = begin;
  ctx.inputEvent = {touchId, p, 0};
  Bubble(t.chain, &GObject::onTouchEnd, ctx, false);
  if (begin && !begin->IsDisposed() && !t.clickCancelled && endTarget) {
    auto beginCom = std::dynamic_pointer_cast<GComponent>(begin);
    // Pressing a component and lifting on something inside it clicks the component; pressing the
    // inner object and lifting on the component around it does not click.
    if (endTarget == begin || (beginCom && beginCom->IsAncestorOf(endTarget))) {
      EventContext click;
      click.initiator = begin;
      click.inputEvent = {touchId, p, 1};
      // The chain is built anew, as the end listeners may have moved the object to another parent.
      Bubble(ChainOf(begin), &GObject::onClick, click, true);
    }
  }
  return begin != nullptr;
}

void Stage::PointerMove(Vec2 screenPoint) {
  lastPosition_ = ScreenToStage(screenPoint);
  touchTarget_ = HitTest(lastPosition_);
}

std::shared_ptr<DisplayObject> Stage::touchTargetDisplayObject() const {
  auto t = touchTarget_.lock();
  return t ? t->displayObject() : nullptr;
}

std::map<int, Vec2> Stage::touchPositions() const {
  std::map<int, Vec2> out;
  for (auto& [id, t] : touches_) out[id] = t.position;
  return out;
}

void Stage::CancelClick(int touchId) {
  auto it = touches_.find(touchId);
  if (it != touches_.end()) it->second.clickCancelled = true;
}

// Sends a click without a press and release; its position is the last one the pointer or a touch
// reported.
void Stage::DispatchClick(const std::shared_ptr<GObject>& obj, int touchId) {
  if (!obj || obj->IsDisposed()) return;
  EventContext ctx;
  ctx.initiator = obj;
  ctx.inputEvent = {touchId, lastPosition_, 1};
  Bubble(ChainOf(obj), &GObject::onClick, ctx, true);
}

void Stage::Reset() {
  roots_.clear();
  // Marked as well as cleared, because an Update under way walks its own copy of the list and
  // would still call them.
  for (auto& t : tickers_) t->alive = false;
  tickers_.clear();
  touches_.clear();
  touchTarget_.reset();
  time_ = 0;
}

}  // namespace fgui
