#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }

// The shape parameters an entry was built from; a change rebuilds the shape.
struct ShapeKey {
  int kind = 0;
  Vector3 a, b;
  bool operator==(const ShapeKey& o) const { return kind == o.kind && a == o.a && b == o.b; }
};

// Byte-for-byte equality of Bullet's records, which are not trivially copyable.
template <typename T>
bool SameBytes(const T& x, const T& y) {
  return std::memcmp(&x, &y, sizeof(T)) == 0;
}

// What a kinematic body's last kinematic update gave it, and what it was made from.
struct KinematicState {
  btTransform placed;  // the motion state's pose it read
  btTransform world, interpolation;
  btVector3 linear, angular, interpolationLinear, interpolationAngular;
  btScalar step = 0;
  // The pose had not changed since the update before: the velocities are those of a body at rest,
  // and an update from the same pose gives them again.
  bool still = false;

  void Note(const btRigidBody& body) {
    world = body.getWorldTransform();
    interpolation = body.getInterpolationWorldTransform();
    linear = body.getLinearVelocity();
    angular = body.getAngularVelocity();
    interpolationLinear = body.getInterpolationLinearVelocity();
    interpolationAngular = body.getInterpolationAngularVelocity();
  }
  bool Holds(const btRigidBody& body) const {
    return SameBytes(world, body.getWorldTransform()) && SameBytes(interpolation, body.getInterpolationWorldTransform()) &&
           SameBytes(linear, body.getLinearVelocity()) && SameBytes(angular, body.getAngularVelocity()) &&
           SameBytes(interpolationLinear, body.getInterpolationLinearVelocity()) &&
           SameBytes(interpolationAngular, body.getInterpolationAngularVelocity());
  }
};

constexpr std::uint64_t kNever = ~std::uint64_t{0};

struct Entry {
  // What every sync's quick checks read comes first, so a walk over the entries touches little.
  Collider* collider = nullptr;
  int serial = 0;  // registration number: orders contacts the same way in every run
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody when body is set
  std::uint64_t synced = 0;  // transform clock when the pose was last copied in
  int colliderRevision = -1;
  bool hasBody = false;  // built as a body: tells a destroyed rigidbody (null Ref) from none
  // The object's enabled rigidbody (wanted), looked up again only when a rigidbody on its object came
  // or went.
  bool bodyStale = true;
  // A static object that moved but whose new pose is not in Bullet yet (see World::FlushPending).
  bool pending = false;
  // A pending static object whose new pose is not even worked out yet: while only its top object
  // moved since `anchorStamp`, it lies within `anchorRadius` of that object's position.
  bool poseStale = false;
  Ref<Rigidbody> wanted;
  const Node* anchor = nullptr;  // compared, and read only once found on the object's chain again
  std::uint64_t anchorStamp = 0;
  Vector3 anchorScale;
  float anchorRadius = 0;
  std::uint64_t carriedAt = kNever;  // the transform clock when a sync last found it carried so

  Ref<Rigidbody> body;
  int bodyRevision = -1;
  bool trigger = false;
  bool dynamic = false;  // built as a body the simulation moves; listed in World::dynamic_
  // A sleeping body that was only spun about the vertical since lastWritten (a coin turning on a
  // roof): its new pose is written when something can notice (see World::FlushPending).
  bool spun = false;
  ShapeKey key;
  btTransform lastWritten;  // the pose the simulation last gave the object
  // What lastWritten was made from: the world rotation and the object's own placement.
  Quaternion lastRotation;
  Vector3 lastLocalPosition, lastLocalScale;
  const Node* lastParent = nullptr;  // compared only
  // The shape's bounding sphere (centre in the object's frame), taken when it was built.
  btVector3 boundCenter;
  btScalar boundRadius = 0;
  Vector3 scale;  // the object's world scale the shape was sized for
  KinematicState kinematic;  // of a kinematic body: its last kinematic update
};

// Bumped whenever a rigidbody is enabled or disabled (destroyed included).
std::uint64_t rigidbodyEpoch = 0;

constexpr int kBoundsBox = 4;

// A rotation from one orientation to another (x and z parts of the quaternion) that is a turn about
// the world's up axis.
bool AboutUp(float x, float z) {
  constexpr float kTolerance = 1e-5f;
  return std::fabs(x) < kTolerance && std::fabs(z) < kTolerance;
}

// Same place, and the new rotation differs from the old only by a turn about the world's up axis.
bool TurnedAboutUp(const btTransform& from, const btTransform& to) {
  if (!(from.getOrigin() == to.getOrigin())) return false;
  const btQuaternion delta = to.getRotation() * from.getRotation().inverse();
  return AboutUp(delta.x(), delta.z());
}

// The pose a rigid body is moved to by code, in the body and in the motion state it is read back from.
void Place(btRigidBody& body, const btTransform& pose) {
  body.setWorldTransform(pose);
  body.getMotionState()->setWorldTransform(pose);
}

float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

