/*
 * Keeps the list of enabled cameras and converts between world points and screen pixels. Enabling
 * appends a camera, while disabling or destroying it removes it, so the lookups see live pointers
 * in enabling order. Both conversions pass through the camera's local space and coordinates from
 * -1 to 1 across the view. The list has no lock.
 */
#include "platform/components/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/input/Screen.h"

namespace engine {
namespace {

std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

Camera::~Camera() { Unregister(); }

void Camera::OnEnable() {
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Camera::OnDisable() { Unregister(); }

void Camera::Unregister() { std::erase(Registry(), this); }

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }
// The casts avoid integer division, which would turn 1920 by 1080 into 1.
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Node* n = GetNode();
  if (!n) return {};
  Vector3 local = Quaternion::Inverse(n->Rotation()) * (world - n->Position());
  float nx, ny;
  if (orthographic_) {
    nx = local.x / (orthographicSize_ * Aspect());
    ny = local.y / orthographicSize_;
  } else {
    float t = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    // Only the divisor is kept from zero; the returned z stays the true depth. Behind the camera
    // it is negative and x and y come out mirrored, so callers must check z.
    float z = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
    nx = local.x / (z * t * Aspect());
    ny = local.y / (z * t);
  }
  // At a width of 800, nx of 0.5 gives 1.5 * 0.5 * 800 = 600.
  return {(nx + 1) * 0.5f * PixelWidth(), (ny + 1) * 0.5f * PixelHeight(), local.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  Node* n = GetNode();
  if (!n) return {};
  float nx = screen.x / PixelWidth() * 2 - 1;
  float ny = screen.y / PixelHeight() * 2 - 1;
  Quaternion rot = n->Rotation();
  if (orthographic_) {
    Vector3 local{nx * orthographicSize_ * Aspect(), ny * orthographicSize_, near_};
    return Ray(n->Position() + rot * local, rot * Vector3::Forward());
  }
  float t = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  // With z at 1, scaling by near_ puts the origin exactly on the near plane.
  Vector3 dir{nx * t * Aspect(), ny * t, 1};
  return Ray(n->Position() + rot * (dir * near_), rot * dir);
}

Camera* Camera::Main() {
  for (Camera* c : Registry())
    if (c->GetNode() && c->GetNode()->CompareTag("MainCamera")) return c;
  return nullptr;
}

// Refers to the live list: enabling or disabling a camera while iterating invalidates the
// iteration, unlike the copy ByDepthDescending returns.
const std::vector<Camera*>& Camera::AllCameras() { return Registry(); }

std::vector<Camera*> Camera::ByDepthDescending() {
  std::vector<Camera*> out = Registry();
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->Depth() > b->Depth(); });
  return out;
}

}  // namespace engine
