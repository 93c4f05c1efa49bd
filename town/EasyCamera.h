#pragma once
// The town camera rig and the town touch input; the level load switches them with their camera.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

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
  bool moveEnable = false;
  // The current press began over a UI element without the camera-move flag; it pans nothing.
  bool pressIgnored = false;
  std::int64_t lastMouseDownFrame = -100;

  void SetBlockSceneMouse(engine::Node* source, bool isBlock);
  bool IsInFakeUI() const;
  void SetZoomScale(float scale);
  bool IsSlideMode() const { return isSlideMode; }
  int getEnlargeVal(engine::Vector2 oP1, engine::Vector2 oP2, engine::Vector2 nP1, engine::Vector2 nP2) const;
  bool IsEnableChanging() const { return !isSlideMode && !pressIgnored; }
  void fixGestureScale() {}

protected:
  void Update() override;
};

class EasyCamera : public engine::Component {
public:
  engine::Ref<engine::Node> followTarget;
  engine::Vector3 dummyCenterPos;
  float rotY = 0;
  float fovTarget = 60;
  float curZoomValue = 0;
  engine::Vector3 lasteulerAngles{30, 0, 0};
  float lastdistanceFromTarget = 30;
  engine::Vector3 velocity, velocityEuler;
  engine::Vector3 targetPos, targetEulerAngles;
  float xSpeed = 5, ySpeed = 5, zSpeed = 5;
  float smoothTime = 0.5f;
  engine::Vector2 rangeHeight{30, 100};
  bool EnableRangeRotx = false;
  engine::Vector2 rangeRotx{30, 60};
  bool EnableRangeFov = false;
  engine::Vector2 rangeFov{30, 90};
  engine::Vector2 xRange2{-125, 60};
  engine::Vector2 zRange2{-110, 200};
  float baseScale = 1, curScale = 1;
  float powerScale = 1;
  engine::Ref<EasyInput> input;
  bool bRestCamera = true;

  void SetCenterPos(engine::Vector3 pos, bool bSmooth);
  void SetDistance(float distance, bool bforce);
  void SetAngle(float angle, bool bforce);
  void SetTargetObject(engine::Node* trans, bool /*bSmooth*/) { followTarget = trans; }
  float GetViewScale() const { return curZoomValue; }
  // The older canvas UI is not part of this game's UI; nothing reports a pointer over it.
  static bool IsClickUGUI() { return false; }
  bool IsInFakeUI() const { return input && input->IsInFakeUI(); }

  void OnPaning(float xValue, float yValue);
  void OnZoomBegin(float) { baseScale = 1; }
  void OnZoomChanged(float v);
  void FixedStep(float dt);
  void CameraLookatPos(engine::Vector3 euler, float distance, bool bSmooth);

protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

private:
  engine::Node* CameraNode() const { return GetNode(); }
  engine::SubscriptionId fixedHook_ = 0;
};
