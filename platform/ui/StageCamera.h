#pragma once
// The UI cameras: orthographic cameras that draw one UI layer. The one named "Stage Camera" draws
// "FUI" and is the toolkit's main UI camera; extra ones (the top and back UI cameras) draw their
// own layer with their own depth and clear mode.
#include <string>

#include "platform/components/Camera.h"
#include "platform/core/Component.h"

namespace fgui {

class StageCamera : public engine::Component {
 public:
  static constexpr const char* kMainName = "Stage Camera";
  static constexpr float kDefaultCameraSize = 5;

  // The toolkit's main UI camera ("Stage Camera", else the first UI camera); null when none.
  static engine::Camera* main();
  // The camera hit tests use for world-space panels: the engine's main camera at the camera set-up,
  // then the one last given to SetHitTestCamera.
  static engine::Camera* hitTestCamera();
  // The camera that sees the world-space panels now (the town's or the headquarters'); null goes
  // back to the engine's main camera.
  static void SetHitTestCamera(engine::Camera* camera);

  // Makes "Stage Camera" (layer "FUI", depth 2, clears depth only) when no object of that name
  // exists; in every case the hit-test camera becomes the engine's main camera.
  static void CheckMainCamera();
  // Makes a UI camera of that name seeing only the layer, when no object of that name exists, and
  // returns it; returns null when one exists.
  static engine::Camera* CheckTopCamera(const std::string& name, const std::string& layerName, float depth,
                                        engine::CameraClearFlags clearFlags);
  // A new UI camera object: orthographic, default size, near -30, far 30, with a stage camera.
  static engine::Camera* CreateCamera(const std::string& name, int cullingMask);

 protected:
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace fgui
