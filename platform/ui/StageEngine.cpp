/*
 * Ties the UI stage to the engine: a runner component advances it on the tween hook, input events
 * become stage touches, and UI objects get matching scene nodes. StageRunner::Ensure creates the
 * runner, whose Awake subscribes the tick, installs the input hooks and builds nodes for what is
 * already under the UI root. After that the detail functions carry UI tree changes to the nodes,
 * and SyncNodeScales brings scales back the other way. The runner slot and the node registry are
 * shared by the whole process.
 */
#include "platform/ui/StageEngine.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/Stage.h"

namespace fgui {
namespace {
engine::Ref<StageRunner>& RunnerSlot() {
  static auto* runner = new engine::Ref<StageRunner>;
  return *runner;
}

// UI objects that have scene objects; compacted when it has doubled since the last compaction.
struct NodeRegistry {
  std::vector<std::weak_ptr<GObject>> objects;
  std::size_t compactedAt = 64;
  // Starts at -2 because a pass without an engine uses frame -1, which must not look already done.
  std::int64_t syncedFrame = -2;  // engine frame of the last pass
  const void* syncedEngine = nullptr;  // and its engine (identity only)
};
NodeRegistry& Nodes() {
  static auto* r = new NodeRegistry;
  return *r;
}
}  // namespace

std::shared_ptr<GObject> DisplayObjectInfo::ToGObject(const engine::Node* node) {
  if (!node) return nullptr;
  auto* info = node->GetComponent<DisplayObjectInfo>();
  if (!info) return nullptr;
  return GRoot::DisplayObjectToGObject(info->displayObject.lock());
}

StageRunner* StageRunner::Current() { return RunnerSlot().Get(); }

void StageRunner::Ensure() {
  auto* e = engine::Engine::Current();
  if (!e) return;
  // A runner that belongs to another engine does not count; a new one is made and takes the slot.
  if (auto* r = RunnerSlot().Get(); r && r->GetNode()->GetEngine() == e) return;
  auto* node = e->CreateNode("Stage");
  e->DontDestroyOnLoad(node);
  RunnerSlot() = node->AddComponent<StageRunner>();
}

void StageRunner::Awake() {
  auto* e = GetNode()->GetEngine();
  // The hooks are offered on each tick because the current input system may change; the call
  // returns early while it is the same.
  tick_ = e->Hook(engine::Stage::Tweens).Subscribe([](float dt) {
    InstallInputHooks();
    fgui::Stage::inst().Update(dt);
  });
  // InstallInputHooks finds the runner through this slot, so it is filled first; otherwise
  // inputFor_ would not be recorded.
  RunnerSlot() = this;
  InstallInputHooks();
  // The UI root becomes "Stage/GRoot" with everything already on it.
  detail::CreateNodeTree(*GRoot::inst(), GetNode());
}

void StageRunner::OnDestroy() {
  if (auto* e = GetNode() ? GetNode()->GetEngine() : nullptr) e->Hook(engine::Stage::Tweens).Unsubscribe(tick_);
  if (RunnerSlot().Get() == this) RunnerSlot() = nullptr;
}

namespace {

// The mouse is a pointer of its own beside the fingers.
constexpr int kMouseTouchId = 1000;

bool HandleInput(const engine::InputEvent& e) {
  Stage& st = Stage::inst();
  st.SetScreenSize(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
  using Kind = engine::InputEvent::Kind;
  switch (e.kind) {
    case Kind::Touch: {
      Vec2 p{e.touch.position.x, e.touch.position.y};
      switch (e.touch.phase) {
        case engine::TouchPhase::Began: return st.TouchBegin(e.touch.fingerId, p);
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary: return st.TouchMove(e.touch.fingerId, p);
        default: return st.TouchEnd(e.touch.fingerId, p);
      }
    }
    case Kind::MouseButton: {
      if (e.button != 0) return false;
      Vec2 p{e.position.x, e.position.y};
      return e.down ? st.TouchBegin(kMouseTouchId, p) : st.TouchEnd(kMouseTouchId, p);
    }
    case Kind::MouseMove: {
      Vec2 p{e.position.x, e.position.y};
      // While the button is held the mouse is a touch whose moves the UI may take; a plain hover
      // is reported as not taken.
      if (st.touchPositions().count(kMouseTouchId)) return st.TouchMove(kMouseTouchId, p);
      st.PointerMove(p);
      return false;
    }
    default: return false;
  }
}

std::string HitPath(engine::Vector2 screenPoint) { return HitPathAt(screenPoint.x, screenPoint.y); }

}  // namespace

std::string HitPathAt(float screenX, float screenY) {
  Stage& st = Stage::inst();
  st.SetScreenSize(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
  auto hit = st.HitTest(st.ScreenToStage({screenX, screenY}));
  if (!hit) return {};
  if (engine::Node* node = hit->displayObject()->node()) return node->Path();
  std::string path;
  // Names are put in front while climbing to the topmost parent: icon, then btn/icon, then
  // GRoot/btn/icon.
  for (std::shared_ptr<GObject> o = hit; o; o = o->parent())
    path = path.empty() ? o->displayObject()->name() : o->displayObject()->name() + "/" + path;
  return path;
}

void InstallInputHooks() {
  auto* in = engine::InputSystem::Current();
  auto* runner = StageRunner::Current();
  // Without a runner there is nowhere to remember the input system, so the hooks are set again on
  // each call.
  if (!in || (runner && runner->inputFor_ == in)) return;
  in->SetUiHooks({HandleInput, ClickByPath, HitPath});
  if (runner) runner->inputFor_ = in;
}

bool ClickByPath(const std::string& nameOrPath) {
  auto* e = engine::Engine::Current();
  if (!e) return false;
  auto obj = DisplayObjectInfo::ToGObject(e->Find(nameOrPath));
  if (!obj) return false;
  if (auto b = std::dynamic_pointer_cast<GButton>(obj)) b->FireClick(false);
  else Stage::inst().DispatchClick(obj);
  return true;
}

namespace detail {

// Serves first placement and re-placement: an existing node is kept, moved, given the parent's
// layer and switched on, which undoes DetachNode. The walk continues through children and loader
// content, so the layer reaches the whole subtree.
void CreateNodeTree(GObject& obj, engine::Node* parentNode) {
  if (!parentNode || !parentNode->IsAlive()) return;
  auto display = obj.displayObject();
  engine::Node* node = display->node();
  if (!node) {
    auto* e = parentNode->GetEngine();
    node = e->CreateNode(display->name(), parentNode->GetScene());
    node->AddComponent<DisplayObjectInfo>()->displayObject = display;
    node->SetLocalScale({obj.scaleX(), obj.scaleY(), 1});
    // Has to come before the sweep below, which drops entries without a node and would lose this
    // one.
    display->SetNode(node);
    auto& reg = Nodes();
    // obj must be owned by a shared_ptr, or this handle is empty and the next sweep removes it.
    reg.objects.push_back(obj.weak_from_this());
    // With the starting mark of 64 the first sweep here comes at 128 entries; if 100 survive, the
    // next comes at 200.
    if (reg.objects.size() >= 2 * reg.compactedAt) {
      std::erase_if(reg.objects, [](const std::weak_ptr<GObject>& w) {
        auto o = w.lock();
        return !o || !o->displayObject()->node();
      });
      reg.compactedAt = std::max<std::size_t>(64, reg.objects.size());
    }
  }
  node->SetParent(parentNode, false);
  node->SetLayer(parentNode->Layer());
  node->SetActive(true);
  if (auto* com = dynamic_cast<GComponent*>(&obj))
    for (auto& child : com->children()) CreateNodeTree(*child, node);
  // A loader's component is found below the loader, as its children are below a component.
  if (auto* loader = dynamic_cast<GLoader*>(&obj))
    if (const auto& content = loader->component()) CreateNodeTree(*content, node);
}

void SyncNodeScales() {
  auto& reg = Nodes();
  auto* e = engine::Engine::Current();
  std::int64_t frame = e ? e->FrameCount() : -1;
  // Two engines can be at the same frame number, so the engine is compared too. An empty list
  // returns without recording the frame, so objects added later in that frame can still be synced.
  if (reg.objects.empty() || (frame == reg.syncedFrame && e == reg.syncedEngine)) return;
  reg.syncedFrame = frame;
  reg.syncedEngine = e;
  // Objects gone or without a scene object leave the list as it is walked.
  std::erase_if(reg.objects, [](const std::weak_ptr<GObject>& w) {
    auto o = w.lock();
    if (!o || !o->displayObject()->node()) return true;
    o->SyncScaleFromNode();
    return false;
  });
  reg.compactedAt = std::max<std::size_t>(64, reg.objects.size());
}

// child should already be in parent.children(), since OrderNodes numbers only what it finds there.
void AttachNode(GObject& child, GComponent& parent) {
  engine::Node* parentNode = parent.displayObject()->node();
  if (!parentNode) return;
  CreateNodeTree(child, parentNode);
  OrderNodes(parent);
}

void DetachNode(GObject& child) {
  engine::Node* node = child.displayObject()->node();
  if (!node) return;
  // A detached object is out of every lookup until it is placed again.
  node->SetActive(false);
  // The display object keeps its link to the node, so a later AttachNode reuses it.
  node->SetParent(nullptr, false);
}

void OrderNodes(GComponent& parent) {
  if (!parent.displayObject()->node()) return;
  // Advances only for children that have a node: if just the first and third have one, they get 0
  // and 1.
  int index = 0;
  for (auto& child : parent.children())
    if (auto* n = child->displayObject()->node()) n->SetSiblingIndex(index++);
}

void DestroyNode(GObject& obj) {
  engine::Node* node = obj.displayObject()->node();
  if (!node) return;
  // The link is cut even when the node is already being destroyed, so the UI object stops using
  // it. The registry entry goes at the next sweep.
  obj.displayObject()->SetNode(nullptr);
  if (node->IsDestroyPending()) return;
  node->SetActive(false);
  node->GetEngine()->Destroy(node);
}

}  // namespace detail

}  // namespace fgui
