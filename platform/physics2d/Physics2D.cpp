/*
 * Keeps one Box2D world in step with the enabled 2-D colliders and carries its results back to
 * their objects. Colliders enter and leave the world as they are enabled and disabled, while
 * bodies are built lazily: setters and rigidbody toggles only bump revision numbers, which the
 * next step compares. A step copies object state into the bodies, simulates, writes moved bodies
 * back, and only then runs the contact callbacks, so these see final positions. All of it goes
 * through the single instance returned by TheWorld().
 */
#include "platform/physics2d/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace engine {
namespace {

// Degrees per radian: objects use degrees, Box2D radians, so 90 / kDegrees is about 1.5708.
constexpr float kDegrees = 57.29577951308232f;

// One per registered collider, each with its own body, so two colliders on one object make two
// bodies. The revisions and scale record what the body was built from.
struct Entry {
  Collider2D* collider = nullptr;
  b2Body* body = nullptr;
  Ref<Rigidbody2D> rigidbody;  // the one the body was built for
  // Kept beside the reference so that a rigidbody that has gone, leaving a null reference, still
  // differs from "never had one" and triggers a rebuild.
  bool hasRigidbody = false;
  int colliderRevision = -1;
  int bodyRevision = -1;
  Vector2 scale;
  b2Vec2 lastPosition{0, 0};  // what the simulation last wrote to the object
  float lastAngle = 0;
};

// Box2D calls this while the world is locked, when bodies can't be created or destroyed, so
// contacts are only queued here for Dispatch.
class Listener : public b2ContactListener {
public:
  struct Event {
    Collider2D* a;
    Collider2D* b;
    bool sensor;
    bool begin;
    Vector2 point;
  };
  std::vector<Event> events;

  void BeginContact(b2Contact* c) override { Note(c, true); }
  void EndContact(b2Contact* c) override { Note(c, false); }

private:
  void Note(b2Contact* c, bool begin) {
    auto* a = reinterpret_cast<Collider2D*>(c->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(c->GetFixtureB()->GetUserData().pointer);
    if (!a || !b) return;
    Vector2 point;
    // Sensor contacts carry no manifold points, so their point keeps its default value.
    if (begin && c->GetManifold()->pointCount > 0) {
      b2WorldManifold m;
      c->GetWorldManifold(&m);
      point = {m.points[0].x, m.points[0].y};
    }
    events.push_back({a, b, c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(), begin, point});
  }
};

class World {
public:
  World() : world_(b2Vec2(0, -9.81f)) { world_.SetContactListener(&listener_); }

  b2World& Bt() { return world_; }

  void Register(Collider2D* c) {
    if (entries_.count(c)) return;
    auto e = std::make_unique<Entry>();
    e->collider = c;
    order_.push_back(e.get());
    entries_[c] = std::move(e);
  }

  // Does nothing for an unknown collider, since both OnDisable and the destructor call it. The raw
  // pointer must leave order_ before entries_ frees the Entry.
  void Unregister(Collider2D* c) {
    auto it = entries_.find(c);
    if (it == entries_.end()) return;
    if (it->second->body) world_.DestroyBody(it->second->body);
    std::erase(order_, it->second.get());
    entries_.erase(it);
  }

  std::size_t Count() const { return entries_.size(); }

  // Null until a Sync has built a body for this rigidbody; with several colliders, the earliest
  // registered one answers.
  b2Body* BodyFor(const Rigidbody2D* rb) {
    for (Entry* e : order_)
      if (e->hasRigidbody && e->rigidbody.Get() == rb) return e->body;
    return nullptr;
  }

