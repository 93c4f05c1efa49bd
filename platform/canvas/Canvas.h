#pragma once
// The small canvas UI: a canvas is the root of canvas elements (texts, buttons, grids) placed as
// scene objects; a world-space canvas is drawn for one camera. Headless it is state only.
#include "platform/components/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine::canvas {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
 public:
  RenderMode Mode() const { return mode_; }
  void SetMode(RenderMode mode) { mode_ = mode; }
  // The camera a camera-space or world-space canvas is drawn for; null when none.
  Camera* WorldCamera() const { return camera_.Get(); }
  void SetWorldCamera(Camera* camera) { camera_ = camera; }

 private:
  RenderMode mode_ = RenderMode::WorldSpace;
  Ref<Camera> camera_;
};

}  // namespace engine::canvas
