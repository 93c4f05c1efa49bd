#include "town/EasyCamera.h"

#include <cmath>

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/GObject.h"
#include "platform/ui/Stage.h"

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;

float SmoothDamp(float cur, float target, float& vel, float smooth, float dt) {
  smooth = std::max(0.0001f, smooth);
  float omega = 2.0f / smooth, x = omega * dt;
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

// True when the object under the touch or one of its ancestors lets the camera move.
bool UiAllowsCameraMove() {
  auto d = fgui::Stage::inst().touchTargetDisplayObject();
  for (; d; d = d->parent())
    if (d->IsEnableCameraMove) return true;
  return false;
}
}  // namespace

// ---- EasyInput

void EasyInput::SetBlockSceneMouse(engine::Node* source, bool isBlock) {
  if (curFocusTrans && !curFocusTrans->ActiveInHierarchy()) {
    curFocusTrans = nullptr;
    isBlockSceneMouse = false;
  }
  if (isBlockSceneMouse && curFocusTrans && curFocusTrans.Get() != source) return;
  isBlockSceneMouse = isBlock;
  curFocusTrans = isBlock ? source : nullptr;
}

bool EasyInput::IsInFakeUI() const {
  if (blackMask && blackMask->ActiveInHierarchy()) return true;
  return curFocusTrans && curFocusTrans->ActiveInHierarchy() && isBlockSceneMouse;
}

void EasyInput::SetZoomScale(float scale) {
  engine::Log::Info(" curScale = set zoom scale = " + std::to_string(scale));
  OnZoomChangedEvent.Raise(scale);
}

int EasyInput::getEnlargeVal(Vector2 oP1, Vector2 oP2, Vector2 nP1, Vector2 nP2) const {
  float a = (oP1 - oP2).SqrMagnitude(), b = (nP1 - nP2).SqrMagnitude();
  if (std::fabs(a - b) < tolerateEnlarge) return 0;
  return a < b ? 1 : -1;
}

void EasyInput::Update() {
  std::int64_t frame = engine::Time::FrameCount();
  bool pressed = engine::Input::GetMouseButton(0) || engine::Input::TouchCount() == 1;
  if (pressed) {
    if (lastMouseDownFrame + 2 < frame) {
      // A press that begins over UI without the camera-move flag is ignored until it ends.
      pressIgnored = fgui::Stage::inst().isTouchOnUI() && !UiAllowsCameraMove();
    }
    lastMouseDownFrame = frame;
  } else {
    isSlideMode = false;
  }
  if (isSlideMode || pressIgnored || engine::Input::TouchCount() != 1) return;
  engine::Touch t = engine::Input::GetTouch(0);
  if (t.phase == engine::TouchPhase::Began) moveEnable = !fgui::Stage::inst().isTouchOnUI();
  if (!moveEnable || t.phase != engine::TouchPhase::Moved) return;
  float dx = t.deltaPosition.x, dy = t.deltaPosition.y;
  if (std::fabs(dx) + std::fabs(dy) <= kPanDeadBand) return;
  float step = engine::Time::FixedDeltaTime();
  OnPaningEvent.Raise(-dx * step, dy * step);
}

// ---- EasyCamera

void EasyCamera::Start() {
  engine::Node* n = CameraNode();
  input = n->GetComponent<EasyInput>();
  if (EasyInput* in = input.Get()) {
    in->OnPaningEvent.Subscribe([this](float x, float y) { OnPaning(x, y); });
    in->OnZoomChangedEvent.Subscribe([this](float v) { OnZoomChanged(v); });
    in->OnZoomBeginEvent.Subscribe([this](float v) { OnZoomBegin(v); });
  }
  curZoomValue = 0;
  Vector3 e = n->EulerAngles();
  rotY = e.y;
  lasteulerAngles = {e.x, rotY, 0};
  float height = n->Position().y;
  dummyCenterPos = n->Position() + engine::Quaternion::Euler(lasteulerAngles) * Vector3::Forward() * height;
  engine::Log::Info("初始值lastdistanceFromTarget:" + std::to_string(height));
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
  if (fixedHook_)
    if (engine::Engine* eng = engine::Engine::Current()) eng->Hook(engine::Stage::Physics).Unsubscribe(fixedHook_);
}

void EasyCamera::CameraLookatPos(Vector3 euler, float distance, bool bSmooth) {
  lasteulerAngles = euler;
  lastdistanceFromTarget = distance;
  Vector3 f = engine::Quaternion::Euler(euler) * Vector3::Forward();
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
  Vector3 step = engine::Quaternion::Euler(0, lasteulerAngles.y, 0) * Vector3{xSpeed * xValue, 0, -ySpeed * yValue};
  dummyCenterPos += step;
  dummyCenterPos.x = std::clamp(dummyCenterPos.x, xRange2.x, xRange2.y);
  float d = lastdistanceFromTarget, p = lasteulerAngles.x * kDeg;
  float margin = d / std::sin(p) - d / std::tan(p);
  float lo = zRange2.x + margin, hi = zRange2.y - margin;
  if (lo <= hi) dummyCenterPos.z = std::clamp(dummyCenterPos.z, lo, hi);
  CameraLookatPos(lasteulerAngles, lastdistanceFromTarget, true);
}

void EasyCamera::OnZoomChanged(float v) {
  curScale = std::clamp(curScale + baseScale * v * powerScale, 0.0f, 2.0f);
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
    dummyCenterPos = f->Position();
    CameraLookatPos(lasteulerAngles, lastdistanceFromTarget, true);
  }
  engine::Node* n = CameraNode();
  Vector3 pos = n->Position();
  auto* cam = n->GetComponent<engine::Camera>();
  if (std::fabs(pos.x - targetPos.x) < 1 && std::fabs(pos.y - targetPos.y) < 1 && std::fabs(pos.z - targetPos.z) < 1) {
    velocity = velocityEuler = Vector3{};
    n->SetPosition(targetPos);
    n->SetEulerAngles(targetEulerAngles);
    if (cam) cam->SetFieldOfView(fovTarget);
    return;
  }
  n->SetPosition(SmoothDamp(pos, targetPos, velocity, smoothTime * dt, dt));
  if (EnableRangeRotx) n->SetEulerAngles(SmoothDamp(n->EulerAngles(), targetEulerAngles, velocityEuler, smoothTime * dt, dt));
  if (EnableRangeFov && cam) cam->SetFieldOfView(engine::Mathf::Lerp(cam->FieldOfView(), fovTarget, zSpeed * dt));
}