ShapeKey KeyOf(const Collider& c, Vector3 scale) {
  Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return {1, Vector3::Scale(box->Size(), s) * 0.5f, {}};
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) return {2, {sphere->Radius() * MaxAbs(s), 0, 0}, {}};
  if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    int axis = std::clamp(cap->Direction(), 0, 2);
    float r = cap->Radius() * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float h = std::max(cap->Height() * s[axis] - 2 * r, 0.0f);
    return {3, {r, h, static_cast<float>(axis)}, {}};
  }
  // Unknown collider kinds take their world bounds as a box, which every move can change.
  return {kBoundsBox, c.GetBounds().extents, {}};
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& k) {
  switch (k.kind) {
    case 2: return std::make_unique<btSphereShape>(k.a.x);
    case 3: {
      int axis = static_cast<int>(k.a.z);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(k.a.x, k.a.y);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(k.a.x, k.a.y);
      return std::make_unique<btCapsuleShape>(k.a.x, k.a.y);
    }
    default: return std::make_unique<btBoxShape>(ToBt(k.a));
  }
}

// Bullet walks every collision object in several places of a step, though objects without a body never
// change there (they are added asleep, and nothing wakes them). These walks go over the bodies only.
class StepWorld : public btDiscreteDynamicsWorld {
public:
  StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* config, const std::vector<Entry*>& bodies)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), bodies_(bodies) {}

  void updateAabbs() override {
    for (Entry* e : bodies_)
      if (e->object && e->object->isActive()) updateSingleAabb(e->object.get());
  }

protected:
  void saveKinematicState(btScalar timeStep) override {
    for (Entry* e : bodies_) {
      btRigidBody* body = btRigidBody::upcast(e->object.get());
      if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
      // A kinematic body left where it was (a hazard zone) would get the same pose and velocities it
      // already has.
      KinematicState& k = e->kinematic;
      const btTransform& placed = static_cast<btDefaultMotionState*>(body->getMotionState())->m_graphicsWorldTrans;
      if (k.still && k.step == timeStep && SameBytes(k.placed, placed) && k.Holds(*body)) continue;
      const btTransform before = body->getInterpolationWorldTransform();
      body->saveKinematicState(timeStep);
      k.placed = placed;
      k.step = timeStep;
      k.Note(*body);
      k.still = SameBytes(before, body->getInterpolationWorldTransform());
    }
  }

  // A sleeping body has no velocity: its predicted pose is where it is, and a body woken later in the
  // step is integrated from its pose, not from the prediction.
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }

  // With every simulated body asleep and no kinematic body that pushes (hazard zones are triggers), the
  // island pass leaves every body as it is and the solver is handed nothing; both are passed over.
  void calculateSimulationIslands() override {
    idle_ = NothingToSolve();
    if (!idle_) btDiscreteDynamicsWorld::calculateSimulationIslands();
  }
  void solveConstraints(btContactSolverInfo& info) override {
    if (!idle_) btDiscreteDynamicsWorld::solveConstraints(info);
  }

private:
  bool NothingToSolve() const {
    if (getNumConstraints() > 0 || m_actions.size() > 0) return false;
    for (const Entry* e : bodies_) {
      const btRigidBody* body = btRigidBody::upcast(e->object.get());
      if (!body) continue;
      // A kinematic body that pushes wakes the sleepers it meets; a sleeper's island stays asleep.
      if (body->isKinematicObject() ? body->hasContactResponse() : body->getActivationState() != ISLAND_SLEEPING)
        return false;
    }
    return true;
  }

  const std::vector<Entry*>& bodies_;
  bool idle_ = false;
};

// Tests the overlapping pairs, passing over a pair of two objects the simulation never moves (static
// objects and kinematic bodies: a hazard zone on the road it covers) while neither was placed anew
// since the pair was last tested. Such a test starts from the contacts it left and finds the same
// ones again, so the pair's contacts stay as they are; the solver never sees such a pair.
class StepDispatcher : public btCollisionDispatcher {
public:
  explicit StepDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&StepDispatcher::Near);
  }

  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override {
    // Every pair with a kinematic body is tested at every step (such bodies never sleep), so what the
    // last step noted covers every such pair still overlapping.
    tested_.swap(testing_);
    testing_.clear();
    std::sort(tested_.begin(), tested_.end(), [](const Tested& x, const Tested& y) { return x.algorithm < y.algorithm; });
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
  }

