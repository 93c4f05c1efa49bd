/*
 * Collects the tornado paths and landing points from the scene and hands out random ones. Awake
 * fills both lists; MakeTornado sends a new tornado along a path from QueryPath, while QueryPoint
 * gives TornadoBuffer a place to land. The listed objects can die later, so both queries pass over
 * dead references. MakeTornado enters the tornado in ActiveTornadoes, and Tornado::Solve takes it
 * out.
 */
#include "incidents/TornadoManager.h"

#include "foundation/SceneHelper.h"
#include "incidents/CurveMove.h"
#include "incidents/IncidentSpawner.h"
#include "incidents/Tornado.h"
#include "incidents/TornadoBuffer.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/device/Random.h"

TornadoManager* TornadoManager::Instance() { return SceneHelper::GetOrAddComponent<TornadoManager>(); }

namespace {
engine::Node* SceneObject(const char* name) {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->Find(name) : nullptr;
}
}  // namespace

void TornadoManager::Awake() {
  // A missing tree leaves its list empty, and the matching query then returns null.
  if (engine::Node* tree = SceneObject(kFallDownTree)) {
    FallDownTree = tree;
    for (engine::Node* c : tree->Children()) FallDowns.emplace_back(c);
  }
  if (engine::Node* tree = SceneObject(kPathTree)) {
    PathTree = tree;
    // Children without a Spline are left out, so Paths can be shorter than the tree's child list.
    for (engine::Node* c : tree->Children())
      if (auto* s = c->GetComponent<engine::Spline>()) Paths.emplace_back(s);
  }
}

engine::Spline* TornadoManager::QueryPath() const {
  std::vector<engine::Spline*> live;
  for (const auto& p : Paths)
    if (p) live.push_back(p.Get());
  // Tested before the draw, because an empty list has no valid index.
  if (live.empty()) return nullptr;
  return live[static_cast<std::size_t>(engine::Random::Global().Range(0, static_cast<int>(live.size())))];
}

engine::Node* TornadoManager::QueryPoint(engine::Vector3 position, float distance) const {
  // The comparison is strict: for a distance of 40, a point exactly 40 away is refused and one at
  // 41 is kept.
  std::vector<engine::Node*> far;
  for (const auto& p : FallDowns)
    if (p && engine::Vector3::Distance(p->Position(), position) > distance) far.push_back(p.Get());
  if (far.empty()) return nullptr;
  return far[static_cast<std::size_t>(engine::Random::Global().Range(0, static_cast<int>(far.size())))];
}

void TornadoManager::AddTornadoBufferTo(engine::Node* transform) {
  // A rider already in the air keeps its running effect; a second one would save the tornado
  // controllers as the originals.
  if (!transform || transform->GetComponent<TornadoBuffer>()) return;
  transform->AddComponent<TornadoBuffer>();
}

EventTriggerBase* TornadoManager::Create(E_TriggerType type) {
  return type == E_TriggerType::Tornado ? MakeTornado() : nullptr;
}

Tornado* TornadoManager::MakeTornado() {
  engine::Spline* path = QueryPath();
  // The path is looked up before spawning, so a failure here leaves no tornado body behind.
  if (!path) {
    engine::Log::Info("小镇事件：没有龙卷风路径，这次没有龙卷风");
    return nullptr;
  }
  engine::Node* body = IncidentSpawner::Spawn(kTemplate, nullptr);
  if (!body) return nullptr;
  Tornado* tornado = body->AddComponent<Tornado>();
  auto* mover = body->AddComponent<CurveMove>();
  mover->Spline = path;
  mover->_speed = kSpeed;
  mover->trans = body;
  // Registered so that Solve can find and remove this entry.
  ActiveTornadoes.emplace_back(tornado);
  return tornado;
}
