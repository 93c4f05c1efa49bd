#pragma once
// Shows an item by address: a picture, a movie clip or a component of a package, in either
// "ui://" form; any other address is kept as an external picture path.
#include <memory>
#include <string>

#include "platform/ui/GObject.h"

namespace fgui {

class GLoader : public GObject {
 public:
  ~GLoader() override;

  const std::string& url() const { return url_; }
  void SetUrl(const std::string& url);
  const std::string& icon() const { return url_; }
  void SetIcon(const std::string& url) { SetUrl(url); }

  // The package item shown; null for an empty, external or unresolved address.
  const std::shared_ptr<PackageItem>& contentItem() const { return item_; }
  // The component made for a component item.
  const std::shared_ptr<GComponent>& component() const { return component_; }
  bool isExternal() const { return !url_.empty() && !item_ && url_.rfind("ui://", 0) != 0; }

  bool playing() const { return playing_; }
  void SetPlaying(bool v) { playing_ = v; }
  int frame() const { return frame_; }
  void SetFrame(int f) { frame_ = f; }
  const std::string& color() const { return color_; }
  void SetColor(const std::string& c) { color_ = c; }

  std::shared_ptr<GObject> HitTest(Vec2 parentPoint) override;
  void Dispose() override;

 private:
  void ClearContent();
  std::string url_, color_ = "#FFFFFF";
  std::shared_ptr<PackageItem> item_;
  std::shared_ptr<GComponent> component_;
  bool playing_ = true;
  int frame_ = 0;
};

}  // namespace fgui
