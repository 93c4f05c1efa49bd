#pragma once
// A scene object: name, activity, layer, tag, transform hierarchy and an ordered component list.
// Nodes are created through the engine (Engine::CreateNode or Node::Create) and destroyed with
// Destroy / DestroyImmediate; keep Ref<Node>, never Node*, across frames.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class Scene;
class Engine;

class Node final : public Object {
 public:
  // A new root object in the current engine's active scene.
  static Node* Create(std::string name = "New Game Object");

  ~Node() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Scene* GetScene() const { return scene_; }
  Engine* GetEngine() const { return engine_; }

  // --- hierarchy
  Node* Parent() const { return parent_; }
  Node* Root();
  std::size_t ChildCount() const { return children_.size(); }
  Node* GetChild(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Node*>& Children() const { return children_; }
  // Keeps the world pose by default; refuses (logs) a parent below itself.
  bool SetParent(Node* parent, bool worldPositionStays = true);
  bool IsChildOf(const Node* ancestor) const;  // true for itself too
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Child by "a/b/c" relative path (inactive children included), null when absent.
  Node* Find(std::string_view path) const;
  // Slash-separated names from the scene root down to this node.
  std::string Path() const;

  // --- transform
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { Assign(localPosition_, p); }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { AssignRotation(q.Normalized()); }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { AssignRotation(EulerOf(e)); }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { Assign(localScale_, s); }

  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(Quaternion q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(EulerOf(e)); }
  Vector3 LossyScale() const;
  Matrix4x4 LocalToWorldMatrix() const { return WorldMatrix(); }
  Matrix4x4 WorldToLocalMatrix() const { return WorldInverse(); }
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 TransformPoint(Vector3 p) const { return WorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return WorldInverse().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
  void Translate(Vector3 d, bool worldSpace = false);
  // Rotates by Euler angles about local axes (or world axes).
  void Rotate(Vector3 euler, bool worldSpace = false);
  void LookAt(Vector3 target, Vector3 up = Vector3::Up());
  void SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
  }

  // Change stamps, so caches of world poses can skip unmoved objects: every local transform or parent
  // change takes a fresh value of a clock that only goes up.
  static std::uint64_t TransformClock() { return transformClock_; }
  // True when this object or one of its parents moved (or was re-parented) after `stamp`.
  bool TransformChangedSince(std::uint64_t stamp) const {
    for (const Node* n = this; n; n = n->parent_)
      if (n->transformStamp_ > stamp) return true;
    return false;
  }
  // The same for this object and its parents below `top` (which is not looked at), and true as well
  // when `top` is no longer one of its parents.
  bool TransformChangedBelow(const Node* top, std::uint64_t stamp) const {
    for (const Node* n = this; n; n = n->parent_) {
      if (n == top) return false;
      if (n->transformStamp_ > stamp) return true;
    }
    return true;
  }

  // --- components (in the order they were added)
  const std::vector<Component*>& Components() const { return components_; }
  // Takes ownership; runs Awake at once, then OnEnable if active. Null when this node is gone.
  Component* AddComponent(std::unique_ptr<Component> component);
  template <typename T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
  }
  template <typename T>
  T* GetComponent() const {
    for (Component* c : components_)
      if (auto* t = Component::CastTo<T>(c)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = Component::CastTo<T>(c)) out.push_back(t);
    return out;
  }
  // Depth first from this node; inactive objects are skipped unless asked for.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Node* c : children_)
      if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This node, then its parents.
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Node* n = this; n; n = n->parent_) {
      if (!includeInactive && !n->activeInHierarchy_) continue;
      if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const Node* n = this; n; n = n->parent_) {
      if (!includeInactive && !n->activeInHierarchy_) continue;
      for (T* t : n->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }

 private:
  friend class Engine;
  friend class Scene;
  Node(Engine* engine, std::string name);

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (Component* c : components_)
      if (auto* t = Component::CastTo<T>(c)) out.push_back(t);
    for (Node* c : children_) c->CollectInChildren(out, includeInactive);
  }
  void UpdateActiveInHierarchy();
  void Touch() { transformStamp_ = ++transformClock_; }
  // Setting the value an object already holds (game code does, every frame) is not a move: world
  // caches stay valid and nothing downstream sees a change. Compared bit for bit.
  template <typename T>
  void Assign(T& field, const T& value) {
    if (SameBits(field, value)) return;
    field = value;
    Touch();
  }
  // Rotations keep a stamp of their own: an object's world rotation stays valid while its parents
  // only move (a rider's head panel under the walking rider).
  void AssignRotation(Quaternion q) {
    if (SameBits(localRotation_, q)) return;
    localRotation_ = q;
    TouchRotation();
  }
  void TouchRotation() {
    Touch();
    rotationStamp_ = transformStamp_;
  }
  bool RotationChangedSince(std::uint64_t stamp) const {
    for (const Node* n = this; n; n = n->parent_)
      if (n->rotationStamp_ > stamp) return true;
    return false;
  }
  static inline std::uint64_t transformClock_ = 0;

  // World values are kept per object. Matrices and scales are computed exactly as a walk up the parent
  // chain would (the same products in the same order); a rotation is its parent's times its own. Either
  // way a cached value equals a fresh one bit for bit.
  struct WorldCache {
    enum : unsigned char { kMatrix = 1, kInverse = 2, kScale = 4 };
    std::uint64_t at = 0;  // no object on the chain changed after this clock value
    unsigned char has = 0;
    Matrix4x4 matrix, inverse;
    Vector3 scale;
  };
  // The cache, emptied first when the chain changed since it was filled.
  WorldCache& World() const;
  const Matrix4x4& WorldMatrix() const;
  const Matrix4x4& WorldInverse() const;

  // Game code sets the same angles every frame: the last conversions are kept (compared bit for
  // bit, so a kept result is the one a fresh conversion gives).
  struct RotationMemo {
    bool hasEuler = false, hasWorld = false, rooted = false;
    Vector3 euler;
    Quaternion fromEuler;
    Quaternion world, parent, local;  // SetRotation(world) under a parent at `parent` gave `local`
    // A turn by `turn` in world space under a parent at `spinParent` is the local turn `localTurn`.
    bool hasSpin = false;
    Quaternion turn, spinParent, localTurn;
  };
  Quaternion EulerOf(Vector3 e);
  RotationMemo memo_;

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  Scene* scene_ = nullptr;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::vector<Component*> components_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  std::uint64_t transformStamp_ = ++transformClock_;
  std::uint64_t rotationStamp_ = transformStamp_;
  mutable WorldCache world_;
  // The world rotation, valid while no rotation on the chain changed after `rotationAt_`.
  mutable std::uint64_t rotationAt_ = 0;
  mutable bool hasWorldRotation_ = false;
  mutable Quaternion worldRotation_;
};

template <typename T>
T* Component::GetComponent() const {
  return node_ ? node_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::AddComponent() {
  return node_ ? node_->AddComponent<T>() : nullptr;
}

}  // namespace engine
