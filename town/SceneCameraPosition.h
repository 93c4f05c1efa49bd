#pragma once
// Scene components for swapping between the town and headquarters cameras and for following a target.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine
namespace SimpleUI_Kv {
class WidgetSwitcher;
}

class SceneCameraPosition : public engine::Component {
public:
  engine::Ref<engine::Camera> cameraMain, cameraCompany;
  // The older canvas UI's world camera; this game has no such canvas, so only the cameras switch.
  engine::Ref<engine::Node> canvas;
  engine::Vector3 camTransform;
  engine::Ref<SimpleUI_Kv::WidgetSwitcher> _sw;

  engine::Vector3 CamTransform() const { return camTransform; }
  void SetCamTransform(engine::Vector3 v) { camTransform = v; }
  void InCompany();
  void InTown();

protected:
  void Start() override;
};

class CameraFollow : public engine::Component {
public:
  engine::Ref<engine::Node> target;
  float XOffset = 0, ZOffset = 0;

protected:
  void Start() override;
  void Update() override;
};
