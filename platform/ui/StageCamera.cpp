/*
 * Builds orthographic cameras for UI layers and keeps two process-wide camera handles, one for the
 * main UI camera and one for hit tests. CreateCamera puts a StageCamera on the node it makes, and
 * that component's OnEnable and OnDestroy claim and release the main handle. CheckMainCamera also
 * resets the hit-test handle.
 */
#include "platform/ui/StageCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"

namespace fgui {
namespace {
engine::Ref<engine::Camera>& MainSlot() {
  // Allocated once and never freed, so a component destroyed during shutdown can still write the
  // slot.
  static auto* cam = new engine::Ref<engine::Camera>;
  return *cam;
}
engine::Ref<engine::Camera>& HitSlot() {
  static auto* cam = new engine::Ref<engine::Camera>;
  return *cam;
}
}  // namespace

engine::Camera* StageCamera::main() { return MainSlot().Get(); }
engine::Camera* StageCamera::hitTestCamera() { return HitSlot().Get(); }
void StageCamera::SetHitTestCamera(engine::Camera* camera) { HitSlot() = camera; }

void StageCamera::OnEnable() {
  // The extra UI cameras do not take over from "Stage Camera".
  auto* cam = GetComponent<engine::Camera>();
  // An empty slot goes to the first camera enabled; the one named kMainName takes it even when it
  // is occupied.
  if (cam && (!MainSlot() || GetNode()->Name() == kMainName)) MainSlot() = cam;
}

void StageCamera::OnDestroy() {
  // Another camera may hold the slot by now, so it is cleared only when it holds this node's.
  if (MainSlot().Get() == GetComponent<engine::Camera>()) MainSlot() = nullptr;
}

engine::Camera* StageCamera::CreateCamera(const std::string& name, int cullingMask) {
  auto* e = engine::Engine::Current();
  if (!e) return nullptr;
  auto* node = e->CreateNode(name);
  auto* cam = node->AddComponent<engine::Camera>();
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(kDefaultCameraSize);
  cam->SetNearClipPlane(-30);
  cam->SetFarClipPlane(30);
  cam->SetCullingMask(cullingMask);
  // Added after the camera, because OnEnable looks for one on the same node and does nothing
  // without it.
  node->AddComponent<StageCamera>();
  return cam;
}

void StageCamera::CheckMainCamera() {
  auto* e = engine::Engine::Current();
  if (!e) return;
  if (!e->Find(kMainName)) {
    auto* cam = CreateCamera(kMainName, engine::Layers::GetMask("FUI"));
    if (cam) {
      cam->GetNode()->SetLayer(engine::Layers::NameToLayer("FUI"));
      cam->SetDepth(2);
      cam->SetClearFlags(engine::CameraClearFlags::Depth);
    }
  }
  HitSlot() = engine::Camera::Main();
}

engine::Camera* StageCamera::CheckTopCamera(const std::string& name, const std::string& layerName, float depth,
                                            engine::CameraClearFlags clearFlags) {
  auto* e = engine::Engine::Current();
  if (!e || e->Find(name)) return nullptr;
  auto* cam = CreateCamera(name, engine::Layers::GetMask(layerName));
  if (!cam) return nullptr;
  cam->GetNode()->SetLayer(engine::Layers::NameToLayer(layerName));
  cam->SetDepth(depth);
  cam->SetClearFlags(clearFlags);
  return cam;
}

}  // namespace fgui
