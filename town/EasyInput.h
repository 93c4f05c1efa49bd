#pragma once
// The town touch input on the town camera: one-finger drags become pan steps, pinches zoom steps,
// and a press that begins on a swipe-marked object becomes a swipe until the finger is lifted.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine
namespace fgui {
class DisplayObject;
class PinchGesture;
}  // namespace fgui
class SlideMode;

class EasyInput : public engine::Component {
public:
  // Movements of this many pixels or less in a frame do not pan.
  static constexpr float kPanDeadBand = 5.0f;

  engine::Event<float> OnZoomChangedEvent, OnZoomBeginEvent;
  engine::Event<float, float> OnPaningEvent;
  float tolerateEnlarge = 5;
  engine::Ref<engine::Node> curFocusTrans;
  bool isBlockSceneMouse = false;
  engine::Ref<engine::Node> blackMask;
  bool isSlideMode = false;
  engine::Ref<engine::Node> targetTransform;
  engine::Ref<SlideMode> _targetSlideMode;
  std::shared_ptr<fgui::PinchGesture> gesture;
  std::int64_t lastMouseDownFrame = -100;
  // Objects of this press found without a swipe marker; none while the press is ignored (it began
  // over UI that does not let the camera move).
  std::optional<std::vector<engine::Ref<engine::Node>>> cacheSlideMode{std::in_place};
  engine::Ref<engine::Camera> camera_;
  bool moveEnable = false;

  void SetBlockSceneMouse(engine::Node* source, bool isBlock);
  bool IsInFakeUI() const;
  void SetZoomScale(float scale);
  bool IsSlideMode() const { return isSlideMode; }
  int getEnlargeVal(engine::Vector2 oP1, engine::Vector2 oP2, engine::Vector2 nP1, engine::Vector2 nP2) const;
  bool IsEnableChanging() const { return !isSlideMode && cacheSlideMode.has_value(); }
  // True when the object or one of its ancestors lets a press on it reach the swipe check.
  static bool IsEnableMove(std::shared_ptr<fgui::DisplayObject> displayObj);
  void fixGestureScale() {}

  void CheckSlideMode();

protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

private:
  void RayTest();
  SlideMode* SlideModeOn(engine::Node* node);
};
