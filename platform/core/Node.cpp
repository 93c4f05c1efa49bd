/*
 * Maintains the tree of nodes, with their order, name paths and components, and converts between
 * local and world transforms. Only local position, rotation and scale are stored as truth; world
 * values are computed on demand and cached, with transformClock_ telling when a cache must be
 * checked again. World setters convert through the parent's world values and then assign the local
 * ones. Reparenting keeps parent links, child lists and scene roots in step before it notifies the
 * engine.
 */
#include "platform/core/Node.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/EngineInternal.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {

Node::Node(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Node::~Node() = default;

Node* Node::Create(std::string name) {
  Engine* e = Engine::Current();
  return e ? e->CreateNode(std::move(name)) : nullptr;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The flag is stored in every case, but the engine hears of it only for a live node that is not
  // being destroyed.
  if (!destroying_ && IsAlive()) engine_->OnHierarchyActivityChanged(this);
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

// The walk starts at the node itself, so a node counts as its own child; SetParent thereby also
// refuses a node as its own parent.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

bool Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  if (!IsAlive() || destroying_) return false;
  if (parent && (!parent->IsAlive() || parent->destroying_ || parent->engine_ != engine_)) return false;
  // Accepting this would close a loop, and walks up the parents, as in Root(), would never end.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Cannot set the parent of '" + name_ + "' to an object below it");
    return false;
  }
  Vector3 pos, scale;
  Quaternion rot;
  // World values have to be read before the links change, since they are computed through the old
  // parent.
  if (worldPositionStays) {
    pos = Position();
    rot = Rotation();
    scale = LossyScale();
  }
  if (parent_)
    std::erase(parent_->children_, this);
  else if (scene_)
    scene_->RemoveRoot(this);
  parent_ = parent;
  TouchRotation();
  if (parent) {
    parent->children_.push_back(this);
    if (parent->scene_ != scene_) engine_->NoteSceneRoot(this, parent->scene_);
  } else if (scene_) {
    scene_->roots_.push_back(this);
  }
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    // The new local scale is the ratio per axis: world 6 under a parent of 2 gives 3. An axis on
    // which the parent has scale 0 cannot be restored and becomes 0.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    Touch();
  }
  engine_->OnHierarchyActivityChanged(this);
  return true;
}

int Node::SiblingIndex() const {
  const std::vector<Node*>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Node::SetSiblingIndex(int index) {
  std::vector<Node*>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  auto it = std::find(list->begin(), list->end(), this);
  if (it == list->end()) return;
  list->erase(it);
  // The index counts positions after the node has been taken out. Moving A to 2 in A, B, C leaves
  // B, C, and inserting at 2 gives B, C, A.
  int clamped = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + clamped, this);
}

// The large index is clamped to the end of the list.
void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  std::size_t start = 0;
  while (cur && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view part = path.substr(start, slash - start);
    start = slash + 1;
    // Empty parts are skipped, so leading, trailing and doubled slashes do not matter, and an
    // empty path returns this node. Among children of the same name the first wins.
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (Node* c : cur->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    cur = next;
  }
  return const_cast<Node*>(cur);
}

// Starts with the root's own name, whereas Find looks for its first part among the children of the
// node it is called on.
std::string Node::Path() const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name_;
  }
  return out;
}

Node::WorldCache& Node::World() const {
  const std::uint64_t now = transformClock_;
  if (world_.at != now) {
    // A stamp of 0 means never filled. When the clock has moved but nothing relevant changed, the
    // cached values stay valid and just get the new stamp, so further calls at this clock value
    // cost one comparison.
    if (world_.at == 0 || TransformChangedSince(world_.at)) world_.has = 0;
    world_.at = now;
  }
  return world_;
}

const Matrix4x4& Node::WorldMatrix() const {
  WorldCache& w = World();
  if (!(w.has & WorldCache::kMatrix)) {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    for (const Node* p = parent_; p; p = p->parent_)
      m = Matrix4x4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
    w.matrix = m;
    w.has |= WorldCache::kMatrix;
  }
  return w.matrix;
}

const Matrix4x4& Node::WorldInverse() const {
  WorldCache& w = World();
  if (!(w.has & WorldCache::kInverse)) {
    w.inverse = WorldMatrix().Inverse();
    w.has |= WorldCache::kInverse;
  }
  return w.inverse;
}

Vector3 Node::Position() const {
  if (!parent_) return localPosition_;
  // Uses the parent's matrix alone: a node's own rotation and scale do not affect where it stands.
  return parent_->WorldMatrix().MultiplyPoint3x4(localPosition_);
}

