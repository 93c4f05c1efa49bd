/*
 * Runs the flat mini-game from one frame to the next. Awake loads the pieces' templates into Cfgs;
 * Update then makes a waiting piece in the panel, moves it sideways with the pointer while the
 * button is held, and lets it fall on release. nextItem holds the waiting piece with its physics
 * off, and its being null, together with nextGenItemTime, is what allows the next one.
 */
#include "merge_game/MergeGameMain.h"

#include <algorithm>
#include <cmath>

#include "merge_game/MergeGameItem.h"
#include "platform/components/Camera.h"
#include "platform/components/Canvas.h"
#include "platform/components/CanvasUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/input/InputSystem.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/scene/SceneLoader.h"

engine::Ref<MergeGameMain> MergeGameMain::_instance;

namespace {

// The width of an element's rectangle in world units, through its object's scale.
float WorldWidth(const engine::Node* n) {
  const auto* rect = n ? n->GetComponent<engine::CanvasRect>() : nullptr;
  return rect ? rect->sizeDelta.x * std::fabs(n->LossyScale().x) : 0.0f;
}

}  // namespace

// With no stored controller, null comes back when no engine is current, or when the template can't
// be loaded or its root has no controller, so callers must check.
MergeGameMain* MergeGameMain::Instance() {
  if (MergeGameMain* stored = _instance.Get()) return stored;
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (MergeGameMain* found = e->FindObjectOfType<MergeGameMain>()) {
    _instance = found;
    return found;
  }
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  auto tpl = loader ? loader->LoadTemplate(kTemplate) : nullptr;
  engine::Node* made = tpl ? loader->Instantiate(*tpl) : nullptr;
  MergeGameMain* game = made ? made->GetComponent<MergeGameMain>() : nullptr;
  _instance = game;
  return game;
}

void MergeGameMain::Awake() {
  if (!_instance) _instance = this;
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  Cfgs.clear();
  for (const auto& paths : CfgPaths) {
    auto group = std::make_shared<MergeGameItemGroup>();
    // An empty path or a missing loader gives a null template that is still kept in the list.
    // Drawing such an entry makes no piece, and Update draws again on the next frame.
    auto load = [loader](const std::string& p) { return loader && !p.empty() ? loader->LoadTemplate(p) : nullptr; };
    for (const auto& p : paths.ItemElements) group->ItemElements.push_back(load(p));
    group->Level2 = load(paths.Level2);
    group->Level3 = load(paths.Level3);
    Cfgs.push_back(group);
  }
}

void MergeGameMain::OnDestroy() {
  if (_instance.Get() == this) _instance = nullptr;
}

void MergeGameMain::OnEnable() {
  panel = GetNode()->Find("Panel");
  nextGenItemTime = engine::Time::RealtimeSinceStartup();
  for (MergeGameItem* item : GetNode()->GetComponentsInChildren<MergeGameItem>(true)) engine::Destroy(item->GetNode());
  nextItem = nullptr;
  Drag = false;
}

void MergeGameMain::GenNewItem() {
  if (Cfgs.empty() || !panel) return;
  auto [group, element] = DrawElement(Cfgs);
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  engine::Node* copy = element && loader ? loader->Instantiate(*element, panel.Get()) : nullptr;
  if (!copy) return;
  // The merge rule compares template names, so the copy must carry its template's name exactly.
  copy->SetName(MergeGameItemGroup3D::NameOf(element));
  copy->AddComponent<MergeGameItem>()->group = group;
  if (auto* body = copy->GetComponent<engine::Rigidbody2D>()) body->SetSimulated(false);
  nextItem = copy;
}

void MergeGameMain::Update() {
  const float now = engine::Time::RealtimeSinceStartup();
  if (now > nextGenItemTime && !nextItem) GenNewItem();
  if (!Drag && nextItem && engine::Input::GetMouseButtonDown(0)) Drag = true;
  if (!Drag) return;
  // Moving before the release check lets the drop use the pointer's last position.
  DragItem(engine::Input::MousePosition());
  if (!engine::Input::GetMouseButton(0)) {
    Drag = false;
    DropItem();
  }
}

void MergeGameMain::DragItem(engine::Vector2 pointer) {
  engine::Node* piece = nextItem.Get();
  engine::Node* board = panel.Get();
  if (!piece || !board) return;
  // The pointer on the panel's plane through the canvas's camera; an overlay canvas is the screen itself.
  float x = pointer.x;
  auto* canvas = GetNode()->GetComponentInParent<engine::Canvas>(true);
  engine::Camera* cam = canvas && canvas->WorldCamera() ? canvas->WorldCamera() : engine::Camera::Main();
  if (cam && (!canvas || canvas->Mode() != engine::CanvasRenderMode::ScreenSpaceOverlay)) {
    const engine::Ray ray = cam->ScreenPointToRay({pointer.x, pointer.y, 0});
    const float z = board->Position().z;
    // Solves for the ray's distance to the panel's z; a ray almost parallel to that plane keeps
    // the raw screen x.
    if (std::fabs(ray.direction.z) > 1e-6f) x = ray.GetPoint((z - ray.origin.z) / ray.direction.z).x;
  }
  const float half = WorldWidth(board) / 2;
  const float pieceHalf = WorldWidth(piece) / 2;
  // The margin is in the panel's own units.
  const float margin = Thickness * std::fabs(board->LossyScale().x);
  // With the panel at 0, 10 wide and scaled 0.01, and a piece 2 wide, the margin is 5 * 0.01 =
  // 0.05 and the piece's centre stays between -3.95 and 3.95.
  const float lo = board->Position().x - half + pieceHalf + margin;
  const float hi = board->Position().x + half - pieceHalf - margin;
  const engine::Vector3 at = piece->Position();
  // std::clamp needs lo <= hi; a piece too wide for the panel is centred instead.
  piece->SetPosition({lo <= hi ? std::clamp(x, lo, hi) : board->Position().x, at.y, at.z});
}

void MergeGameMain::DropItem() {
  if (engine::Node* piece = nextItem.Get())
    if (auto* body = piece->GetComponent<engine::Rigidbody2D>()) body->SetSimulated(true);
  nextItem = nullptr;
  nextGenItemTime = engine::Time::RealtimeSinceStartup() + 1.0f;
}
