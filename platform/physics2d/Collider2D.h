#pragma once
// 2-D colliders as state: a box in the object's x-y plane, its offset and trigger flag. Enabled
// colliders of active objects live in the 2-D physics world (Physics2D.h).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Collider2D : public Component {
public:
  ~Collider2D() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool t) {
    isTrigger_ = t;
    ++revision_;
  }
  Vector2 Offset() const { return offset_; }
  void SetOffset(Vector2 o) {
    offset_ = o;
    ++revision_;
  }
  // Bumped on every shape or trigger change; the world rebuilds the fixture when it differs.
  int Revision() const { return revision_; }

protected:
  void OnEnable() override;
  void OnDisable() override;
  void Changed() { ++revision_; }

private:
  bool isTrigger_ = false;
  Vector2 offset_;
  int revision_ = 0;
};

class BoxCollider2D : public Collider2D {
public:
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 s) {
    size_ = s;
    Changed();
  }

private:
  Vector2 size_{1, 1};
};

}  // namespace engine
