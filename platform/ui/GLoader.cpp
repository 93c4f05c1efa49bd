/*
 * Resolves an address to a package item and shows it, building a component or loading other
 * content. The loader owns that component outside any child list, so it must pass hits to it and
 * dispose it itself. A new address always clears the old content first.
 */
#include "platform/ui/GLoader.h"

#include "platform/ui/GComponent.h"
#include "platform/ui/StageEngine.h"
#include "platform/ui/UIPackage.h"

namespace fgui {

GLoader::~GLoader() = default;

void GLoader::ClearContent() {
  if (component_) component_->Dispose();
  component_.reset();
  item_.reset();
}

void GLoader::SetUrl(const std::string& url) {
  if (url == url_) return;
  ClearContent();
  url_ = url;
  // Other addresses stop here, with only url_ set and no item.
  if (url.rfind("ui://", 0) != 0) return;
  item_ = UIPackage::GetItemByURL(url);
  if (!item_) return;
  if (item_->isComponent()) {
    if (auto pkg = item_->owner()) component_ = std::dynamic_pointer_cast<GComponent>(pkg->CreateObject(item_));
    // If the loader already has a display node, the component's nodes are built under it at once.
    if (component_ && displayObject()->node()) detail::CreateNodeTree(*component_, displayObject()->node());
  } else {
    item_->Load();
  }
}

std::shared_ptr<GObject> GLoader::HitTest(Vec2 parentPoint) {
  if (!component_) return GObject::HitTest(parentPoint);
  if (IsDisposed() || !internalVisible() || !touchable()) return nullptr;
  Vec2 local;
  if (!ParentToLocal(parentPoint, local)) return nullptr;
  // The loader's local space is the component's parent space, so the converted point is passed on.
  if (auto hit = component_->HitTest(local)) return hit;
  return GObject::HitTest(parentPoint);
}

void GLoader::Dispose() {
  if (IsDisposed()) return;
  ClearContent();
  GObject::Dispose();
}

}  // namespace fgui
