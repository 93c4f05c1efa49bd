#pragma once
// A camera as state: depth, culling layers, clear flags, projection. Converts between world and
// screen points over the full screen (origin bottom left). "The main camera" is the first enabled
// camera tagged "MainCamera".
#include <vector>

#include "platform/components/Geometry.h"
#include "platform/core/Component.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
  ~Camera() override;

  float Depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  int CullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  CameraClearFlags ClearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool o) { orthographic_ = o; }
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float s) { orthographicSize_ = s; }
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float f) { fieldOfView_ = f; }
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float n) { near_ = n; }
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float f) { far_ = f; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  // x, y in pixels; z is the distance in front of the camera along its forward axis.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // A ray from the near plane through the screen point.
  Ray ScreenPointToRay(Vector3 screen) const;
  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ & (1 << layer)) != 0; }

  static Camera* Main();
  // Enabled cameras of active objects, in the order they were enabled.
  static const std::vector<Camera*>& AllCameras();
  // The same, highest depth first (ties keep enabling order).
  static std::vector<Camera*> ByDepthDescending();

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void Unregister();

  float depth_ = 0;
  int cullingMask_ = -1;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  bool orthographic_ = false;
  float orthographicSize_ = 5;
  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  Color background_{0.19f, 0.3f, 0.47f, 0};
};

}  // namespace engine
