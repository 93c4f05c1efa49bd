#include "platform/ui/UIPackage.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GGroup.h"
#include "platform/ui/GImage.h"
#include "platform/ui/GLabel.h"
#include "platform/ui/GList.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GMovieClip.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRichTextField.h"
#include "platform/ui/GSlider.h"
#include "platform/ui/Stage.h"
#include "platform/ui/Transition.h"

namespace fgui {
namespace {

// One caller of AddPackageAsync: done receives the path, failed the reason. Either may be empty
// and is tested before it is called.
struct AsyncWaiter {
  std::function<void(const std::string&)> done;
  std::function<void(const std::string&)> failed;
};

// byId, byName and byPath own the packages, and one package can stand in all three, so removing it
// means clearing it from each map.
struct Registry {
  std::map<std::string, std::shared_ptr<UIPackage>> byId, byName, byPath;
  // Packages built by AddPackageAsync, by the path they were read from (not a lookup by path: only
  // so that the same path is not read and parsed again while its package stays registered).
  std::map<std::string, std::weak_ptr<UIPackage>> byAsyncPath;
  // Reads under way by path; a new call for such a path waits for that read. Forgotten when the
  // packages or the readers are reset (a read of the old reader may never end), while the read
  // itself still answers those who waited for it.
  std::map<std::string, std::shared_ptr<std::vector<AsyncWaiter>>> readsInFlight;
  // An empty reader means the default source: the engine's assets when they have a root, otherwise
  // the disk.
  UIPackage::TextReader textReader;
  UIPackage::AsyncTextReader asyncTextReader;
  UIPackage::AsyncAssetReader asyncAssetReader;
};

Registry& Reg() {
  static auto* r = new Registry;  // lives to the end of the program, like the stage
  return *r;
}

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string; only a
// file that cannot be opened gives nullopt.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool EngineAssets() { return !engine::Assets::Global().Root().empty(); }

// Asks exactly one source: the reader that was set, else the engine's assets, else the disk. When
// the chosen one has no text, the others are not tried.
std::optional<std::string> ReadText(const std::string& path) {
  auto& r = Reg();
  if (r.textReader) return r.textReader(path);
  if (!EngineAssets()) return ReadFile(path);
  auto& assets = engine::Assets::Global();
  auto asset = assets.Load(path, engine::AssetType::Any);
  if (!asset) return std::nullopt;
  std::string text = asset->Text();
  assets.Release(path, engine::AssetType::Any);  // the description is parsed from our copy
  return text;
}

// Picks its source in the same order as ReadText. A reader that was set decides by itself when to
// answer, so callers must cope with done running before this function returns.
void ReadTextAsync(const std::string& path, UIPackage::TextCallback done) {
  auto& r = Reg();
  if (r.asyncTextReader) {
    r.asyncTextReader(path, std::move(done));
    return;
  }
  if (EngineAssets()) {
    engine::Assets::Global().LoadAsync(path, engine::AssetType::Any)->OnCompleted(
        [path, done = std::move(done)](const engine::AssetRequest& req) {
          auto asset = req.Result();
          if (!asset) return done(std::nullopt);
          std::string text = asset->Text();
          engine::Assets::Global().Release(path, engine::AssetType::Any);
          done(std::move(text));
        });
    return;
  }
  // Default: read now, deliver in the next stage update (never inside the call).
  auto text = std::make_shared<std::optional<std::string>>(ReadFile(path));
  // The text sits in a shared holder because the lambda is const and still has to move it out.
  // Returning false asks for no further calls, which matters since the text is gone after the
  // first.
  Stage::inst().AddTicker([text, done = std::move(done)](float) {
    done(std::move(*text));
    return false;
  });
}

// Reads a texture or sound for the loader that AddPackageAsync installs. Failure is reported as a
// null asset, so done is the only path for both outcomes.
void ReadAssetAsync(const std::string& path, ResourceType type, UIPackage::AssetCallback done) {
  auto& r = Reg();
  if (r.asyncAssetReader) {
    r.asyncAssetReader(path, type, std::move(done));
    return;
  }
  if (EngineAssets()) {
    // The asset keeps its reference until the game releases the handle.
    engine::Assets::Global().LoadAsync(path, engine::AssetType::Any)->OnCompleted(
        [path, done = std::move(done)](const engine::AssetRequest& req) {
          auto asset = std::const_pointer_cast<engine::Asset>(req.Result());
          // The handle carries just the path and is passed even when the asset is null.
          done(asset, std::make_shared<AssetHandle>(AssetHandle{path}));
        });
    return;
  }
  std::shared_ptr<void> asset;
  // Without the engine's assets the file is only tested for being readable, and its path, held as
  // a string, stands in for the asset. The test happens now, the answer comes from the ticker, and
  // there is no handle to release.
  if (std::ifstream(path, std::ios::binary)) asset = std::make_shared<std::string>(path);
  Stage::inst().AddTicker([asset, done = std::move(done)](float) {
    done(asset, nullptr);
    return false;
  });
}

// "ui://" addresses: {package id, item id} or {package name, item name}.
struct ParsedUrl {
  bool ok = false, byName = false;
  std::string pkg, item;
};

ParsedUrl ParseUrl(const std::string& url) {
  ParsedUrl p;
  if (url.rfind("ui://", 0) != 0) return p;
  std::string rest = url.substr(5);
  auto slash = rest.find('/');
  if (slash != std::string::npos) {
    p.byName = true;
    p.pkg = rest.substr(0, slash);
    p.item = rest.substr(slash + 1);
  } else {
    // Up to 8 characters leave nothing for the item id, so ok stays false.
    if (rest.size() <= 8) return p;
    p.pkg = rest.substr(0, 8);
    p.item = rest.substr(8);
  }
  p.ok = !p.pkg.empty() && !p.item.empty();
  return p;
}

// The extension keeps its dot, so stem plus ext gives the file name back: "a.b.png" splits into
// "a.b" and ".png". A dot that is followed by a slash belongs to a folder, so "v1.2/icon" has no
// extension.
std::string FileStem(const std::string& file, std::string& ext) {
  auto dot = file.rfind('.');
  if (dot == std::string::npos || file.find('/', dot) != std::string::npos) {
    ext.clear();
    return file;
  }
  ext = file.substr(dot);
  return file.substr(0, dot);
}

// The fallback counts only when the key is absent. A key that is present with any text but "true"
// or "1" is false, even where the fallback is true.
bool ParseBool(const std::map<std::string, std::string>& extra, const char* key, bool fallback) {
  auto it = extra.find(key);
  if (it == extra.end()) return fallback;
  return it->second == "true" || it->second == "1";
}

// How a text child's lines are laid out: "autoSize" ("both" unless told: the box as placed, no
// wrapping; "height" or "none": wrapped at the width), "singleLine", "leading" in pixels.
void ApplyTextLayout(GTextField& tf, const std::map<std::string, std::string>& extra) {
  // Without the key, and also for "both" or an unknown word, the field keeps the setting it was
  // created with.
  if (auto a = extra.find("autoSize"); a != extra.end()) {
    if (a->second == "height") tf.SetAutoSize(AutoSizeType::Height);
    else if (a->second == "none") tf.SetAutoSize(AutoSizeType::None);
    else if (a->second != "both")
      engine::Log::Warning("UI text: unknown autoSize \"" + a->second + "\"; the box is kept, unwrapped");
  }
  // Set in every case, so a missing key turns single-line mode off.
  tf.SetSingleLine(ParseBool(extra, "singleLine", false));
  if (auto l = extra.find("leading"); l != extra.end()) tf.SetLeading(static_cast<float>(std::atof(l->second.c_str())));
}

// Items being built on this thread: a component that contains itself is cut off.
thread_local std::set<const PackageItem*> t_building;

}  // namespace

// ---- PackageItem ----

PackageItem::PackageItem(const std::shared_ptr<UIPackage>& owner, const ItemDesc* desc)
    : owner_(owner), desc_(std::make_shared<const ItemDesc>(*desc)) {}

// Always the form by ids, whichever form the item was found with. Empty once the package is gone,
// because the item holds its owner weakly.
std::string PackageItem::url() const {
  auto o = owner_.lock();
  return o ? "ui://" + o->id() + desc_->id : std::string();
}

// Asks the package's loader for the item's file, at most once until Unload. Without a file, a
// living package or a loader it does nothing and leaves the flag unset, so a later call can still
// succeed.
void PackageItem::Load() {
  if (loadRequested_ || desc_->file.empty()) return;
  auto pkg = owner_.lock();
  if (!pkg || !pkg->resourceLoader()) return;
  // Set before the loader runs, so that a further Load made while the read is under way does not
  // start a second one.
  loadRequested_ = true;
  // Types outside this list become Other, which the loader made by AddPackageAsync ignores.
  ResourceType type = desc_->type == "sound" ? ResourceType::AudioClip
                      : (desc_->type == "image" || desc_->type == "movieclip" || desc_->type == "atlas")
                          ? ResourceType::Texture
                          : ResourceType::Other;
  std::string ext;
  std::string stem = FileStem(desc_->file, ext);
  // With prefix "Assets/UI/Main" and file "atlas0.png" the loader gets "Assets/UI/Main_atlas0" and
  // ".png".
  std::string name = pkg->assetNamePrefix().empty() ? stem : pkg->assetNamePrefix() + "_" + stem;
  // The package may be gone by the time the loader answers; hold ourselves through the package.
  for (auto& it : pkg->items())
    if (it.get() == this) pkg->resourceLoader()(name, ext, type, it);
}

// Dispose is called explicitly because reset only drops this item's own reference. Clearing the
// flag lets the next Load read the file again.
void PackageItem::Unload() {
  if (texture_) texture_->Dispose();
  if (audio_) audio_->Dispose();
  texture_.reset();
  audio_.reset();
  loadRequested_ = false;
}

// ---- UIPackage ----

UIPackage::UIPackage(PackageDesc desc, std::string assetNamePrefix)
    : desc_(std::move(desc)), prefix_(std::move(assetNamePrefix)) {}

UIPackage::~UIPackage() = default;

// Needs the package to be held by a shared_ptr already, since shared_from_this throws otherwise;
// that is why Register calls it and not the constructor. Each item copies its description, so the
// items do not point into desc_.
void UIPackage::IndexItems() {
  auto self = shared_from_this();
  items_.clear();
  byId_.clear();
  byName_.clear();
  for (const auto& d : desc_.items) {
    auto item = std::make_shared<PackageItem>(self, &d);
    items_.push_back(item);
    // For a repeated id the last item wins, the opposite of the rule for names.
    byId_[d.id] = item;
    byName_.emplace(d.name, item);  // first of a name wins
  }
}

// A package with an id or name that is already taken replaces the earlier one in that map. An
// empty path keeps the package out of byPath, so it can then be found by id and name only.
std::shared_ptr<UIPackage> UIPackage::Register(const std::shared_ptr<UIPackage>& pkg, const std::string& path) {
  auto& r = Reg();
  pkg->IndexItems();
  r.byId[pkg->id()] = pkg;
  r.byName[pkg->name()] = pkg;
  if (!path.empty()) r.byPath[path] = pkg;
  return pkg;
}

// A path that is neither an asset path nor a file on disk names a built-in resource.
static std::string BuiltinOrAssetPath(const std::string& descFilePath) {
  // "Assets/UI/Main" and "/data/Main" are used as given. "Main" becomes "Assets/Resources/Main",
  // unless no engine assets are set up and "Main_fui.bytes" can be opened.
  if (descFilePath.rfind("Assets/", 0) == 0 || descFilePath.rfind('/', 0) == 0) return descFilePath;
  if (!EngineAssets() && std::ifstream(descFilePath + "_fui.bytes")) return descFilePath;
  return "Assets/Resources/" + descFilePath;
}

// Returns the registered package when the path is known. A failed read or parse is logged and
// registers nothing, so a later call tries again.
std::shared_ptr<UIPackage> UIPackage::AddPackage(const std::string& descFilePath) {
  auto& r = Reg();
  if (auto it = r.byPath.find(descFilePath); it != r.byPath.end()) return it->second;
  const std::string path = BuiltinOrAssetPath(descFilePath);
  auto text = ReadText(path + "_fui.bytes");
  if (!text) {
    engine::Log::Error("Cannot load ui package in '" + descFilePath + "'");
    return nullptr;
  }
  auto parsed = ParsePackage(*text, path + "_fui.bytes");
  if (!parsed.package) {
    engine::Log::Error(parsed.error);
    return nullptr;
  }
  // The resolved path becomes the resource prefix, but the package is filed under the path as the
  // caller wrote it, which is what the lookup at the top compares. No loader is set here.
  return Register(std::make_shared<UIPackage>(std::move(*parsed.package), path), descFilePath);
}

std::shared_ptr<UIPackage> UIPackage::AddPackage(const PackageDesc& desc, const std::string& assetNamePrefix) {
  return AddPackage(desc, assetNamePrefix, nullptr);
}

// There is no path to recognise a repeat by, so each call builds a new package, which takes over
// the id and name in the registry.
std::shared_ptr<UIPackage> UIPackage::AddPackage(const PackageDesc& desc, const std::string& assetNamePrefix,
                                                 LoadResourceAsync loader) {
  auto pkg = std::make_shared<UIPackage>(desc, assetNamePrefix);
  pkg->loader_ = std::move(loader);
  return Register(pkg, "");
}

// 1. A package already registered under the path (by AddPackage(path), or by an earlier
//    AddPackageAsync of that path while its package is still registered) answers at once.
// 2. Otherwise the description is read asynchronously, once: calls for a path whose read is under
//    way wait for that read.
// 3. No text or a bad description: the error line, the callback is not called and `failed` gets the
//    reason. Otherwise the package is built with the path as its resource prefix and the asynchronous
//    resource loader, registered by id and name (not by path), and the callback runs.
// 4. The resource loader reads textures and sounds on demand and raises the loaded events.
void UIPackage::AddPackageAsync(const std::string& descFilePath, std::function<void(const std::string&)> callback,
                                std::function<void(const std::string& why)> failed) {
  auto& r = Reg();
  bool registered = r.byPath.count(descFilePath) > 0;
  if (auto it = r.byAsyncPath.find(descFilePath); !registered && it != r.byAsyncPath.end()) {
    auto pkg = it->second.lock();
    auto byId = pkg ? r.byId.find(pkg->id()) : r.byId.end();
    // The remembered package counts only while it is still the one filed under its id. If it was
    // removed, or another package took the id, the entry is dropped and the description is read
    // again.
    registered = byId != r.byId.end() && byId->second == pkg;
    if (!registered) r.byAsyncPath.erase(it);
  }
  if (registered) {
    // In this case the callback runs before AddPackageAsync returns.
    if (callback) callback(descFilePath);
    return;
  }
  if (auto it = r.readsInFlight.find(descFilePath); it != r.readsInFlight.end()) {
    it->second->push_back({std::move(callback), std::move(failed)});
    return;
  }
  auto waiters = std::make_shared<std::vector<AsyncWaiter>>();
  waiters->push_back({std::move(callback), std::move(failed)});
  // Entered before the read starts, because a reader may answer inside the call. The answer must
  // find this entry to remove it, or later calls for the path would join a list that nobody
  // serves.
  r.readsInFlight[descFilePath] = waiters;
  ReadTextAsync(descFilePath + "_fui.bytes", [descFilePath, waiters](std::optional<std::string> text) {
    auto& reg = Reg();
    // The list is compared by identity: after a reset, a newer read of the same path may have its
    // own list here, and this older answer must leave that alone. Removing the entry before the
    // callbacks run keeps a callback that asks again from joining the finished read.
    if (auto it = reg.readsInFlight.find(descFilePath); it != reg.readsInFlight.end() && it->second == waiters)
      reg.readsInFlight.erase(it);
    std::vector<AsyncWaiter> waiting = std::move(*waiters);
    const std::string cannot = "[Vestrane]: Cannot load ui package in '" + descFilePath + "'";
    std::string why;
    std::optional<PackageDesc> desc;
    if (!text) {
      why = cannot;
    } else if (auto parsed = ParsePackage(*text, descFilePath + "_fui.bytes"); !parsed.package) {
      // A bad description is logged twice, first with the parser's message and then with the
      // general line below; failed receives both joined into one text.
      engine::Log::Error(parsed.error);
      why = cannot + ": " + parsed.error;
    } else {
      desc = std::move(*parsed.package);
    }
    if (!desc) {
      engine::Log::Error(cannot);
      for (auto& w : waiting)
        if (w.failed) w.failed(why);
      return;
    }
    auto pkg = std::make_shared<UIPackage>(std::move(*desc), descFilePath);
    // The lambda captures nothing, so a package does not keep itself alive through its own loader.
    pkg->loader_ = [](const std::string& name, const std::string& ext, ResourceType type,
                      const std::shared_ptr<PackageItem>& item) {
      if (type == ResourceType::Other) return;
      // The package may be removed while the read is under way. The item is then skipped if it is
      // gone, but the event is still raised, so its listeners get the asset and its handle in any
      // case.
      std::weak_ptr<PackageItem> weakItem = item;
      ReadAssetAsync(name + ext, type, [weakItem, type](Native asset, Native handle) {
        auto it = weakItem.lock();
        if (type == ResourceType::Texture) {
          // A failed read gives the item a null texture and the listeners a null asset.
          auto tex = asset ? std::make_shared<NTexture>(asset, DestroyMethod::Custom) : nullptr;
          if (it) it->SetTexture(tex);
          OnPostLoadTex().Raise(asset, handle);
        } else {
          auto clip = asset ? std::make_shared<NAudioClip>(asset, DestroyMethod::Custom) : nullptr;
          if (it) it->SetAudioClip(clip);
          OnPostLoadAudioClip().Raise(asset, handle);
        }
      });
    };
    Register(pkg, "");
    // Stored before the callbacks run, so that one of them asking for the same path again is
    // answered at once.
    reg.byAsyncPath[descFilePath] = pkg;
    for (auto& w : waiting)
      if (w.done) w.done(descFilePath);
  });
}

// The key is tried as an id, then as a name, then as a path, and the first hit decides. An unknown
// key only logs a warning.
void UIPackage::RemovePackage(const std::string& idOrName) {
  auto& r = Reg();
  std::shared_ptr<UIPackage> pkg;
  if (auto it = r.byId.find(idOrName); it != r.byId.end()) pkg = it->second;
  else if (auto it2 = r.byName.find(idOrName); it2 != r.byName.end()) pkg = it2->second;
  else if (auto it3 = r.byPath.find(idOrName); it3 != r.byPath.end()) pkg = it3->second;
  if (!pkg) {
    engine::Log::Warning("UI package not found to remove: " + idOrName);
    return;
  }
  // Entries are matched by package and not by key, so every path it was filed under goes as well.
  // The local pkg keeps it alive until its assets are unloaded.
  for (auto* m : {&r.byId, &r.byName, &r.byPath})
    std::erase_if(*m, [&](const auto& kv) { return kv.second == pkg; });
  std::erase_if(r.byAsyncPath, [&](const auto& kv) { return kv.second.lock() == pkg; });
  pkg->UnloadAssets();
}

void UIPackage::RemoveAllPackages() {
  auto& r = Reg();
  // The packages are collected first, because clearing the maps may drop the last reference to
  // them before their assets are unloaded.
  std::set<std::shared_ptr<UIPackage>> all;
  for (auto& [k, p] : r.byId) all.insert(p);
  r.byId.clear();
  r.byName.clear();
  r.byPath.clear();
  r.byAsyncPath.clear();
  r.readsInFlight.clear();
  for (auto& p : all) p->UnloadAssets();
}

// The items and their index stay in place, so an object that still holds the package can load them
// again.
void UIPackage::UnloadAssets() {
  for (auto& it : items_) it->Unload();
}

std::shared_ptr<UIPackage> UIPackage::GetById(const std::string& id) {
  auto& r = Reg();
  auto it = r.byId.find(id);
  return it == r.byId.end() ? nullptr : it->second;
}

std::shared_ptr<UIPackage> UIPackage::GetByName(const std::string& name) {
  auto& r = Reg();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

// The order is that of the package ids, not the order in which they were added.
std::vector<std::shared_ptr<UIPackage>> UIPackage::GetPackages() {
  std::vector<std::shared_ptr<UIPackage>> out;
  for (auto& [k, p] : Reg().byId) out.push_back(p);
  return out;
}

std::shared_ptr<PackageItem> UIPackage::GetItem(const std::string& itemId) const {
  auto it = byId_.find(itemId);
  return it == byId_.end() ? nullptr : it->second;
}

std::shared_ptr<PackageItem> UIPackage::GetItemByName(const std::string& itemName) const {
  auto it = byName_.find(itemName);
  return it == byName_.end() ? nullptr : it->second;
}

// A malformed address, an unknown package and an unknown item all give null, with no log line.
// Names are searched only for the form with a slash, ids only for the other.
std::shared_ptr<PackageItem> UIPackage::GetItemByURL(const std::string& url) {
  ParsedUrl p = ParseUrl(url);
  if (!p.ok) return nullptr;
  auto pkg = p.byName ? GetByName(p.pkg) : GetById(p.pkg);
  if (!pkg) return nullptr;
  return p.byName ? pkg->GetItemByName(p.item) : pkg->GetItem(p.item);
}

std::string UIPackage::NormalizeURL(const std::string& url) {
  auto item = GetItemByURL(url);
  return item ? item->url() : std::string();
}

std::string UIPackage::GetItemURL(const std::string& pkgName, const std::string& resName) {
  auto pkg = GetByName(pkgName);
  if (!pkg) return {};
  auto item = pkg->GetItemByName(resName);
  return item ? item->url() : std::string();
}

std::shared_ptr<GObject> UIPackage::CreateObject(const std::string& pkgName, const std::string& resName) {
  auto pkg = GetByName(pkgName);
  if (!pkg) {
    engine::Log::Warning("UI package not found: " + pkgName);
    return nullptr;
  }
  return pkg->CreateObject(resName);
}

// Builds through the item's own package, so references inside the item resolve there. Unlike the
// overloads that take names, it does not warn about an unknown item.
std::shared_ptr<GObject> UIPackage::CreateObjectFromURL(const std::string& url) {
  auto item = GetItemByURL(url);
  if (!item) return nullptr;
  auto pkg = item->owner();
  return pkg ? pkg->CreateObject(item) : nullptr;
}

std::shared_ptr<GObject> UIPackage::CreateObject(const std::string& resName) {
  auto item = GetItemByName(resName);
  if (!item) {
    engine::Log::Warning("UI item not found: " + name() + "/" + resName);
    return nullptr;
  }
  return CreateObject(item);
}

// Created on first use and never freed, so it stays valid while other statics are destroyed at the
// end of the program.
engine::Event<UIPackage::Native, UIPackage::Native>& UIPackage::OnPostLoadTex() {
  static auto* ev = new engine::Event<Native, Native>;
  return *ev;
}

engine::Event<UIPackage::Native, UIPackage::Native>& UIPackage::OnPostLoadAudioClip() {
  static auto* ev = new engine::Event<Native, Native>;
  return *ev;
}

void UIPackage::SetTextReader(TextReader r) { Reg().textReader = std::move(r); }
void UIPackage::SetAsyncTextReader(AsyncTextReader r) {
  Reg().asyncTextReader = std::move(r);
  // The next call for a path then starts a read with the new reader and does not wait for one that
  // the old reader may never finish.
  Reg().readsInFlight.clear();
}
void UIPackage::SetAsyncAssetReader(AsyncAssetReader r) { Reg().asyncAssetReader = std::move(r); }
void UIPackage::ResetReaders() {
  auto& r = Reg();
  r.textReader = nullptr;
  r.asyncTextReader = nullptr;
  r.asyncAssetReader = nullptr;
  r.readsInFlight.clear();
}

// ---- building objects ----

namespace {

// A specific kind wins over the item's extension: "label" gives a GLabel even for an item marked
// "Button". An empty kind or "component" leaves the choice to the extension. A list can come only
// from the kind, and an unknown word gives a plain component.
std::shared_ptr<GComponent> MakeComponentOfKind(const std::string& kind, const ItemDesc& item) {
  std::string k = kind;
  if (k.empty() || k == "component") {
    const std::string& e = item.extension;
    k = e == "Button" ? "button" : e == "Label" ? "label" : e == "ProgressBar" ? "progressbar"
        : e == "Slider" ? "slider" : "component";
  }
  if (k == "button") return std::make_shared<GButton>();
  if (k == "label") return std::make_shared<GLabel>();
  if (k == "list") return std::make_shared<GList>();
  if (k == "progressbar") return std::make_shared<GProgressBar>();
  if (k == "slider") return std::make_shared<GSlider>();
  return std::make_shared<GComponent>();
}

// "gearDisplay": {"controller": name, "pages": [index or page name, ...]}: the child shows only on those
// pages of its parent's controller.
void ApplyDisplayGear(GComponent& parent, GObject& child, const ChildDesc& c, const std::string& text) {
  // Parsing without exceptions turns bad JSON into a value that is not an object, so it ends in
  // the warning below like a missing controller.
  auto j = nlohmann::json::parse(text, nullptr, false);
  auto ctrl = j.is_object() && j.contains("controller") && j["controller"].is_string()
                  ? parent.GetController(j["controller"].get<std::string>())
                  : nullptr;
  if (!ctrl || !j.contains("pages") || !j["pages"].is_array()) {
    engine::Log::Warning("[ui] child \"" + c.name + "\" has a display gear without a controller or pages");
    return;
  }
  std::uint64_t mask = 0;
  for (const auto& p : j["pages"]) {
    int page = p.is_number_integer() ? p.get<int>() : p.is_string() ? ctrl->GetPageIndex(p.get<std::string>()) : -1;
    // The mask has 64 bits, so page 63 is the last one a gear can name. A bad page is skipped and
    // the others still count.
    if (page < 0 || page >= ctrl->pageCount() || page >= 64) {
      engine::Log::Warning("[ui] child \"" + c.name + "\" names a missing page " + p.dump() + " of its display gear");
      continue;
    }
    // Pages [0, 2] give 1 + 4 = 5.
    mask |= std::uint64_t{1} << page;
  }
  child.SetDisplayGear(ctrl, mask);
}

// Must list each kind that MakeComponentOfKind can build for a child. One that is missing here
// matches no branch in CreateObject, and the child is left out.
bool IsComponentKind(const std::string& k) {
  return k == "component" || k == "button" || k == "label" || k == "list" || k == "progressbar" || k == "slider";
}

}  // namespace

// Builds an object in a fixed order: controllers, then the children with their placement, then the
// properties that refer to siblings or to the child's own content, then transitions. Later steps
// look up what earlier ones added. Returns null for a missing item and for types other than image,
// movieclip and component.
std::shared_ptr<GObject> UIPackage::CreateObject(const std::shared_ptr<PackageItem>& item, const std::string& kind) {
  if (!item) return nullptr;
  const ItemDesc& d = item->desc();
  if (d.type == "image") {
    auto img = std::make_shared<GImage>();
    img->SetName(d.name);
    img->SetPackageItem(item);
    img->SetSize(d.width, d.height);
    item->Load();
    return img;
  }
  if (d.type == "movieclip") {
    auto mc = std::make_shared<GMovieClip>();
    mc->SetName(d.name);
    mc->SetSize(d.width, d.height);
    mc->SetItem(item);
    return mc;
  }
  if (d.type != "component") return nullptr;

  auto com = MakeComponentOfKind(kind, d);
  com->SetPackageItem(item);
  com->SetSize(d.width, d.height);
  if (d.opaque) com->SetOpaque(true);
  // Insertion fails when the item is already being built further up the call stack, as when A
  // holds B and B holds A. This return comes before the guard exists, so the entry of the outer
  // build stays in place.
  if (!t_building.insert(item.get()).second) {
    engine::Log::Error("UI component \"" + d.name + "\" contains itself; the inner copy is left empty");
    return com;
  }
  // Takes the item off the set on every way out, exceptions included; an entry left behind would
  // make the next build of this item look like a loop.
  struct Guard {
    const PackageItem* p;
    ~Guard() { t_building.erase(p); }
  } guard{item.get()};

  for (const auto& c : d.controllers) {
    auto ctl = std::make_shared<Controller>(c.name, c.pages, c.selected);
    for (const auto& a : c.actions) ctl->AddAction({a.fromPages, a.toPages, a.transition});
    com->AddController(ctl);
  }

  // Pairs each object with its description for the second pass. The pointers stay valid because
  // the item, held by the caller, keeps its description.
  std::vector<std::pair<std::shared_ptr<GObject>, const ChildDesc*>> built;
  for (const auto& c : d.children) {
    std::shared_ptr<GObject> obj;
    // Images and movie clips may name their picture in either field. Component kinds look at c.src
    // alone, since icon is the picture shown inside them.
    const std::string& src = c.src.empty() ? c.icon : c.src;
    // A plain reference is tried as a name in this package first and as an id second, so a name
    // hides an equal id. Only a full address can reach another package.
    auto resolve = [&](const std::string& ref) -> std::shared_ptr<PackageItem> {
      if (ref.empty()) return nullptr;
      if (ref.rfind("ui://", 0) == 0) return GetItemByURL(ref);
      if (auto byName = GetItemByName(ref)) return byName;
      return GetItem(ref);
    };
    if (IsComponentKind(c.kind)) {
      auto srcItem = resolve(c.src);
      if (srcItem && srcItem->isComponent()) {
        auto pkg = srcItem->owner();
        // The package that owns the item builds it, so plain references inside the nested
        // component resolve there and not here.
        obj = pkg ? pkg->CreateObject(srcItem, c.kind) : nullptr;
      } else {
        if (!c.src.empty())
          engine::Log::Warning("UI child \"" + c.name + "\" of \"" + d.name + "\": item \"" + c.src + "\" not found");
        // The empty description has no extension, so the kind alone decides. This is also the
        // normal way for a child without a source, such as a bare list, and so no warning is given
        // then.
        obj = MakeComponentOfKind(c.kind, ItemDesc{});
      }
    } else if (c.kind == "image") {
      auto img = std::make_shared<GImage>();
      if (auto it = resolve(src)) {
        img->SetPackageItem(it);
        // The item's size is the starting value; a size given for the child replaces it further
        // down.
        img->SetSize(it->desc().width, it->desc().height);
        it->Load();
      }
      if (auto col = c.extra.find("color"); col != c.extra.end()) img->SetColor(col->second);
      obj = img;
    } else if (c.kind == "movieclip") {
      auto mc = std::make_shared<GMovieClip>();
      obj = mc;
      if (auto it = resolve(src)) {
        mc->SetSize(it->desc().width, it->desc().height);
        mc->SetPlaying(ParseBool(c.extra, "playing", true));
        mc->SetItem(it);
      }
    } else if (c.kind == "text" || c.kind == "richtext") {
      auto tf = c.kind == "text" ? std::make_shared<GTextField>() : std::make_shared<GRichTextField>();
      // Only a plain text child takes the "ubb" switch; a rich one keeps its own default.
      if (c.kind == "text") tf->SetUBBEnabled(ParseBool(c.extra, "ubb", false));
      if (auto col = c.extra.find("color"); col != c.extra.end()) tf->SetColor(col->second);
      if (auto fs = c.extra.find("fontSize"); fs != c.extra.end()) tf->SetFontSize(std::atoi(fs->second.c_str()));
      if (auto f = c.extra.find("font"); f != c.extra.end()) tf->SetFont(f->second);
      if (auto a = c.extra.find("align"); a != c.extra.end())
        tf->SetAlign(a->second == "left" ? AlignType::Left : a->second == "right" ? AlignType::Right : AlignType::Center);
      if (auto a = c.extra.find("vAlign"); a != c.extra.end())
        tf->SetVerticalAlign(a->second == "top"      ? VertAlignType::Top
                             : a->second == "bottom" ? VertAlignType::Bottom
                                                     : VertAlignType::Middle);
      ApplyTextLayout(*tf, c.extra);
      tf->SetText(c.text);
      obj = tf;
    } else if (c.kind == "loader") {
      obj = std::make_shared<GLoader>();
    } else if (c.kind == "graph") {
      auto g = std::make_shared<GGraph>();
      if (auto col = c.extra.find("color"); col != c.extra.end()) g->SetColor(col->second);
      // An empty graph draws nothing and still takes taps on its area.
      if (auto sh = c.extra.find("shape"); sh != c.extra.end())
        g->SetShape(sh->second == "empty" ? GGraph::Shape::Empty : sh->second == "ellipse" ? GGraph::Shape::Ellipse : GGraph::Shape::Rect);
      obj = g;
    } else if (c.kind == "group") {
      obj = std::make_shared<GGroup>();
    }
    // An unknown kind or a child that could not be built is left out, and the rest of the
    // component is still made.
    if (!obj) continue;
    obj->SetName(c.name);
    obj->SetXY(c.x, c.y);
    // One positive dimension is enough for both to be applied: 50 by 0 is set as such. With 0 by 0
    // the object keeps the size it has from its item.
    if (c.width > 0 || c.height > 0) obj->SetSize(c.width, c.height);
    obj->SetScale(c.scaleX, c.scaleY);
    obj->SetPivot(c.pivotX, c.pivotY, ParseBool(c.extra, "pivotAsAnchor", false));
    obj->SetRotation(c.rotation);
    obj->SetAlpha(c.alpha);
    obj->SetVisible(c.visible);
    obj->SetTouchable(c.touchable);
    obj->SetGrayed(c.grayed);
    com->AddChild(obj);
    built.emplace_back(obj, &c);
  }
  // Properties that need the child's own children in place.
  for (auto& [obj, c] : built) {
    // The casts are tried in turn and the first match takes the child, so the order matters for
    // classes that derive from one another.
    if (auto list = std::dynamic_pointer_cast<GList>(obj)) {
      // Set before any item is made, since the counted items below are requested without a url.
      list->SetDefaultItem(c->defaultItem);
      if (auto g = c->extra.find("lineGap"); g != c->extra.end()) list->lineGap = std::stof(g->second);
      if (auto g = c->extra.find("columnGap"); g != c->extra.end()) list->columnGap = std::stof(g->second);
      if (auto l = c->extra.find("layout"); l != c->extra.end() && l->second == "row")
        list->SetLayout(ListLayoutType::SingleRow);
      for (int i = 0; i < c->itemCount; ++i) list->AddItemFromPool();
      // Items the package places by hand, each by its own url.
      if (auto items = c->extra.find("items"); items != c->extra.end()) {
        auto urls = nlohmann::json::parse(items->second, nullptr, false);
        // Text that is not valid JSON is not an array either, so it adds no items.
        if (urls.is_array())
          for (const auto& u : urls)
            if (u.is_string()) list->AddItemFromPool(u.get<std::string>());
      }
    } else if (auto slider = std::dynamic_pointer_cast<GSlider>(obj)) {
      // The range comes first, so that the value is set with its final limits in place.
      slider->SetMin(c->min);
      slider->SetMax(c->max);
      slider->SetValue(c->value);
    } else if (auto bar = std::dynamic_pointer_cast<GProgressBar>(obj)) {
      bar->SetMin(c->min);
      bar->SetMax(c->max);
      bar->SetValue(c->value);
    } else if (auto titled = std::dynamic_pointer_cast<TitledComponent>(obj)) {
      // An empty title or icon leaves what the component got from its own description.
      if (!c->text.empty()) titled->SetTitle(c->text);
      if (!c->icon.empty()) titled->SetIcon(c->icon);
      if (auto b = std::dynamic_pointer_cast<GButton>(obj)) {
        if (auto m = c->extra.find("mode"); m != c->extra.end())
          b->SetMode(m->second == "check" ? ButtonMode::Check : m->second == "radio" ? ButtonMode::Radio
                                                                                      : ButtonMode::Common);
        b->SetSelected(ParseBool(c->extra, "selected", false));
        if (auto rc = c->extra.find("relatedController"); rc != c->extra.end()) {
          // The controller is looked up in the component being built, not in the button. That
          // works because all controllers were added before the children.
          auto ctrl = com->GetController(rc->second);
          auto rp = c->extra.find("relatedPage");
          int page = -1;
          if (ctrl && rp != c->extra.end()) {
            const std::string& v = rp->second;
            // Digits alone are an index, so "1" is page 1 and a page named "1" cannot be reached
            // by that name. Anything else, "down" or "-1", is looked up as a name.
            bool index = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
            page = index ? std::atoi(v.c_str()) : ctrl->GetPageIndex(v);
            // An index past the last page becomes -1 and ends in the same warning as an unknown
            // controller.
            if (page >= ctrl->pageCount()) page = -1;
          }
          if (ctrl && page >= 0)
            b->SetRelatedController(ctrl, page);
          else
            engine::Log::Warning("[ui] button \"" + c->name + "\" names a missing controller page " + rc->second);
        }
      }
    } else if (auto loader = std::dynamic_pointer_cast<GLoader>(obj)) {
      loader->SetUrl(c->icon);
    }
    // Looked up only now that all children are added, so a group may stand after its members in
    // the description. A name that is not a group is ignored.
    if (!c->group.empty())
      if (auto g = std::dynamic_pointer_cast<GGroup>(com->GetChild(c->group))) obj->SetGroup(g);
    // Without the key the child keeps its own setting; kinds that are not components ignore it.
    if (auto o = c->extra.find("opaque"); o != c->extra.end())
      if (auto childCom = std::dynamic_pointer_cast<GComponent>(obj)) childCom->SetOpaque(o->second == "true");
    if (auto gear = c->extra.find("gearDisplay"); gear != c->extra.end()) ApplyDisplayGear(*com, *obj, *c, gear->second);
  }

  for (const auto& t : d.transitions) com->AddTransition(std::make_shared<Transition>(t.name, t.duration));
  // Plays start only after all transitions are added, and index i relies on the component having
  // no others. An autoPlayTimes of 0 plays once, because Play raises it to 1, and a negative one
  // loops.
  for (std::size_t i = 0; i < d.transitions.size(); ++i)
    if (d.transitions[i].autoPlay)
      com->GetTransitionAt(static_cast<int>(i))->Play(d.transitions[i].autoPlayTimes, 0.f, nullptr);
  return com;
}

}  // namespace fgui
