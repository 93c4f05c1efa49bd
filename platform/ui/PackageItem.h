#pragma once
// One item of a registered package: its description, address and the assets loaded for it.
#include <memory>
#include <string>

#include "platform/ui/NTexture.h"
#include "platform/ui/PackageFile.h"

namespace fgui {

class UIPackage;

class PackageItem {
 public:
  PackageItem(const std::shared_ptr<UIPackage>& owner, const ItemDesc* desc);

  std::shared_ptr<UIPackage> owner() const { return owner_.lock(); }
  const ItemDesc& desc() const { return *desc_; }
  const std::string& id() const { return desc_->id; }
  const std::string& name() const { return desc_->name; }
  const std::string& type() const { return desc_->type; }
  bool isComponent() const { return desc_->type == "component"; }
  // "ui://" + package id + item id.
  std::string url() const;

  // Asks the package's resource loader for the item's asset once; no-op without a file.
  void Load();
  bool loadRequested() const { return loadRequested_; }
  const std::shared_ptr<NTexture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<NTexture> t) { texture_ = std::move(t); }
  const std::shared_ptr<NAudioClip>& audioClip() const { return audio_; }
  void SetAudioClip(std::shared_ptr<NAudioClip> a) { audio_ = std::move(a); }
  // Destroys the loaded assets (the package is removed).
  void Unload();

 private:
  std::weak_ptr<UIPackage> owner_;
  // A copy: objects made from the item outlive the removal of its package and still read its name.
  std::shared_ptr<const ItemDesc> desc_;
  bool loadRequested_ = false;
  std::shared_ptr<NTexture> texture_;
  std::shared_ptr<NAudioClip> audio_;
};

}  // namespace fgui
