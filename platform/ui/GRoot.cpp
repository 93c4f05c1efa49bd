/*
 * Keeps one shared UI root and fits it to the screen. The inst method builds the root on demand,
 * adds it to the Stage and, when a StageRunner is there, creates scene nodes for it. Dispose takes
 * the root off the Stage, and the next inst call builds another.
 */
#include "platform/ui/GRoot.h"

#include <algorithm>

#include "platform/ui/Stage.h"
#include "platform/ui/StageEngine.h"

namespace fgui {
namespace {
std::shared_ptr<GRoot>& Slot() {
  static auto* root = new std::shared_ptr<GRoot>;  // lives to the end of the program
  return *root;
}
}  // namespace

std::shared_ptr<GRoot> GRoot::inst() {
  auto& r = Slot();
  if (!r || r->IsDisposed()) {
    r = std::make_shared<GRoot>();
    r->SetName("GRoot");
    r->SetSize(kDesignWidth, kDesignHeight);
    Stage::inst().AddRoot(r, kSortingOrder);
    // Inside an engine the root is the scene object "Stage/GRoot".
    StageRunner::Ensure();
    if (auto* runner = StageRunner::Current()) detail::CreateNodeTree(*r, runner->GetNode());
  }
  return r;
}

void GRoot::SetContentScaleFactor(float designWidth, float designHeight, ScreenMatchMode mode) {
  Stage& st = Stage::inst();
  float sx = st.screenWidth() / designWidth, sy = st.screenHeight() / designHeight;
  switch (mode) {
    case ScreenMatchMode::MatchWidth: scale_ = sx; break;
    case ScreenMatchMode::MatchHeight: scale_ = sy; break;
    // The smaller ratio keeps the whole design visible: a 1080 x 2400 screen with a 1080 x 1920
    // design takes min(1, 1.25) = 1, so the root becomes 1080 x 2400.
    default: scale_ = std::min(sx, sy); break;
  }
  if (scale_ <= 0) scale_ = 1;
  st.SetScaleFactor(scale_);
  SetSize(st.screenWidth() / scale_, st.screenHeight() / scale_);
}

std::shared_ptr<GObject> GRoot::DisplayObjectToGObject(const std::shared_ptr<DisplayObject>& obj) {
  if (!obj) return nullptr;
  auto o = obj->gOwner();
  return o && !o->IsDisposed() ? o : nullptr;
}

void GRoot::Dispose() {
  if (IsDisposed()) return;
  Stage::inst().RemoveRoot(std::static_pointer_cast<GComponent>(shared_from_this()));
  GComponent::Dispose();
}

}  // namespace fgui
