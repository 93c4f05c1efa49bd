/*
 * Drives the camera from a centre point, an angle set and a distance. Pans, zooms and the follow
 * target change these values, and CameraLookatPos turns them into a target position and rotation.
 * FixedStep, hooked to the physics stage, then moves the camera towards those targets, unless a
 * caller asked for an immediate jump. Start must run first, since it finds the input and makes the
 * subscriptions.
 */
#include "town/EasyCamera.h"

#include <cmath>

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/NumberText.h"

using engine::Vector3;

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;

// A critically damped spring: the value nears the target without a sudden start, and vel carries
// the speed from one call to the next, so each animated value needs its own.
float SmoothDamp(float cur, float target, float& vel, float smooth, float dt) {
  // The floor keeps the division below from dividing by zero.
  smooth = std::max(0.0001f, smooth);
  float omega = 2.0f / smooth, x = omega * dt;
  // This polynomial stands in for e to the power of -x.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = cur - target;
  float temp = (vel + omega * change) * dt;
  vel = (vel - omega * temp) * exp;
  return target + (change + temp) * exp;
}

Vector3 SmoothDamp(Vector3 cur, Vector3 target, Vector3& vel, float smooth, float dt) {
  return {SmoothDamp(cur.x, target.x, vel.x, smooth, dt), SmoothDamp(cur.y, target.y, vel.y, smooth, dt),
          SmoothDamp(cur.z, target.z, vel.z, smooth, dt)};
}

}  // namespace

// ---- EasyCamera

engine::Node* EasyCamera::CameraNode() const {
  engine::Camera* cam = targetCamera.Get();
  return cam ? cam->GetNode() : GetNode();
}

void EasyCamera::Start() {
  if (!targetCamera) targetCamera = GetNode()->GetComponent<engine::Camera>();
  engine::Node* n = CameraNode();
  input = GetNode()->GetComponent<EasyInput>();
  if (EasyInput* in = input.Get()) {
    // Through a handle, and taken back when the rig goes: either component may go first.
    engine::Ref<EasyCamera> self(this);
    paningSub_ = in->OnPaningEvent.Subscribe([self](float x, float y) {
      if (self) self->OnPaning(x, y);
    });
    zoomChangedSub_ = in->OnZoomChangedEvent.Subscribe([self](float v) {
      if (self) self->OnZoomChanged(v);
    });
    zoomBeginSub_ = in->OnZoomBeginEvent.Subscribe([self](float v) {
      if (self) self->OnZoomBegin(v);
    });
  }
  curZoomValue = 0;
  Vector3 e = n->EulerAngles();
  rotY = e.y;
  lasteulerAngles = {e.x, rotY, 0};
  float height = n->Position().y;
  dummyCenterPos = n->Position() + engine::Quaternion::Euler(lasteulerAngles) * Vector3::Forward() * height;
  engine::Log::Info("初始值lastdistanceFromTarget:" + engine::FloatText(height));
  // The targets start at the camera's present pose, so nothing moves until a zoom, a pan or a
  // follow target changes them.
  targetPos = n->Position();
  targetEulerAngles = e;
  if (auto* cam = n->GetComponent<engine::Camera>()) fovTarget = cam->FieldOfView();
  lastdistanceFromTarget = rangeHeight.x;
  if (engine::Engine* eng = engine::Engine::Current())
    fixedHook_ = eng->Hook(engine::Stage::Physics).Subscribe([ref = engine::Ref<EasyCamera>(this)](float dt) {
      if (EasyCamera* self = ref.Get(); self && self->IsActiveAndEnabled()) self->FixedStep(dt);
    });
}

void EasyCamera::OnEnable() { bRestCamera = true; }

void EasyCamera::OnDestroy() {
  if (EasyInput* in = input.Get()) {
    in->OnPaningEvent.Unsubscribe(paningSub_);
    in->OnZoomChangedEvent.Unsubscribe(zoomChangedSub_);
    in->OnZoomBeginEvent.Unsubscribe(zoomBeginSub_);
  }
  if (fixedHook_)
    if (engine::Engine* eng = engine::Engine::Current()) eng->Hook(engine::Stage::Physics).Unsubscribe(fixedHook_);
}

void EasyCamera::CameraLookatPos(Vector3 euler, float distance, bool bSmooth) {
  lasteulerAngles = euler;
  lastdistanceFromTarget = distance;
  Vector3 f = engine::Quaternion::Euler(euler) * Vector3::Forward();
  // The camera sits behind the centre along its own view direction, so the centre stays in the
  // middle of the picture at any pitch or distance.
  targetPos = dummyCenterPos - f * distance;
  targetEulerAngles = euler;
  if (!bSmooth) {
    engine::Node* n = CameraNode();
    n->SetPosition(targetPos);
    n->SetEulerAngles(targetEulerAngles);
    if (auto* cam = n->GetComponent<engine::Camera>()) cam->SetFieldOfView(fovTarget);
  }
}