private:
  struct Tested {
    const btCollisionAlgorithm* algorithm = nullptr;
    const btCollisionObject* a = nullptr;
    const btCollisionObject* b = nullptr;
    btTransform poseA, poseB;
  };

  const Tested* LastTested(const btCollisionAlgorithm* algorithm) const {
    auto it = std::lower_bound(tested_.begin(), tested_.end(), algorithm,
                               [](const Tested& t, const btCollisionAlgorithm* a) { return t.algorithm < a; });
    return it != tested_.end() && it->algorithm == algorithm ? &*it : nullptr;
  }

  static bool Fixed(const btCollisionObject& o) { return o.isStaticOrKinematicObject(); }

  static void Near(btBroadphasePair& pair, btCollisionDispatcher& base, const btDispatcherInfo& info) {
    auto& self = static_cast<StepDispatcher&>(base);
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a || !b || !Fixed(*a) || !Fixed(*b)) {
      defaultNearCallback(pair, base, info);
      return;
    }
    // A pair without an algorithm is new: its contacts are still to be found.
    if (pair.m_algorithm) {
      const Tested* last = self.LastTested(pair.m_algorithm);
      if (last && last->a == a && last->b == b && SameBytes(last->poseA, a->getWorldTransform()) &&
          SameBytes(last->poseB, b->getWorldTransform())) {
        self.testing_.push_back(*last);
        return;
      }
    }
    defaultNearCallback(pair, base, info);
    if (pair.m_algorithm)
      self.testing_.push_back(Tested{pair.m_algorithm, a, b, a->getWorldTransform(), b->getWorldTransform()});
  }

  // Pairs of fixed objects with their algorithm (one per live pair), as the last step and this one
  // tested or passed them; the last step's sorted by algorithm. Kept from step to step so a step
  // allocates nothing.
  std::vector<Tested> tested_, testing_;
};

// Which pairs the broadphase hands on. Bullet puts kinematic bodies in the static group, so they would
// never meet a collider without a body; a kinematic body is paired with static objects and other
// kinematic bodies only where one of the two is a trigger (a rider passing a hazard zone), never with
// the floors it stands on.
class PairFilter : public btOverlapFilterCallback {
public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) && (b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return true;
    auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    if (!oa || !ob) return false;
    if (!oa->isKinematicObject() && !ob->isKinematicObject()) return false;
    return !oa->hasContactResponse() || !ob->hasContactResponse();
  }
};

class World {
public:
  World()
      : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_, bodies_) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.getPairCache()->setOverlapFilterCallback(&pairFilter_);
    // Static objects keep their bounds until they move; the sync refreshes those that did.
    world_.setForceUpdateAllAabbs(false);
    // A body at rest falls asleep after 0.4 s, as in the engine the content was made for (Bullet's own
    // default is 2 s): coins that came to rest on a roof stop costing steps sooner.
    gDeactivationTime = btScalar(0.4);
  }
  ~World() {
    for (auto& [c, e] : entries_)
      if (e->object) world_.removeCollisionObject(e->object.get());
  }

  btDiscreteDynamicsWorld& Bt() { return world_; }

  void Register(Collider* c) {
    if (entries_.count(c)) return;
    auto e = std::make_unique<Entry>();
    e->collider = c;
    e->serial = ++registered_;
    order_.push_back(e.get());
    entries_[c] = std::move(e);
    dirty_ = true;
  }

  void Unregister(Collider* c) {
    auto it = entries_.find(c);
    if (it == entries_.end()) return;
    if (it->second->object) world_.removeCollisionObject(it->second->object.get());
    std::erase(order_, it->second.get());
    if (it->second->pending) std::erase(pending_, it->second.get());
    if (it->second->dynamic) std::erase(dynamic_, it->second.get());
    if (it->second->hasBody) std::erase(bodies_, it->second.get());
    entries_.erase(it);
    std::erase_if(touching_, [c](const Pair& p) { return p.first == c || p.second == c; });
    lastValid_ = false;
  }

  std::size_t Count() const { return entries_.size(); }

  // A rigidbody on `n` came or went: its colliders look for their body again.
  void BodyChangedOn(const Node* n) {
    ++rigidbodyEpoch;
    if (!n) return;
    for (Component* c : n->Components()) {
      auto* collider = dynamic_cast<Collider*>(c);
      if (!collider) continue;
      if (auto it = entries_.find(collider); it != entries_.end()) it->second->bodyStale = true;
    }
  }

  btRigidBody* BodyFor(const Rigidbody* rb) {
    for (auto& [c, e] : entries_)
      if (e->body.Get() == rb) return btRigidBody::upcast(e->object.get());
    return nullptr;
  }

  void SyncIfStale() {
    std::int64_t frame = Time::FrameCount();
    if (dirty_ || frame != syncedFrame_)
      Sync();
    else
      FlushPending(nullptr);  // a step this frame may have left moved static objects unwritten
  }

  void Sync() {
    SyncEntries();
    FlushPending(nullptr);
    world_.updateAabbs();
  }

  void Step(float dt) {
    // Static objects only matter to a step with an awake body (static pairs are never tested and
    // sleeping bodies ignore static objects); those left unsynced are still stale for the next sync.
    // A kinematic body (a hazard zone) can meet any moved object, so every move is looked at.
    if (dirty_ || syncedEpoch_ != rigidbodyEpoch || AnyAwake() || AnyKinematic()) {
      SyncEntries();
    } else {
      for (Entry* e : bodies_) SyncEntry(*e);
      if (AnyAwake()) SyncEntries();
    }
    // With every body asleep and none kinematic a step would move nothing and find no new contact.
    if (bodies_.size() == dynamic_.size() && !AnyAwake()) return;
    FlushPending(&dt);
    world_.stepSimulation(dt, 0, dt);
    for (Entry* e : dynamic_) WriteBack(*e);
    Contacts();
  }

  // Every hit of the ray in Bullet's order, filtered.
  std::vector<RaycastHit> RayAll(const Ray& ray, float maxDistance, const Physics::Filter& filter) {
    SyncIfStale();
    std::vector<RaycastHit> out;
    float length = std::min(maxDistance, 1e7f);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
    btCollisionWorld::AllHitsRayResultCallback cb(from, to);
    world_.rayTest(from, to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
      auto* c = static_cast<Collider*>(cb.m_collisionObjects[i]->getUserPointer());
      if (!c || (filter && !filter(*c))) continue;
      RaycastHit h;
      h.collider = c;
      h.distance = cb.m_hitFractions[i] * length;
      h.point = FromBt(cb.m_hitPointWorld[i]);
      out.push_back(h);
    }
    return out;
  }

