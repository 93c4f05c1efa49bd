/*
 * Runs a clock up and down between 0 and sunTime and places the moved node at that fraction of the
 * path, facing its direction of travel. Start settles the node, the path and the pass time that
 * Update relies on.
 */
#include "incidents/CurveMove.h"

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

void CurveMove::Start() {
  engine::Node* self = GetNode();
  if (!trans) trans = self->Children().empty() ? self : self->Children().front();
  if (!Spline) {
    Spline = GetComponent<engine::Spline>();
    if (!Spline) Spline = self->GetComponentInChildren<engine::Spline>(true);
  }
  engine::Spline* path = Spline.Get();
  if (!path) return;
  // One control point is no path: the mover stays where it is.
  if (path->PointCount() <= 1) {
    path->SetEnabled(false);
    SetEnabled(false);
    return;
  }
  length = path->Length();
  // A path 100 units long at speed 20 takes 5 seconds a pass.
  if (_speed != 0) sunTime = length / _speed;
}

void CurveMove::Update() {
  if (curTime > sunTime) {
    // The event is raised only when the direction really flips, so the first frame, at 0 and
    // already going forward, raises none.
    bool was = _inc;
    _inc = false;
    if (was) OnTurnChangeEvent.Raise();
  } else if (curTime <= 0) {
    bool was = _inc;
    _inc = true;
    if (!was) OnTurnChangeEvent.Raise();
  }
  engine::Spline* path = Spline.Get();
  engine::Node* moved = trans.Get();
  if (!path || !moved || sunTime == 0) return;
  const float dt = engine::Time::DeltaTime();
  curTime += _inc ? dt : -dt;
  const float t = curTime / sunTime;
  moved->SetPosition(path->PointAt(t));
  engine::Vector3 ahead = path->TangentAt(t);
  if (!_inc) ahead = ahead * -1.0f;
  if (ahead.SqrMagnitude() > 1e-12f) moved->SetRotation(engine::Quaternion::LookRotation(ahead));
}
