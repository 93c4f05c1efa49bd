/*
 * Sorts touches on the town into swipes, pans and zooms. Each Update first lets CheckSlideMode
 * decide what the current press is, and only a press that is neither a swipe nor ignored may pan.
 * Pinches arrive separately through a gesture on the UI root. Pans and zooms leave as events,
 * while swipes call the hit SlideMode directly. The optional cacheSlideMode is also a flag: empty
 * means that the current press is ignored.
 */
#include "town/EasyInput.h"

#include <cmath>
#include <limits>
#include <string>

#include "foundation/LogSection.h"
#include "incidents/SlideMode.h"
#include "platform/components/Camera.h"
#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/NumberText.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/ui/GObject.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Stage.h"

using engine::Vector2;

bool EasyInput::IsEnableMove(std::shared_ptr<fgui::DisplayObject> displayObj) {
  for (auto d = std::move(displayObj); d; d = d->parent())
    if (d->IsEnableCameraMove) return true;
  return false;
}

void EasyInput::Awake() {
  camera_ = GetNode()->GetComponent<engine::Camera>();
  // Pinching zooms wherever the fingers are, so the gesture listens on the UI root.
  gesture = fgui::PinchGesture::Create(fgui::GRoot::inst());
  // The gesture owns this callback, so a shared pointer captured in it would keep the gesture
  // alive for good.
  std::weak_ptr<fgui::PinchGesture> weak = gesture;
  engine::Ref<EasyInput> self(this);
  gesture->onBegin.Add([self] {
    if (EasyInput* in = self.Get()) in->OnZoomBeginEvent.Raise(0.0f);
  });
  gesture->onAction.Add([self, weak] {
    EasyInput* in = self.Get();
    auto g = weak.lock();
    if (in && g) in->OnZoomChangedEvent.Raise(g->delta);
  });
}

void EasyInput::OnDestroy() {
  if (gesture) gesture->Dispose();
  gesture.reset();
}

void EasyInput::SetBlockSceneMouse(engine::Node* source, bool isBlock) {
  // A blocker that was hidden without releasing its block loses it here, so the next caller is not
  // locked out.
  if (curFocusTrans && !curFocusTrans->ActiveInHierarchy()) {
    curFocusTrans = nullptr;
    isBlockSceneMouse = false;
  }
  // The block belongs to the object that set it. While A holds it, a call from B changes nothing,
  // whether it blocks or unblocks.
  if (isBlockSceneMouse && curFocusTrans && curFocusTrans.Get() != source) return;
  isBlockSceneMouse = isBlock;
  curFocusTrans = isBlock ? source : nullptr;
}

bool EasyInput::IsInFakeUI() const {
  if (blackMask && blackMask->ActiveInHierarchy()) return true;
  return curFocusTrans && curFocusTrans->ActiveInHierarchy() && isBlockSceneMouse;
}

void EasyInput::SetZoomScale(float scale) {
  if (gesture) gesture->scale = scale;
  // Listeners get the scale itself here, while a pinch sends its delta through the same event.
  OnZoomChangedEvent.Raise(scale);
  LogSection::LogTrace(" curScale = set zoom scale = " + engine::FloatText(scale), LogSection::kRunningTracePhase);
}

int EasyInput::getEnlargeVal(Vector2 oP1, Vector2 oP2, Vector2 nP1, Vector2 nP2) const {
  float a = (oP1 - oP2).SqrMagnitude(), b = (nP1 - nP2).SqrMagnitude();
  // Squared distances are compared, so the tolerance is in squared pixels. Fingers going from 10
  // to 10.2 apart differ by 4.04 and count as still; from 10 to 11 they differ by 21 and return 1.
  if (std::fabs(a - b) < tolerateEnlarge) return 0;
  return a < b ? 1 : -1;
}

// Remembers objects without a marker so that their parents are searched once per press. It
// dereferences cacheSlideMode, so RayTest may only run while that holds a list.
SlideMode* EasyInput::SlideModeOn(engine::Node* node) {
  auto& known = *cacheSlideMode;
  for (const auto& n : known)
    if (n.Get() == node) return nullptr;
  SlideMode* mode = node->GetComponentInParent<SlideMode>();
  if (!mode) known.emplace_back(node);
  return mode;
}

