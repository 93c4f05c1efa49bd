/*
 * Gives town buildings their shared behaviour: finding the level models among the children,
 * working out where visitors arrive, and telling a tap from a camera drag. A press stores the
 * camera position and the release compares against it, so OnMouseDown must run first for the
 * distance to mean anything.
 */
#include "town/Building.h"

#include "foundation/SceneHelper.h"
#include "platform/components/Camera.h"
#include "platform/core/Log.h"
#include "platform/ui/Stage.h"
#include "town/EasyCamera.h"
#include "town/TownBuildings.h"

engine::Routine Building::UpgradeEff() {
  throw std::logic_error("Building::UpgradeEff is not implemented");
  co_return;
}

engine::Routine Building::BuildEff() {
  throw std::logic_error("Building::BuildEff is not implemented");
  co_return;
}

void Building::CreateStep() {
  modelSwitcher.assign(4, nullptr);
  engine::Node* node = GetNode();
  if (!node) return;
  for (engine::Node* child : node->Children()) {
    const std::string& n = child->Name();
    if (n.empty()) continue;
    char last = n.back();
    // A child named "house2" goes to index 1. If two names end in the same digit, the later child
    // wins.
    if (last >= '1' && last <= '4') modelSwitcher[last - '1'] = child;
  }
}

void Building::ShowModelSlot(int index) {
  // No slot matches -1, so every model is hidden.
  for (int i = 0; i < static_cast<int>(modelSwitcher.size()); ++i)
    if (engine::Node* m = modelSwitcher[i].Get()) m->SetActive(i == index);
}

engine::Vector3 Building::ArrivePosWorld() {
  engine::Node* node = GetNode();
  // The child search and its warning run once per building. A point already assigned wins over the
  // search, and without one the building's own position is used.
  if (!hasTryGetTrans) {
    hasTryGetTrans = true;
    if (!ArriveTransform && node) ArriveTransform = node->Find("zuobiaodian");
    if (!ArriveTransform && node && (node->GetComponent<Merchant>() || node->GetComponent<Resident>()))
      engine::Log::Warning("建筑物没有配置-zuobiaodian 建筑名称=【" + node->Name() + "】");
  }
  if (engine::Node* p = ArriveTransform.Get()) return p->Position();
  return node ? node->Position() : engine::Vector3{};
}

namespace {
engine::Vector3 MainCameraPos() {
  engine::Camera* cam = SceneHelper::MainCamera();
  return cam && cam->GetNode() ? cam->GetNode()->Position() : engine::Vector3{};
}
}  // namespace

void Building::OnMouseDown() { pointA = MainCameraPos(); }

void Building::OnMouseUp() {
  pointB = MainCameraPos();
  holdDistance = engine::Vector3::Distance(pointA, pointB);
  // Only the camera's end positions count, and a release over either kind of UI is ignored.
  if (holdDistance < kTapDistance && !fgui::Stage::inst().isTouchOnUI() && !EasyCamera::IsClickUGUI())
    TouchBuilding();
}
