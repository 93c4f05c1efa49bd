/*
 * Spends a queue of buildings on one smooth camera move towards the newest entry that is still
 * alive.
 */
#include "town/SceneFocusController.h"

#include "foundation/SceneHelper.h"
#include "platform/components/Camera.h"
#include "platform/core/Node.h"
#include "town/EasyCamera.h"

void SceneFocusController::Awake() {
  SceneSingleton::Awake();
  _buildings.clear();
}

void SceneFocusController::FocusOnBuilding() {
  if (_buildings.empty()) return;
  Building* last = nullptr;
  for (auto it = _buildings.rbegin(); it != _buildings.rend() && !last; ++it) last = it->Get();
  // Emptied before the camera is looked up, so the queue is spent even when there is no rig to
  // move.
  _buildings.clear();
  if (!last || !last->GetNode()) return;
  engine::Camera* cam = SceneHelper::MainCamera();
  EasyCamera* rig = cam && cam->GetNode() ? cam->GetNode()->GetComponent<EasyCamera>() : nullptr;
  if (rig) rig->SetCenterPos(last->GetNode()->Position(), true);
}