void EasyCamera::SetCenterPos(Vector3 pos, bool bSmooth) {
  dummyCenterPos = pos;
  CameraLookatPos(lasteulerAngles, lastdistanceFromTarget, bSmooth);
}

// A forced distance skips the range and moves the targets at once. An unforced one is clamped and
// only stored, and shows when something next calls CameraLookatPos with the stored values.
void EasyCamera::SetDistance(float distance, bool bforce) {
  if (bforce) {
    CameraLookatPos(lasteulerAngles, distance, true);
  } else {
    lastdistanceFromTarget = std::clamp(distance, rangeHeight.x, rangeHeight.y);
  }
}

void EasyCamera::SetAngle(float angle, bool bforce) {
  if (bforce) {
    CameraLookatPos({angle, lasteulerAngles.y, lasteulerAngles.z}, lastdistanceFromTarget, true);
  } else {
    lasteulerAngles.x = std::clamp(angle, rangeRotx.x, rangeRotx.y);
  }
}

void EasyCamera::OnPaning(float xValue, float yValue) {
  // Only the yaw turns the step, so a pan stays level however steeply the camera looks down.
  Vector3 step = engine::Quaternion::Euler(0, lasteulerAngles.y, 0) * Vector3{xSpeed * xValue, 0, -ySpeed * yValue};
  dummyCenterPos += step;
  dummyCenterPos.x = std::clamp(dummyCenterPos.x, xRange2.x, xRange2.y);
  float d = lastdistanceFromTarget, p = lasteulerAngles.x * kDeg;
  // The margin narrows the z range as distance or pitch grows. At distance 65 and pitch 45 it is
  // 91.9 - 65 = 26.9, so the default range of -110 to 200 becomes about -83.1 to 173.1.
  float margin = d / std::sin(p) - d / std::tan(p);
  float lo = zRange2.x + margin, hi = zRange2.y - margin;
  // A margin wider than half the range would swap the limits, which std::clamp does not allow, so
  // z is then left unclamped.
  if (lo <= hi) dummyCenterPos.z = std::clamp(dummyCenterPos.z, lo, hi);
  CameraLookatPos(lasteulerAngles, lastdistanceFromTarget, true);
}

void EasyCamera::OnZoomChanged(float v) {
  curScale = std::clamp(curScale + baseScale * v * powerScale, 0.0f, 2.0f);
  // Scale 0 is the far end and 2 the near end. With the defaults, v = 0.5 takes the scale from 1
  // to 1.5 and t to 0.25: distance 47.5, pitch 37.5, field of view 45.
  float t = 1 - curScale / 2;
  curZoomValue = t;
  float pitch = engine::Mathf::Lerp(rangeRotx.x, rangeRotx.y, t);
  float dist = engine::Mathf::Lerp(rangeHeight.x, rangeHeight.y, t);
  fovTarget = engine::Mathf::Lerp(rangeFov.x, rangeFov.y, t);
  CameraLookatPos({pitch, rotY, 0}, dist, false);
}

void EasyCamera::FixedStep(float dt) {
  if (bRestCamera) {
    bRestCamera = false;
    if (EasyInput* in = input.Get())
      in->SetZoomScale((lastdistanceFromTarget - rangeHeight.x) * 2 / (rangeHeight.y - rangeHeight.x));
  }
  if (engine::Node* f = followTarget.Get()) {
    // The centre is overwritten on each step, so a pan has no lasting effect while a target is
    // followed.
    dummyCenterPos = f->Position();
    CameraLookatPos(lasteulerAngles, lastdistanceFromTarget, true);
  }
  engine::Node* n = CameraNode();
  Vector3 pos = n->Position();
  auto* cam = n->GetComponent<engine::Camera>();
  // Within one unit on all three axes the camera snaps to its targets and the speeds are cleared,
  // so the next move starts from rest. Rotation and field of view are set here even when their two
  // Enable flags are off; the flags only control the gradual change on the way.
  if (std::fabs(pos.x - targetPos.x) < 1 && std::fabs(pos.y - targetPos.y) < 1 && std::fabs(pos.z - targetPos.z) < 1) {
    velocity = velocityEuler = Vector3{};
    n->SetPosition(targetPos);
    n->SetEulerAngles(targetEulerAngles);
    if (cam) cam->SetFieldOfView(fovTarget);
    return;
  }
  // The smoothing time is scaled by dt, so the share covered per step hardly depends on the step
  // length. With smoothTime 0.5, x is 4, and a gap of 10 from rest shrinks by about 8.2 in the
  // first step.
  n->SetPosition(SmoothDamp(pos, targetPos, velocity, smoothTime * dt, dt));
  if (EnableRangeRotx) n->SetEulerAngles(SmoothDamp(n->EulerAngles(), targetEulerAngles, velocityEuler, smoothTime * dt, dt));
  if (EnableRangeFov && cam) cam->SetFieldOfView(engine::Mathf::Lerp(cam->FieldOfView(), fovTarget, zSpeed * dt));
}
