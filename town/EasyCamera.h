#pragma once
// The town camera rig: a look-at centre on the ground, pitch, yaw and distance, moved by the town
// input's pans and pinches; the level load switches it with its camera.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "town/EasyInput.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

class EasyCamera : public engine::Component {
public:
  // The camera driven; none means the camera on the same object.
  engine::Ref<engine::Camera> targetCamera;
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
  engine::Node* CameraNode() const;
  engine::SubscriptionId fixedHook_ = 0;
  engine::SubscriptionId paningSub_ = 0, zoomChangedSub_ = 0, zoomBeginSub_ = 0;
};