  void Step(float dt) {
    if (order_.empty()) return;
    for (Entry* e : order_) Sync(*e);
    // Cleared after Sync because destroying a body for a rebuild also reports EndContact; those
    // events, and ones left by Unregister, are dropped here.
    listener_.events.clear();
    world_.Step(dt, 8, 3);
    for (Entry* e : order_) WriteBack(*e);
    Dispatch();
  }

private:
  void Build(Entry& e, Node& n, Rigidbody2D* rb) {
    if (e.body) world_.DestroyBody(e.body);
    b2BodyDef def;
    def.type = !rb                                           ? b2_staticBody
               : rb->BodyType() == RigidbodyType2D::Kinematic ? b2_kinematicBody
               : rb->BodyType() == RigidbodyType2D::Static    ? b2_staticBody
                                                              : b2_dynamicBody;
    const Vector3 p = n.Position();
    def.position.Set(p.x, p.y);
    def.angle = n.EulerAngles().z / kDegrees;
    def.fixedRotation = rb && rb->FreezeRotation();
    if (rb) {
      def.linearVelocity.Set(rb->Velocity().x, rb->Velocity().y);
      def.gravityScale = rb->GravityScale();
    }
    e.body = world_.CreateBody(&def);
    const Vector3 s = n.LossyScale();
    // Absolute values, because a mirrored object has negative scale and the box needs positive
    // extents.
    e.scale = {std::fabs(s.x), std::fabs(s.y)};
    b2PolygonShape shape;
    if (auto* box = dynamic_cast<BoxCollider2D*>(e.collider)) {
      const Vector2 size = box->Size(), off = box->Offset();
      // SetAsBox takes half extents: size 2 at scale 3 gives 2 * 3 * 0.5 = 3. The 0.005 floor
      // keeps a zero-sized box a valid polygon.
      shape.SetAsBox(std::max(size.x * e.scale.x * 0.5f, 0.005f), std::max(size.y * e.scale.y * 0.5f, 0.005f),
                     b2Vec2(off.x * e.scale.x, off.y * e.scale.y), 0);
    } else {
      shape.SetAsBox(0.5f, 0.5f);
    }
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1;
    fd.friction = 0.4f;
    fd.isSensor = e.collider->IsTrigger();
    // Note reads this pointer back; it stays valid because Unregister destroys the body before the
    // collider is gone.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(e.collider);
    e.body->CreateFixture(&fd);
    e.rigidbody = rb;
    e.hasRigidbody = rb != nullptr;
    e.colliderRevision = e.collider->Revision();
    e.bodyRevision = rb ? rb->Revision() : -1;
    e.lastPosition = e.body->GetPosition();
    e.lastAngle = e.body->GetAngle();
  }

  void Sync(Entry& e) {
    Node* n = e.collider->GetNode();
    if (!n) return;
    Rigidbody2D* rb = n->GetComponent<Rigidbody2D>();
    // A disabled rigidbody counts as none, so the collider becomes static.
    if (rb && !rb->IsActiveAndEnabled()) rb = nullptr;
    const Vector3 s = n->LossyScale();
    // Scale changes bump no revision, so they are detected by comparison.
    const bool rescaled = std::fabs(std::fabs(s.x) - e.scale.x) > 1e-6f || std::fabs(std::fabs(s.y) - e.scale.y) > 1e-6f;
    if (!e.body || rb != e.rigidbody.Get() || e.hasRigidbody != (rb != nullptr) ||
        e.colliderRevision != e.collider->Revision() || (rb && rb->Revision() != e.bodyRevision) || rescaled) {
      Build(e, *n, rb);
    }
    e.body->SetEnabled(!rb || rb->Simulated());
    if (rb) e.body->SetGravityScale(rb->GravityScale());
    // Game code moved the object since the simulation last placed it: the body follows.
    const Vector3 p = n->Position();
    const float angle = n->EulerAngles().z / kDegrees;
    const b2Vec2 at(p.x, p.y);
    // The remainder compares angles modulo a full turn: a body at 361 degrees whose object reads 1
    // degree differs by about 6.2832 radians, which reduces to almost 0 and is not taken as a
    // move.
    if (!rb || std::fabs(at.x - e.lastPosition.x) > 1e-6f || std::fabs(at.y - e.lastPosition.y) > 1e-6f ||
        std::fabs(std::remainder(angle - e.lastAngle, 6.283185307f)) > 1e-5f) {
      e.body->SetTransform(at, angle);
      e.lastPosition = at;
      e.lastAngle = angle;
      // SetTransform doesn't wake a sleeping body.
      e.body->SetAwake(true);
    }
  }

  void WriteBack(Entry& e) {
    Node* n = e.collider->GetNode();
    if (!n || !e.body || e.body->GetType() == b2_staticBody || !e.body->IsEnabled() || !e.body->IsAwake()) return;
    const b2Vec2 p = e.body->GetPosition();
    const Vector3 old = n->Position();
    // The simulation knows only x, y and the z rotation; the object's depth and other angles are
    // kept.
    n->SetPosition({p.x, p.y, old.z});
    const Vector3 euler = n->EulerAngles();
    n->SetEulerAngles({euler.x, euler.y, e.body->GetAngle() * kDegrees});
    // Recorded so the next Sync doesn't mistake this write for a move by game code.
    e.lastPosition = p;
    e.lastAngle = e.body->GetAngle();
  }