void EasyInput::RayTest() {
  // The scene may add the camera after this component.
  if (!camera_) camera_ = GetNode()->GetComponent<engine::Camera>();
  engine::Camera* cam = camera_.Get();
  if (!cam) return;
  Vector2 p = engine::Input::MousePosition();
  engine::Ray ray = cam->ScreenPointToRay({p.x, p.y, 0});
  SlideMode* found = nullptr;
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, std::numeric_limits<float>::infinity())) {
    if (!hit.collider) continue;
    engine::Node* node = hit.collider->GetNode();
    targetTransform = node;
    if ((found = SlideModeOn(node))) break;
  }
  // Only an empty slot is filled. Sliding straight from one marked object to another keeps the
  // first one entered until a ray finds no marker.
  if (found && !_targetSlideMode) {
    _targetSlideMode = found;
    found->SlideIn();
    isSlideMode = true;
    LogSection::LogTrace("持续移动中， 进入 " + found->GetNode()->Name(), LogSection::kRunningTracePhase);
  } else if (!found) {
    if (SlideMode* entered = _targetSlideMode.Get()) {
      entered->SlideOut();
      LogSection::LogTrace("持续移动中， 离开 " + entered->GetNode()->Name(), LogSection::kRunningTracePhase);
    }
    _targetSlideMode = nullptr;  // the swipe goes on: a later hit may enter again
  }
}

void EasyInput::CheckSlideMode() {
  const std::int64_t frame = engine::Time::FrameCount();
  bool pressed = engine::Input::GetMouseButtonDown(0) || engine::Input::GetMouseButton(0);
  if (!pressed && engine::Input::TouchCount() == 1) {
    auto phase = engine::Input::GetTouch(0).phase;
    pressed = phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved;
  }
  if (!pressed) {
    if (isSlideMode)
      if (SlideMode* entered = _targetSlideMode.Get()) {
        entered->SlideOut();
        LogSection::LogTrace("滑动模式结束###################" + entered->GetNode()->Name() + "###############",
                             LogSection::kRunningTracePhase);
      }
    _targetSlideMode = nullptr;
    isSlideMode = false;
    return;
  }
  // One missed frame does not end a press. If it was last seen in frame 100, frame 102 still
  // continues it and frame 103 starts a new one.
  const bool isNew = lastMouseDownFrame + 2 < frame;
  lastMouseDownFrame = frame;
  if (isNew) {
    fgui::Stage& stage = fgui::Stage::inst();
    if (stage.isTouchOnUI()) {
      auto target = stage.touchTargetDisplayObject();
      if (!IsEnableMove(target)) {
        cacheSlideMode.reset();  // ignored until the press ends
        LogSection::LogTrace(target ? target->name() : std::string(), LogSection::kRunningTracePhase);
        return;
      }
    }
    // A fresh list forgets the previous press's misses and also lifts the ignored state.
    cacheSlideMode.emplace();
    RayTest();
    return;
  }
  // The ray is repeated only for a press that has already become a swipe, so one that starts on
  // plain ground stays a pan.
  if (isSlideMode && cacheSlideMode) RayTest();
}

void EasyInput::Update() {
  CheckSlideMode();
  if (isSlideMode || !cacheSlideMode || engine::Input::TouchCount() != 1) return;
  engine::Touch t = engine::Input::GetTouch(0);
  // A touch that begins over any UI never pans, also over UI that lets swipes through.
  if (t.phase == engine::TouchPhase::Began) moveEnable = !fgui::Stage::inst().isTouchOnUI();
  if (!moveEnable || t.phase != engine::TouchPhase::Moved) return;
  float dx = t.deltaPosition.x, dy = t.deltaPosition.y;
  // Both axes are added up: 3 and 2 pixels stay still, 3 and 3 pan.
  if (std::fabs(dx) + std::fabs(dy) <= kPanDeadBand) return;
  float step = engine::Time::FixedDeltaTime();
  // The camera rig negates y itself, so its centre moves against the finger on both axes. At a
  // fixed step of 0.02 and the rig's default speed of 5, 10 pixels move it by 1 unit.
  OnPaningEvent.Raise(-dx * step, dy * step);
}
