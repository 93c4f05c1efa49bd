/*
 * Switches between the town and company cameras, and lets an object trail a target at the offset
 * it had in the scene.
 */
#include "town/SceneCameraPosition.h"

#include <algorithm>

#include "foundation/ui/SimpleUI.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "town/SceneQuery.h"

void SceneCameraPosition::Start() {
  if (SimpleUI_Kv::WidgetSwitcher* sw = _sw.Get())
    sw->EvtEnable.Subscribe([](bool enabled) {
      // Only opening the switcher forgets the last upgraded building; closing it keeps the record.
      if (!enabled) return;
      if (SceneQuery* q = SceneQuery::Instance()) q->LastUpgradeBuilding = nullptr;
    });
}

void SceneCameraPosition::InCompany() {
  if (engine::Camera* c = cameraMain.Get()) c->SetEnabled(false);
  if (engine::Camera* c = cameraCompany.Get()) c->SetEnabled(true);
}

void SceneCameraPosition::InTown() {
  if (engine::Camera* c = cameraMain.Get()) c->SetEnabled(true);
  if (engine::Camera* c = cameraCompany.Get()) c->SetEnabled(false);
}

void CameraFollow::Start() {
  engine::Node* t = target.Get();
  if (!t) return;
  engine::Vector3 own = GetNode()->Position(), other = t->Position();
  XOffset = own.x - other.x;
  ZOffset = own.z - other.z;
}

void CameraFollow::Update() {
  engine::Node* t = target.Get();
  if (!t) return;
  engine::Node* n = GetNode();
  engine::Vector3 own = n->Position(), other = t->Position();
  // The height stays the follower's own; only x and z track the target.
  engine::Vector3 goal{other.x + XOffset, own.y, other.z + ZOffset};
  // A 0.02 s frame covers 0.4 of the gap; from 0.05 s on the cap of 1 lands on the goal without
  // overshooting.
  float f = std::min(1.0f, engine::Time::DeltaTime() * 20);
  n->SetPosition(own + (goal - own) * f);
}