  static void Notify(Collider2D* self, Collider2D* other, const Listener::Event& ev) {
    Node* n = self->GetNode();
    if (!n) return;
    // Iterating a copy keeps the loop valid if a handler changes the object's component list.
    std::vector<Component*> comps = n->Components();
    for (Component* comp : comps) {
      auto* h = dynamic_cast<CollisionHandler2D*>(comp);
      if (!h || !comp->IsActiveAndEnabled()) continue;
      if (!ev.sensor) {
        // The end of a solid contact is not reported; only triggers have an exit callback.
        if (ev.begin) h->OnCollisionEnter2D(Collision2D{other, ev.point});
      } else if (ev.begin) {
        h->OnTriggerEnter2D(other);
      } else {
        h->OnTriggerExit2D(other);
      }
    }
  }

  void Dispatch() {
    std::vector<Listener::Event> events;
    // Swapped out first, so contacts queued while callbacks run can't alter the list being walked.
    events.swap(listener_.events);
    auto alive = [this](Collider2D* c) { return entries_.count(c) != 0; };
    for (const auto& ev : events) {
      if (alive(ev.a) && alive(ev.b)) Notify(ev.a, ev.b, ev);
      // Checked again because the first callback may have disabled or destroyed either collider.
      if (alive(ev.a) && alive(ev.b)) Notify(ev.b, ev.a, ev);
    }
  }

  b2World world_;
  Listener listener_;
  std::unordered_map<Collider2D*, std::unique_ptr<Entry>> entries_;
  std::vector<Entry*> order_;
};

World& TheWorld() {
  // Never deleted, so colliders destroyed during program exit can still unregister.
  static World* world = new World();
  return *world;
}

Engine* attachedEngine = nullptr;
std::weak_ptr<int> attachedToken;

}  // namespace

Vector2 Physics2D::Gravity() {
  const b2Vec2 g = TheWorld().Bt().GetGravity();
  return {g.x, g.y};
}
void Physics2D::SetGravity(Vector2 g) { TheWorld().Bt().SetGravity(b2Vec2(g.x, g.y)); }
void Physics2D::Simulate(float dt) { TheWorld().Step(dt); }
std::size_t Physics2D::ColliderCount() { return TheWorld().Count(); }
void Physics2D::Register(Collider2D* c) { TheWorld().Register(c); }
void Physics2D::Unregister(Collider2D* c) { TheWorld().Unregister(c); }

// The subscribed handler holds the only lasting owner of the token. Once it is destroyed the token
// expires, so a new engine at the same address is still attached.
void Physics2D::Attach(Engine& engine) {
  if (attachedEngine == &engine && !attachedToken.expired()) return;
  attachedEngine = &engine;
  auto token = std::make_shared<int>(0);
  attachedToken = token;
  engine.Hook(Stage::Physics).Subscribe([token](float dt) { Physics2D::Simulate(dt); });
}

Collider2D::~Collider2D() { Physics2D::Unregister(this); }
void Collider2D::OnEnable() {
  if (Engine* e = Engine::Current()) Physics2D::Attach(*e);
  Physics2D::Register(this);
}
void Collider2D::OnDisable() { Physics2D::Unregister(this); }

Vector2 Rigidbody2D::Velocity() const {
  if (b2Body* b = TheWorld().BodyFor(this)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
  return velocity_;
}
void Rigidbody2D::SetVelocity(Vector2 v) {
  // Stored even without a body, so a velocity set before the first step reaches Build.
  velocity_ = v;
  if (b2Body* b = TheWorld().BodyFor(this)) {
    b->SetLinearVelocity(b2Vec2(v.x, v.y));
    b->SetAwake(true);
  }
}
void Rigidbody2D::OnEnable() {
  if (Engine* e = Engine::Current()) Physics2D::Attach(*e);
  // Makes the next Sync rebuild the bodies, even after a disable and enable between two steps.
  ++revision_;
}
void Rigidbody2D::OnDisable() { ++revision_; }

}  // namespace engine