private:
  // The common case of a full sync, kept small so the walk over every collider stays cheap: a
  // static object that neither moved nor changed.
  static bool StaticUnchanged(const Entry& e, bool collidersChanged) {
    if (!e.object || e.hasBody || e.bodyStale || e.wanted) return false;
    if (collidersChanged && e.colliderRevision != e.collider->Revision()) return false;
    const Node* n = e.collider->GetNode();
    return n && !n->TransformChangedSince(e.synced);
  }

  // A static object whose pending pose is not worked out yet, and which since then was only carried
  // by its top object (moved or turned, not scaled): there is nothing new to note about it.
  static bool StillCarried(Entry& e, bool collidersChanged) {
    if (!e.poseStale || !e.anchor || e.bodyStale || e.wanted) return false;
    if (collidersChanged && e.colliderRevision != e.collider->Revision()) return false;
    if (!CarriedByAnchor(e)) return false;
    e.carriedAt = Node::TransformClock();
    return true;
  }

  // Since its pose was last worked out, only its unscaled top object moved the object.
  static bool CarriedByAnchor(const Entry& e) {
    const Node* n = e.collider->GetNode();
    if (!n || !e.anchor || n->TransformChangedBelow(e.anchor, e.anchorStamp)) return false;
    return !e.anchor->Parent() && e.anchor->LocalScale() == e.anchorScale;
  }

  void SyncEntries() {
    const bool collidersChanged = Collider::Changes() != syncedChanges_;
    for (Entry* e : order_)
      if (!StaticUnchanged(*e, collidersChanged) && !StillCarried(*e, collidersChanged)) SyncEntry(*e);
    syncedChanges_ = Collider::Changes();
    syncedFrame_ = Time::FrameCount();
    syncedEpoch_ = rigidbodyEpoch;
    dirty_ = false;
  }

  bool AnyKinematic() const { return bodies_.size() != dynamic_.size(); }

  bool AnyAwake() const {
    for (const Entry* e : dynamic_)
      if (e->object && e->object->isActive()) return true;
    return false;
  }

  static Quaternion WorldRotationOf(const Node& n) {
    const Node* p = n.Parent();
    return p ? p->Rotation() * n.LocalRotation() : n.LocalRotation();
  }

  // Through the parent's world pose, which stays cached while only the object itself moves (a
  // rider's collider under its moving root), instead of the object's own world matrix.
  static btTransform PoseOf(const Collider& c, Node& n, Quaternion* rotation = nullptr) {
    const Vector3 local = n.LocalPosition() + n.LocalRotation() * Vector3::Scale(c.Center(), n.LocalScale());
    const Node* p = n.Parent();
    const Quaternion q = WorldRotationOf(n);
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(p ? p->TransformPoint(local) : local));
    t.setRotation(ToBt(q));
    if (rotation) *rotation = q;
    return t;
  }

  static void NoteWritten(Entry& e, const Node& n, const btTransform& pose, Quaternion rotation) {
    e.lastWritten = pose;
    e.lastRotation = rotation;
    e.lastLocalPosition = n.LocalPosition();
    e.lastLocalScale = n.LocalScale();
    e.lastParent = n.Parent();
    e.spun = false;
  }

  // Only the object's own rotation changed since lastWritten, by a turn about the world's up axis,
  // and its collider sits on its origin: the pose kept its place. `since`: the last sync, after which
  // the parents must not have changed.
  static bool SpunInPlace(const Entry& e, const Node& n, std::uint64_t since) {
    const Vector3 c = e.collider->Center();
    if (c.x != 0 || c.y != 0 || c.z != 0) return false;
    const Node* p = n.Parent();
    if (p != e.lastParent || (p && p->TransformChangedSince(since))) return false;
    const Vector3 at = n.LocalPosition(), scale = n.LocalScale();
    if (!SameBits(at, e.lastLocalPosition) || !SameBits(scale, e.lastLocalScale)) return false;
    const Quaternion delta = WorldRotationOf(n) * Quaternion::Inverse(e.lastRotation);
    return AboutUp(delta.x, delta.z);
  }

  void Build(Entry& e, Node& n, const ShapeKey& key, Rigidbody* body) {
    if (e.object) world_.removeCollisionObject(e.object.get());
    if (e.pending) std::erase(pending_, &e);
    e.pending = false;
    e.poseStale = false;
    if (e.dynamic) std::erase(dynamic_, &e);
    if (e.hasBody) std::erase(bodies_, &e);
    e.dynamic = body && !body->IsKinematic();
    if (e.dynamic) dynamic_.push_back(&e);
    if (body) bodies_.push_back(&e);
    e.object.reset();
    e.motion.reset();
    e.key = key;
    e.shape = MakeShape(key);
    e.body = body;
    e.hasBody = body != nullptr;
    e.bodyRevision = body ? body->Revision() : -1;
    e.trigger = e.collider->IsTrigger();
    Quaternion poseRotation;
    btTransform pose = PoseOf(*e.collider, n, &poseRotation);
    if (body) {
      bool kinematic = body->IsKinematic();
      float mass = kinematic ? 0.0f : body->Mass();
      btVector3 inertia(0, 0, 0);
      if (mass > 0) e.shape->calculateLocalInertia(mass, inertia);
      e.motion = std::make_unique<btDefaultMotionState>(pose);
      btRigidBody::btRigidBodyConstructionInfo info(mass, e.motion.get(), e.shape.get(), inertia);
      auto rb = std::make_unique<btRigidBody>(info);
      int k = body->Constraints();
      rb->setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
      rb->setAngularFactor(btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
      if (kinematic) {
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setActivationState(DISABLE_DEACTIVATION);
      }
      if (e.trigger) rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      rb->setUserPointer(e.collider);
      rb->setUserIndex(e.serial);
      btRigidBody* raw = rb.get();
      e.object = std::move(rb);
      world_.addRigidBody(raw);
      if (!body->UseGravity()) {
        raw->setFlags(raw->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        raw->setGravity(btVector3(0, 0, 0));
      }
      if (!kinematic) {
        raw->setLinearVelocity(ToBt(body->Velocity()) * raw->getLinearFactor());
        raw->setAngularVelocity(ToBt(body->AngularVelocity()));
      }
    } else {
      auto obj = std::make_unique<btCollisionObject>();
      obj->setCollisionShape(e.shape.get());
      obj->setWorldTransform(pose);
      if (e.trigger) obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      obj->setUserPointer(e.collider);
      obj->setUserIndex(e.serial);
      btCollisionObject* raw = obj.get();
      e.object = std::move(obj);
      // Asleep, so the per-step bounds update passes over it.
      raw->setActivationState(ISLAND_SLEEPING);
      world_.addCollisionObject(raw, btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    NoteWritten(e, n, pose, poseRotation);
    e.shape->getBoundingSphere(e.boundCenter, e.boundRadius);
  }

  void SyncEntry(Entry& e) {
    Node* n = e.collider->GetNode();
    if (!n) return;
    if (e.bodyStale) {
      Rigidbody* found = n->GetComponent<Rigidbody>();
      e.wanted = found && found->IsActiveAndEnabled() ? found : nullptr;
      e.bodyStale = false;
    }
    Rigidbody* body = e.wanted.Get();
    // Nothing to do for an object that neither moved nor changed: most colliders, every step.
    bool moved = !e.object || n->TransformChangedSince(e.synced);
    bool reshaped = e.colliderRevision != e.collider->Revision();
    const bool sameBody = body == e.body.Get() && e.hasBody == (body != nullptr);
    if (!moved && !reshaped && sameBody && (!body || body->Revision() == e.bodyRevision)) return;
    const std::uint64_t now = Node::TransformClock();
    const std::uint64_t since = e.synced;
    // A sleeping body only spun in place (a coin turning on a roof) keeps its shape and its body.
    if (moved && !reshaped && sameBody && e.dynamic && body->Revision() == e.bodyRevision &&
        e.key.kind != kBoundsBox && e.trigger == e.collider->IsTrigger() && !e.object->isActive() &&
        SpunInPlace(e, *n, since)) {
      e.synced = now;
      e.spun = true;
      if (!e.pending) pending_.push_back(&e);
      e.pending = true;
      return;
    }
    ShapeKey key = e.key;
    if (reshaped || !e.object) {
      e.scale = n->LossyScale();
      key = KeyOf(*e.collider, e.scale);
    } else if (moved) {
      // Most moves keep the scale, and with it the shape.
      if (Vector3 scale = n->LossyScale(); !(scale == e.scale) || e.key.kind == kBoundsBox) {
        e.scale = scale;
        key = KeyOf(*e.collider, scale);
      }
    }
    e.colliderRevision = e.collider->Revision();
    bool rebuild = !e.object || !(key == e.key) || !sameBody ||
                   (body && body->Revision() != e.bodyRevision) || e.trigger != e.collider->IsTrigger();
    e.synced = now;
    if (rebuild) {
      Build(e, *n, key, body);
      return;
    }
    if (!moved) return;
    auto* rb = btRigidBody::upcast(e.object.get());
    if (!rb) {
      // Worked out and written when something can notice: a query, or a step with an awake body near.
      e.poseStale = true;
      if (!e.pending) pending_.push_back(&e);
      e.pending = true;
      return;
    }
    Quaternion rotation;
    btTransform pose = PoseOf(*e.collider, *n, &rotation);
    if (!body->IsKinematic()) {
      // A dynamic body follows its object only when game code moved the object since the last step.
      if (pose == e.lastWritten) return;
      Place(*rb, pose);
      if (TurnedAboutUp(e.lastWritten, pose)) {
        // Spinning in place (a coin on a roof) cannot change how a body rests, so it may still fall
        // asleep; only its bounds need refreshing, for queries and for bodies that come near.
        if (!e.pending) pending_.push_back(&e);
        e.pending = true;
      } else {
        rb->activate(true);
      }
    } else {
      Place(*rb, pose);
    }
    NoteWritten(e, *n, pose, rotation);
  }

  // The pending pose of a static object, and the sphere around its top object that holds it.
  void RefreshPose(Entry& e) {
    e.poseStale = false;
    e.carriedAt = kNever;
    Node* n = e.collider->GetNode();
    if (!n) return;
    e.lastWritten = PoseOf(*e.collider, *n);
    const Node* top = n;
    while (top->Parent()) top = top->Parent();
    // Only a shape sized for the object's present scale may be carried on unchecked (see StillCarried).
    e.anchor = n->LossyScale() == e.scale ? top : nullptr;
    e.anchorRadius = (e.lastWritten * e.boundCenter - ToBt(top->LocalPosition())).length() + e.boundRadius;
    e.anchorScale = top->LocalScale();
    e.anchorStamp = Node::TransformClock();
  }

  // Where a stale pose can be at most: false when only its top object moved, and not near enough.
  static bool MayBeNear(const Entry& e, const std::vector<std::pair<btVector3, btVector3>>& reach) {
    // Nothing moved since this step's sync found it carried.
    if (e.carriedAt != Node::TransformClock() && !CarriedByAnchor(e)) return true;
    const btVector3 at = ToBt(e.anchor->LocalPosition());
    const btScalar r2 = e.anchorRadius * e.anchorRadius;
    for (const auto& [lo, hi] : reach) {
      // Most boxes lie far off along x already; that square alone is part of the whole.
      const btScalar dx = std::clamp(at.x(), lo.x(), hi.x()) - at.x();
      if (dx * dx > r2) continue;
      const btVector3 closest(std::clamp(at.x(), lo.x(), hi.x()), std::clamp(at.y(), lo.y(), hi.y()),
                              std::clamp(at.z(), lo.z(), hi.z()));
      if ((closest - at).length2() <= r2) return true;
    }
    return false;
  }

  // Moving a static object in Bullet's broadphase is its most expensive update, and objects without a
  // body move every frame (riders). Static pairs are never tested with each other and sleeping bodies
  // do not collide with static objects, so a moved static object only matters to queries and to awake
  // bodies. With a step length, only the pending objects whose old or new bounds come near an awake
  // or kinematic body's reach this step are written; without one (a query) all are.
  void FlushPending(const float* stepLength) {
    if (pending_.empty()) return;
    std::vector<std::pair<btVector3, btVector3>>& reach = reach_;
    reach.clear();
    if (stepLength) {
      // Kinematic bodies never sleep and reach as far as awake ones.
      for (Entry* e : bodies_) {
        auto* rb = btRigidBody::upcast(e->object.get());
        if (!rb || !rb->isActive()) continue;
        btVector3 lo, hi;
        rb->getCollisionShape()->getAabb(rb->getWorldTransform(), lo, hi);
        const btScalar grow = rb->getLinearVelocity().length() * *stepLength + btScalar(0.5);
        reach.emplace_back(lo - btVector3(grow, grow, grow), hi + btVector3(grow, grow, grow));
      }
    }
    // Bullet's box overlap test, stopping at the first axis that parts them.
    auto near = [&reach](const btVector3& lo, const btVector3& hi) {
      for (const auto& [a, b] : reach)
        if (!(lo.x() > b.x() || hi.x() < a.x()) && !(lo.z() > b.z() || hi.z() < a.z()) &&
            !(lo.y() > b.y() || hi.y() < a.y()))
          return true;
      return false;
    };
    std::size_t kept = 0;
    for (Entry* e : pending_) {
      if (e->spun) {
        // Wherever it turned, it stays inside the sphere about its place.
        bool write = !stepLength || e->object->isActive();
        if (!write) {
          const btVector3& at = e->lastWritten.getOrigin();
          const btScalar extent = e->boundCenter.length() + e->boundRadius;
          const btVector3 r(extent, extent, extent);
          write = near(at - r, at + r);
        }
        if (write) {
          WriteSpun(*e);
        } else {
          pending_[kept++] = e;
        }
        continue;
      }
      bool write = !stepLength;
      if (!write) {
        // Where Bullet has it now, then where it is.
        const btBroadphaseProxy* proxy = e->object->getBroadphaseHandle();
        write = proxy && near(proxy->m_aabbMin, proxy->m_aabbMax);
        if (!write && e->poseStale && !MayBeNear(*e, reach)) {
          pending_[kept++] = e;
          continue;
        }
      }
      if (e->poseStale) RefreshPose(*e);
      if (!write) {
        btVector3 lo, hi;
        e->shape->getAabb(e->lastWritten, lo, hi);
        write = near(lo, hi);
      }
      if (!write) {
        pending_[kept++] = e;
        continue;
      }
      e->pending = false;
      if (!e->dynamic) e->object->setWorldTransform(e->lastWritten);
      world_.updateSingleAabb(e->object.get());
    }
    pending_.resize(kept);
  }

  void WriteSpun(Entry& e) {
    e.pending = false;
    Node* n = e.collider->GetNode();
    if (!n) return;
    Quaternion rotation;
    const btTransform pose = PoseOf(*e.collider, *n, &rotation);
    Place(*btRigidBody::upcast(e.object.get()), pose);
    NoteWritten(e, *n, pose, rotation);
    world_.updateSingleAabb(e.object.get());
  }

  void WriteBack(Entry& e) {
    auto* rb = btRigidBody::upcast(e.object.get());
    Rigidbody* body = e.body.Get();
    Node* n = e.collider->GetNode();
    // A sleeping body did not move: its object already holds its pose.
    if (!rb || !body || body->IsKinematic() || !n || !rb->isActive()) return;
    btTransform t;
    rb->getMotionState()->getWorldTransform(t);
    Quaternion q = FromBt(t.getRotation());
    n->SetRotation(q);
    n->SetPosition(FromBt(t.getOrigin()) - q * Vector3::Scale(e.collider->Center(), n->LossyScale()));
    Quaternion rotation;
    const btTransform pose = PoseOf(*e.collider, *n, &rotation);
    NoteWritten(e, *n, pose, rotation);
    e.synced = Node::TransformClock();  // our own write is not a move by game code
  }

  static void Notify(Collider* self, Collider* other, bool trigger, bool enter, Vector3 point) {
    Node* n = self->GetNode();
    if (!n) return;
    // Copy: a handler may add or remove components.
    std::vector<Component*> comps = n->Components();
    for (Component* comp : comps) {
      auto* h = dynamic_cast<CollisionHandler*>(comp);
      if (!h || !comp->IsActiveAndEnabled()) continue;
      if (!trigger) h->OnCollisionEnter(Collision{other, point});
      else if (enter) h->OnTriggerEnter(other);
      else h->OnTriggerExit(other);
    }
  }

  void Contacts() {
    // Pairs touching now, sorted by registration (never by address, which differs between runs);
    // of several manifolds of one pair the last gives the point.
    contacts_.clear();
    int count = dispatcher_.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      auto* a = static_cast<Collider*>(m->getBody0()->getUserPointer());
      auto* b = static_cast<Collider*>(m->getBody1()->getUserPointer());
      if (!a || !b) continue;
      int sa = m->getBody0()->getUserIndex(), sb = m->getBody1()->getUserIndex();
      if (sb < sa) {
        std::swap(a, b);
        std::swap(sa, sb);
      }
      contacts_.push_back({Pair{a, b, sa, sb}, FromBt(m->getContactPoint(0).getPositionWorldOnA())});
    }
    // The same pairs touching in the same manifold order as at the last step: the same pairs touch,
    // and nothing entered or left.
    if (lastValid_ && contacts_.size() == last_.size() &&
        std::equal(contacts_.begin(), contacts_.end(), last_.begin(),
                   [](const Contact& c, const Pair& p) { return c.pair == p; }))
      return;
    last_.clear();
    for (const Contact& c : contacts_) last_.push_back(c.pair);
    lastValid_ = true;
    std::stable_sort(contacts_.begin(), contacts_.end(),
                     [](const Contact& x, const Contact& y) { return x.pair < y.pair; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < contacts_.size(); ++i) {
      if (kept > 0 && contacts_[kept - 1].pair == contacts_[i].pair)
        contacts_[kept - 1] = contacts_[i];
      else
        contacts_[kept++] = contacts_[i];
    }
    contacts_.resize(kept);
    // Most steps the same pairs touch as before: nothing entered, nothing left.
    if (contacts_.size() == touching_.size() &&
        std::equal(contacts_.begin(), contacts_.end(), touching_.begin(),
                   [](const Contact& c, const Pair& p) { return c.pair == p; }))
      return;
    std::vector<Contact> entered;
    std::vector<Pair> left, now;
    now.reserve(contacts_.size());
    for (const Contact& c : contacts_) {
      now.push_back(c.pair);
      if (!std::binary_search(touching_.begin(), touching_.end(), c.pair)) entered.push_back(c);
    }
    for (const Pair& p : touching_)
      if (!std::binary_search(now.begin(), now.end(), p)) left.push_back(p);
    touching_ = std::move(now);
    // Handlers may destroy colliders: check each side is still registered before calling it.
    auto alive = [this](Collider* c) { return entries_.count(c) != 0; };
    for (const Contact& c : entered) {
      Collider* a = c.pair.first;
      Collider* b = c.pair.second;
      bool trigger = a->IsTrigger() || b->IsTrigger();
      Vector3 pt = c.point;
      if (alive(a) && alive(b)) Notify(a, b, trigger, true, pt);
      if (alive(a) && alive(b)) Notify(b, a, trigger, true, pt);
    }
    for (const Pair& p : left) {
      Collider* a = p.first;
      Collider* b = p.second;
      if (!(a->IsTrigger() || b->IsTrigger())) continue;
      if (alive(a) && alive(b)) Notify(a, b, true, false, {});
      if (alive(a) && alive(b)) Notify(b, a, true, false, {});
    }
  }

  PairFilter pairFilter_;
  btDefaultCollisionConfiguration config_;
  StepDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::vector<Entry*> bodies_;   // entries built with a rigidbody (simulated or kinematic)
  StepWorld world_;
  std::unordered_map<Collider*, std::unique_ptr<Entry>> entries_;
  std::vector<Entry*> order_;  // registration order; owned by entries_
  std::vector<Entry*> pending_;  // static objects whose moved pose is not written yet
  std::vector<Entry*> dynamic_;  // entries built as simulated bodies, in build order
  std::uint64_t syncedEpoch_ = ~std::uint64_t{0};
  std::uint64_t syncedChanges_ = ~std::uint64_t{0};  // Collider::Changes() at the last full sync  // rigidbody epoch at the last full sync
  // Two colliders in contact, the one registered first first; compared by registration numbers.
  struct Pair {
    Collider* first;
    Collider* second;
    int firstSerial;
    int secondSerial;
    bool operator==(const Pair& o) const { return firstSerial == o.firstSerial && secondSerial == o.secondSerial; }
    bool operator<(const Pair& o) const {
      return firstSerial != o.firstSerial ? firstSerial < o.firstSerial : secondSerial < o.secondSerial;
    }
  };
  struct Contact {
    Pair pair;
    Vector3 point;
  };
  std::vector<Pair> touching_;  // sorted
  // The last step's touching pairs in manifold order; while valid, touching_ holds them sorted.
  std::vector<Pair> last_;
  bool lastValid_ = false;
  std::vector<Contact> contacts_;  // reused by every step
  std::vector<std::pair<btVector3, btVector3>> reach_;  // awake bodies' reach, reused by every flush
  std::int64_t syncedFrame_ = -1;
  int registered_ = 0;
  bool dirty_ = true;
};

// Never destroyed: colliders of objects that outlive main still unregister from it.
World& TheWorld() {
  static World* world = new World();
  return *world;
}

Engine* attachedEngine = nullptr;
// Owned by the hook's handler: it expires with the engine's hooks, so a later engine at the same
// address is attached again.
std::weak_ptr<int> attachedToken;

}  // namespace

Vector3 Physics::Gravity() { return FromBt(TheWorld().Bt().getGravity()); }
void Physics::SetGravity(Vector3 g) { TheWorld().Bt().setGravity(ToBt(g)); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, const Filter& filter) {
  std::vector<RaycastHit> all = TheWorld().RayAll(ray, maxDistance, filter);
  if (all.empty()) return false;
  hit = *std::min_element(all.begin(), all.end(),
                          [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, const Filter& filter) {
  return TheWorld().RayAll(ray, maxDistance, filter);
}

void Physics::SyncTransforms() { TheWorld().Sync(); }
void Physics::Simulate(float dt) { TheWorld().Step(dt); }
std::size_t Physics::ColliderCount() { return TheWorld().Count(); }
void Physics::Register(Collider* c) { TheWorld().Register(c); }
void Physics::Unregister(Collider* c) { TheWorld().Unregister(c); }

void Physics::Attach(Engine& engine) {
  if (attachedEngine == &engine && !attachedToken.expired()) return;
  attachedEngine = &engine;
  auto token = std::make_shared<int>(0);
  attachedToken = token;
  engine.Hook(Stage::Physics).Subscribe([token](float dt) { Physics::Simulate(dt); });
}

// Rigidbody

Vector3 Rigidbody::Velocity() const {
  btRigidBody* b = TheWorld().BodyFor(this);
  return b ? FromBt(b->getLinearVelocity()) : velocity_;
}
void Rigidbody::SetVelocity(Vector3 v) {
  velocity_ = v;
  if (btRigidBody* b = TheWorld().BodyFor(this)) {
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    b->activate(true);
  }
}
Vector3 Rigidbody::AngularVelocity() const {
  btRigidBody* b = TheWorld().BodyFor(this);
  return b ? FromBt(b->getAngularVelocity()) : angularVelocity_;
}
void Rigidbody::SetAngularVelocity(Vector3 v) {
  angularVelocity_ = v;
  if (btRigidBody* b = TheWorld().BodyFor(this)) {
    b->setAngularVelocity(ToBt(v));
    b->activate(true);
  }
}
void Rigidbody::OnEnable() {
  if (Engine* e = Engine::Current()) Physics::Attach(*e);
  TheWorld().BodyChangedOn(GetNode());
  MarkChanged();
}
void Rigidbody::OnDisable() {
  TheWorld().BodyChangedOn(GetNode());
  MarkChanged();
}

}  // namespace engine