void Node::SetPosition(Vector3 p) {
  // Under a parent with a zero scale the inverse is the zero matrix, so the local position becomes
  // zero.
  Assign(localPosition_, parent_ ? parent_->WorldInverse().MultiplyPoint3x4(p) : p);
}

Quaternion Node::Rotation() const {
  if (!parent_) return localRotation_;
  const std::uint64_t now = transformClock_;
  // Has its own stamp and change test, separate from World(), so a cached rotation is judged by
  // rotation changes.
  if (rotationAt_ != now) {
    if (rotationAt_ == 0 || RotationChangedSince(rotationAt_)) hasWorldRotation_ = false;
    rotationAt_ = now;
  }
  if (!hasWorldRotation_) {
    // Through the parent's own cached rotation: an object that turns under still parents (a coin
    // spinning on a building) costs one product.
    worldRotation_ = parent_->Rotation() * localRotation_;
    hasWorldRotation_ = true;
  }
  return worldRotation_;
}

Quaternion Node::EulerOf(Vector3 e) {
  if (!memo_.hasEuler || !SameBits(memo_.euler, e)) {
    memo_.euler = e;
    memo_.fromEuler = Quaternion::Euler(e);
    memo_.hasEuler = true;
  }
  return memo_.fromEuler;
}

void Node::SetRotation(Quaternion q) {
  const bool rooted = parent_ == nullptr;
  const Quaternion parent = rooted ? Quaternion::Identity() : parent_->Rotation();
  if (!memo_.hasWorld || memo_.rooted != rooted || !SameBits(memo_.world, q) || !SameBits(memo_.parent, parent)) {
    // World = parent * local, so local = inverse parent * world. The memo skips this work while
    // both inputs keep the same bits.
    memo_.local = (rooted ? q : Quaternion::Inverse(parent) * q).Normalized();
    memo_.world = q;
    memo_.parent = parent;
    memo_.rooted = rooted;
    memo_.hasWorld = true;
  }
  AssignRotation(memo_.local);
}

Vector3 Node::LossyScale() const {
  if (!parent_) return localScale_;
  WorldCache& w = World();
  if (!(w.has & WorldCache::kScale)) {
    Vector3 s = localScale_;
    // Multiplies the scales per axis and ignores rotations, so below a turned parent with uneven
    // scale it is only an approximation.
    for (const Node* p = parent_; p; p = p->parent_) s = Vector3::Scale(p->localScale_, s);
    w.scale = s;
    w.has |= WorldCache::kScale;
  }
  return w.scale;
}

void Node::Translate(Vector3 d, bool worldSpace) {
  if (worldSpace)
    SetPosition(Position() + d);
  else
    SetPosition(Position() + TransformDirection(d));
}

void Node::Rotate(Vector3 euler, bool worldSpace) {
  // A steady spin passes the same angles every frame: the conversion is kept.
  const Quaternion r = EulerOf(euler);
  if (!worldSpace) {
    // The turn on the right acts about the node's own axes; on the left, as in the next branch,
    // about the world axes. Normalising stops rounding errors from building up over many frames.
    AssignRotation((localRotation_ * r).Normalized());
  } else if (!parent_) {
    AssignRotation((r * localRotation_).Normalized());
  } else {
    // A world turn under the parent P is the local turn P^-1 r P, kept while both stay the same (a coin
    // spinning on a building every frame).
    const Quaternion p = parent_->Rotation();
    if (!memo_.hasSpin || !SameBits(memo_.turn, r) || !SameBits(memo_.spinParent, p)) {
      memo_.turn = r;
      memo_.spinParent = p;
      // From P * L' = r * P * L follows L' = (P^-1 r P) * L, and the part in brackets is what is
      // kept.
      memo_.localTurn = Quaternion::Inverse(p) * r * p;
      memo_.hasSpin = true;
    }
    AssignRotation((memo_.localTurn * localRotation_).Normalized());
  }
}

void Node::LookAt(Vector3 target, Vector3 up) {
  Vector3 dir = target - Position();
  // A target at the node's own position gives no direction, so the rotation stays.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, up));
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
  // On refusal the component is still held by the unique_ptr and is destroyed on return.
  if (!component || !IsAlive() || destroying_) return nullptr;
  Component* c = component.release();
  // Both back links are set before the engine receives the component.
  c->node_ = this;
  c->engine_ = engine_;
  components_.push_back(c);
  engine_->RegisterComponent(c);
  // While a batch is open the component is queued in it and AfterAdd is not called here.
  if (engine_->batchDepth_ > 0)
    engine_->impl_->batch.emplace_back(c);
  else
    engine_->AfterAdd(c);
  return c;
}

}  // namespace engine
