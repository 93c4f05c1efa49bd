#pragma once
// The package registry: packages registered from their description files (or a description in
// memory), found by id, name or the path they were added from, and the factory of UI objects
// by package and component name or by "ui://" address in both forms:
//   "ui://" + 8-character package id + item id      (ui://sn18zihkqqq949)
//   "ui://" + package name + "/" + item name          (ui://Animation/Lv1Takeout)
// Item assets are resolved as assetNamePrefix + "_" + the item's file, e.g. the atlas
// "atlas0.png" of "Assets/Package/Vestrane/MainPage" is "Assets/Package/Vestrane/MainPage_atlas0".
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/PackageFile.h"
#include "platform/ui/PackageItem.h"

namespace fgui {

class GObject;

enum class ResourceType { Texture, AudioClip, Other };

// The handle the loaded events carry for a read through the engine's assets: release it with
// engine::Assets::Global().Release(path, engine::AssetType::Any).
struct AssetHandle {
  std::string path;
};

class UIPackage : public std::enable_shared_from_this<UIPackage> {
 public:
  using Native = std::shared_ptr<void>;
  // Called whenever an item's asset is first needed: name (without extension), extension, type, item.
  using LoadResourceAsync = std::function<void(const std::string& name, const std::string& extension,
                                               ResourceType type, const std::shared_ptr<PackageItem>& item)>;
  // Reads text by path; nullopt when missing.
  using TextReader = std::function<std::optional<std::string>(const std::string& path)>;
  using TextCallback = std::function<void(std::optional<std::string>)>;
  // Reads text asynchronously; completes in a later frame.
  using AsyncTextReader = std::function<void(const std::string& path, TextCallback done)>;
  using AssetCallback = std::function<void(Native asset, Native handle)>;
  // Reads a texture or a sound by path (name + extension); asset null when the read failed.
  using AsyncAssetReader = std::function<void(const std::string& path, ResourceType type, AssetCallback done)>;

  UIPackage(PackageDesc desc, std::string assetNamePrefix);
  ~UIPackage();

  // Reads descFilePath + "_fui.bytes"; registers by id, name and that path. A built-in path
  // ("fui/VersionUpdate") is read below "Assets/Resources/". Returns the package already
  // registered under the path; null (with an error line) when it cannot be read.
  static std::shared_ptr<UIPackage> AddPackage(const std::string& descFilePath);
  static std::shared_ptr<UIPackage> AddPackage(const PackageDesc& desc, const std::string& assetNamePrefix);
  static std::shared_ptr<UIPackage> AddPackage(const PackageDesc& desc, const std::string& assetNamePrefix,
                                               LoadResourceAsync loader);
  // Loads through the asynchronous reader, reading and parsing each description once; a package
  // already registered from the path answers at once. `failed` (optional) gets the reason when the
  // package cannot be loaded; the callback then is not called. See the .cpp for the steps.
  static void AddPackageAsync(const std::string& descFilePath, std::function<void(const std::string&)> callback,
                              std::function<void(const std::string& why)> failed = nullptr);
  static void RemovePackage(const std::string& idOrName);  // id, name or the path it was added by
  static void RemoveAllPackages();
  static std::shared_ptr<UIPackage> GetById(const std::string& id);
  static std::shared_ptr<UIPackage> GetByName(const std::string& name);
  static std::vector<std::shared_ptr<UIPackage>> GetPackages();

  static std::shared_ptr<GObject> CreateObject(const std::string& pkgName, const std::string& resName);
  // Null when the package or the item is missing.
  static std::shared_ptr<GObject> CreateObjectFromURL(const std::string& url);
  static std::shared_ptr<PackageItem> GetItemByURL(const std::string& url);
  // The id form of an address; empty when it does not resolve.
  static std::string NormalizeURL(const std::string& url);
  static std::string GetItemURL(const std::string& pkgName, const std::string& resName);

  // Raised by the asynchronous resource loader of AddPackageAsync: (asset, handle).
  static engine::Event<Native, Native>& OnPostLoadTex();
  static engine::Event<Native, Native>& OnPostLoadAudioClip();

  // Readers. The defaults use the engine's asset reads once their root is set (the application
  // sets it), else files relative to the working directory, completing in the next stage update.
  static void SetTextReader(TextReader r);
  static void SetAsyncTextReader(AsyncTextReader r);
  static void SetAsyncAssetReader(AsyncAssetReader r);
  static void ResetReaders();

  const std::string& id() const { return desc_.id; }
  const std::string& name() const { return desc_.name; }
  const std::string& assetNamePrefix() const { return prefix_; }
  const PackageDesc& desc() const { return desc_; }
  std::shared_ptr<PackageItem> GetItem(const std::string& itemId) const;
  std::shared_ptr<PackageItem> GetItemByName(const std::string& itemName) const;
  const std::vector<std::shared_ptr<PackageItem>>& items() const { return items_; }
  std::shared_ptr<GObject> CreateObject(const std::string& resName);
  // Builds an object of the item; for component items, kind picks the class
  // ("button", "label", "list", "progressbar", "slider"; "component" or empty: the item's own).
  std::shared_ptr<GObject> CreateObject(const std::shared_ptr<PackageItem>& item, const std::string& kind = "");

  void SetResourceLoader(LoadResourceAsync loader) { loader_ = std::move(loader); }
  const LoadResourceAsync& resourceLoader() const { return loader_; }
  // Destroys the items' loaded assets; called when the package is removed.
  void UnloadAssets();

 private:
  static std::shared_ptr<UIPackage> Register(const std::shared_ptr<UIPackage>& pkg, const std::string& path);
  void IndexItems();

  PackageDesc desc_;
  std::string prefix_;
  std::vector<std::shared_ptr<PackageItem>> items_;
  std::map<std::string, std::shared_ptr<PackageItem>> byId_, byName_;
  LoadResourceAsync loader_;
};

}  // namespace fgui
