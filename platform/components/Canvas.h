#pragma once
// The root of the small canvas UI's elements (CanvasUI.h, GridLayoutGroup.h) placed as scene
// objects; a world-space canvas is drawn for one camera. Headless it is state only.
#include "platform/components/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
 public:
  CanvasRenderMode Mode() const { return mode_; }
  void SetMode(CanvasRenderMode mode) { mode_ = mode; }
  // The camera a camera-space or world-space canvas is drawn for; null when none.
  Camera* WorldCamera() const { return camera_.Get(); }
  void SetWorldCamera(Camera* camera) { camera_ = camera; }
  // A camera-space canvas lies this far in front of its camera.
  float planeDistance = 100;
  // Canvases draw in ascending order; a higher one is in front.
  int sortingOrder = 0;

 private:
  CanvasRenderMode mode_ = CanvasRenderMode::WorldSpace;
  Ref<Camera> camera_;
};

}  // namespace engine
