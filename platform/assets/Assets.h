#pragma once
// Asset reads by path ("Assets/Package/Prefabs/Reward"), synchronous or asynchronous, with a
// reference-counted cache. Asset paths name files below the asset root; typed reads add our
// extension (scenes .scene, templates .prefab, controllers .controller, tuning assets .asset,
// materials .mat); other files are read as they are named.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/MappedFile.h"

namespace engine {

enum class AssetType { Any, Scene, Template, Controller, Tuning, Material };

// How a file is read: whole into memory, or mapped so that its pages come in when first touched
// (large files used rarely, such as fonts; a copy from an installed update is still read whole,
// as it is checked when read).
enum class AssetRead { Whole, Mapped };

// The extension a typed read adds; empty for Any (the path names the file as it is).
const char* AssetExtension(AssetType type);

struct Asset {
  std::string path;             // the asset path as asked, with the extension the file has
  std::filesystem::path file;   // where it was read from
  AssetType type = AssetType::Any;
  std::string bytes;             // empty when mapped
  std::shared_ptr<const MappedFile> mapped;

  const std::string& Text() const { return bytes; }
  // The file's bytes, whole or mapped.
  std::string_view Data() const { return mapped ? mapped->View() : std::string_view(bytes); }
};

// A completed or pending asynchronous read. Completes in a later frame, never inside the call that
// started it; its callbacks run on the main thread when it completes.
class AssetRequest {
public:
  bool IsDone() const { return done_; }
  float Progress() const { return done_ ? 1.0f : 0.0f; }
  // The asset, or null when it is missing (then Error() says why).
  std::shared_ptr<const Asset> Result() const { return asset_; }
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }
  // Runs at completion; at once when already complete.
  void OnCompleted(std::function<void(const AssetRequest&)> callback);

private:
  friend class Assets;
  std::string path_;
  AssetType type_ = AssetType::Any;
  AssetRead read_ = AssetRead::Whole;
  std::uint64_t frame_ = 0;
  bool done_ = false;
  std::shared_ptr<const Asset> asset_;
  std::string error_;
  std::vector<std::function<void(const AssetRequest&)>> callbacks_;
};

class Assets {
public:
  // The folder that asset paths "Assets/..." name.
  void SetRoot(const std::filesystem::path& root);
  const std::filesystem::path& Root() const { return root_; }

  // The shipped file an asset path names, or empty with a reason when the path is not an asset path
  // (absolute, or leaving the root through ".."). Reads prefer an installed update's verified copy.
  std::filesystem::path Resolve(const std::string& assetPath, AssetType type, std::string* error = nullptr) const;
  bool Exists(const std::string& assetPath, AssetType type) const;

  // Synchronous read; each successful Load counts one reference until Release.
  // A whole read of an asset cached as mapped reads the file again.
  std::shared_ptr<const Asset> Load(const std::string& assetPath, AssetType type, std::string* error = nullptr,
                                    AssetRead read = AssetRead::Whole);
  // Asynchronous read; its reference is counted when it completes with an asset.
  std::shared_ptr<AssetRequest> LoadAsync(const std::string& assetPath, AssetType type,
                                          AssetRead read = AssetRead::Whole);
  // Drops one reference; the cache forgets the asset at zero (holders keep their copy).
  void Release(const std::string& assetPath, AssetType type);
  int RefCount(const std::string& assetPath, AssetType type) const;
  bool IsCached(const std::string& assetPath, AssetType type) const { return RefCount(assetPath, type) > 0; }

  // Completes the asynchronous reads started before this call; the frame loop calls it once a frame.
  void Advance();
  std::size_t PendingCount() const { return pending_.size(); }
  // Forgets every cached asset and pending read (tests, shutdown).
  void Clear();

  static Assets& Global();

private:
  struct Entry {
    std::shared_ptr<const Asset> asset;
    int refs = 0;
  };
  static std::string Key(const std::string& assetPath, AssetType type);
  std::string Relative(const std::filesystem::path& file) const;
  std::shared_ptr<const Asset> ReadFile(const std::string& assetPath, AssetType type, std::string* error,
                                        AssetRead read) const;

  std::filesystem::path root_;
  std::map<std::string, Entry> cache_;
  std::vector<std::shared_ptr<AssetRequest>> pending_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
