/*
 * Puts one package component on the stage as a root and keeps its order, visibility and point
 * mapping in step with the scene object that owns it. CreateUI builds the component, hangs it
 * below the host and registers it; the setters and Show store their value and forward it only
 * while a root exists. Dispose takes the root off again, after which CreateUI can build a new one.
 */
#include "platform/ui/UIPanel.h"

#include <cmath>

#include "platform/components/Camera.h"
#include "platform/core/Log.h"
#include "platform/ui/StageCamera.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/StageEngine.h"
#include "platform/ui/UIPackage.h"

namespace fgui {
namespace {

// Where the ray from the hit-test camera through a stage point meets the panel object's plane,
// in the panel's UI space (x right, y down, one unit per object unit).
Stage::PointMapper WorldPlaneMapper(engine::Node* node) {
  engine::Ref<engine::Node> ref = node;
  return [ref](Vec2 stagePoint) -> std::optional<Vec2> {
    engine::Node* n = ref.Get();
    if (!n || !n->ActiveInHierarchy()) return std::nullopt;
    engine::Camera* cam = StageCamera::hitTestCamera();
    if (!cam) cam = engine::Camera::Main();
    if (!cam) return std::nullopt;
    const Stage& st = Stage::inst();
    // Stage y runs down and screen y runs up, so y is scaled and then mirrored: with scale 2 and a
    // screen height of 1080, stage (100, 200) becomes screen (200, 680).
    engine::Vector3 screen{stagePoint.x * st.scaleFactor(), st.screenHeight() - stagePoint.y * st.scaleFactor(), 0};
    engine::Ray ray = cam->ScreenPointToRay(screen);
    engine::Vector3 normal = n->Forward();
    float denom = engine::Vector3::Dot(normal, ray.direction);
    // A ray almost parallel to the plane would divide by nearly zero, so it counts as a miss; a
    // negative t below means the plane lies behind the ray's origin.
    if (std::fabs(denom) < 1e-6f) return std::nullopt;
    float t = engine::Vector3::Dot(n->Position() - ray.origin, normal) / denom;
    if (t < 0) return std::nullopt;
    engine::Vector3 local = n->InverseTransformPoint(ray.GetPoint(t));
    return Vec2{local.x, -local.y};
  };
}

}  // namespace

UIPanel::UIPanel() : host_(DisplayObject::CreateHost("")) {}

UIPanel::~UIPanel() { Dispose(); }

void UIPanel::SetSortingOrder(int order) {
  sortingOrder_ = order;
  if (ui_) Stage::inst().SetRootSortingOrder(ui_, order);
}

// An empty mapper given to a live world-space root makes every point miss; given before CreateUI,
// it lets the default plane mapper take its place.
void UIPanel::SetWorldPointMapper(Stage::PointMapper mapper) {
  worldMapper_ = std::move(mapper);
  if (ui_ && renderMode == RenderMode::WorldSpace) {
    Stage::inst().AddRoot(ui_, sortingOrder_, worldMapper_ ? worldMapper_ : [](Vec2) -> std::optional<Vec2> {
      return std::nullopt;
    });
    Stage::inst().SetRootShown(ui_, shown_);
  }
}

std::shared_ptr<GComponent> UIPanel::CreateUI() {
  if (ui_) return ui_;
  auto obj = UIPackage::CreateObject(packageName, componentName);
  ui_ = std::dynamic_pointer_cast<GComponent>(obj);
  if (!ui_) {
    engine::Log::Warning("UI panel: component " + packageName + "/" + componentName + " not found");
    return nullptr;
  }
  engine::Node* node = GetNode();
  if (node) {
    host_->SetHostName(node->Name());
    host_->SetNode(node);
  }
  host_->AttachRoot(ui_->displayObject());
  StageRunner::Ensure();
  if (node) detail::CreateNodeTree(*ui_, node);
  ApplyFit();
  Stage::PointMapper mapper;
  if (renderMode == RenderMode::WorldSpace) {
    if (!worldMapper_ && node) worldMapper_ = WorldPlaneMapper(node);
    mapper = worldMapper_ ? worldMapper_ : [](Vec2) -> std::optional<Vec2> { return std::nullopt; };
  }
  Stage::inst().AddRoot(ui_, sortingOrder_, mapper);
  // Taken from the component itself, replacing whatever an earlier Show stored while there was no
  // root.
  shown_ = IsActiveAndEnabled();
  Stage::inst().SetRootShown(ui_, shown_);
  return ui_;
}

void UIPanel::ApplyFit() {
  if (!ui_ || renderMode == RenderMode::WorldSpace) return;
  auto root = GRoot::inst();
  switch (fitScreen) {
    case FitScreen::FitSize: ui_->SetSize(root->width(), root->height()); break;
    // Centring uses the height from before the width changes: a screen root 1080 high and a
    // component 200 high give y = 440.
    case FitScreen::FitWidthAndSetMiddle: ui_->SetXY(0, (root->height() - ui_->height()) / 2); ui_->SetWidth(root->width()); break;
    case FitScreen::FitHeightAndSetCenter: ui_->SetXY((root->width() - ui_->width()) / 2, 0); ui_->SetHeight(root->height()); break;
    case FitScreen::None: break;
  }
}

void UIPanel::Show(bool shown) {
  shown_ = shown;
  if (ui_) Stage::inst().SetRootShown(ui_, shown);
}

void UIPanel::Dispose() {
  if (!ui_) return;
  // ui_ is emptied before the teardown, so a nested or second Dispose returns at once, while the
  // local pointer keeps the component alive to the end.
  auto ui = std::move(ui_);
  ui_.reset();
  Stage::inst().RemoveRoot(ui);
  host_->DetachRoot(ui->displayObject());
  ui->Dispose();
}

}  // namespace fgui
