/*
 * Finds asset files by path, reads them and keeps them in a cache counted by references. Resolve
 * turns a path into a file below the root, ReadFile gets its contents through the bundle resolver
 * or a mapping, and Load adds the cache on top. LoadAsync only queues a request; Advance later
 * runs it through the same Load, so both ways share entries and counts. A Release must use the
 * same path text and type as the load it answers. There is no locking, so calls on one object must
 * not overlap between threads.
 */
#include "platform/assets/Assets.h"

#include "platform/bundles/AssetResolver.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

const char* AssetExtension(AssetType type) {
  switch (type) {
    case AssetType::Any: return "";
    case AssetType::Scene: return ".scene";
    case AssetType::Template: return ".prefab";
    case AssetType::Controller: return ".controller";
    case AssetType::Tuning: return ".asset";
    case AssetType::Material: return ".mat";
  }
  return "";
}

void AssetRequest::OnCompleted(std::function<void(const AssetRequest&)> callback) {
  if (!callback) return;
  if (done_)
    callback(*this);
  else
    callbacks_.push_back(std::move(callback));
}

// Cached entries are not dropped: keys hold no root, so assets read under an earlier root are
// still returned.
void Assets::SetRoot(const fs::path& root) { root_ = root; }

fs::path Assets::Resolve(const std::string& assetPath, AssetType type, std::string* error) const {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return fs::path();
  };
  static const std::string kPrefix = "Assets/";
  if (assetPath.rfind(kPrefix, 0) != 0) return fail("'" + assetPath + "' is not an asset path (Assets/...)");
  // Normalising leaves any '..' that climbs out at the front, so testing the first part is enough:
  // 'Assets/A/../B' becomes 'B', while 'Assets/A/../../B' becomes '../B' and is refused.
  fs::path rel = fs::path(assetPath.substr(kPrefix.size())).lexically_normal();
  if (rel.empty() || rel.is_absolute() || *rel.begin() == "..")
    return fail("'" + assetPath + "' leaves the asset root");
  std::string ext = AssetExtension(type);
  std::string name = rel.string();
  if (!ext.empty() && !(name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0))
    name += ext;
  // The shipped file; callers put a verified bundle copy over it, so that a copy that stops
  // verifying falls back to this file.
  return root_ / name;
}

std::string Assets::Relative(const fs::path& file) const { return file.lexically_relative(root_).generic_string(); }

bool Assets::Exists(const std::string& assetPath, AssetType type) const {
  fs::path file = Resolve(assetPath, type);
  if (file.empty()) return false;
  file = ResolveAssetFile(Relative(file), root_);  // an installed update may add files
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

// Template is 2, so a key reads '2:Assets/Reward'. The path is not normalised: 'Assets/Reward' and
// 'Assets/Reward.prefab' name one template file but get separate entries and counts.
std::string Assets::Key(const std::string& assetPath, AssetType type) {
  return std::to_string(static_cast<int>(type)) + ":" + assetPath;
}

std::shared_ptr<const Asset> Assets::ReadFile(const std::string& assetPath, AssetType type, std::string* error,
                                              AssetRead mode) const {
  std::string why;
  fs::path file = Resolve(assetPath, type, &why);
  if (file.empty()) {
    if (error) *error = why;
    return nullptr;
  }
  // An installed update's copy wins while it verifies; the check and the read are one step.
  std::string relative = Relative(file);
  std::error_code dirEc;
  const bool directory = fs::is_directory(file, dirEc);
  // Mapping goes round the checked read, so it is used only when the resolver names the shipped
  // file. If the mapping fails, the whole read below is tried.
  if (mode == AssetRead::Mapped && !directory && ResolveAssetFile(relative, root_) == file) {
    // The shipped file itself: nothing to check, so its pages can wait until they are used.
    if (auto mapped = MappedFile::Open(file)) {
      auto asset = std::make_shared<Asset>();
      asset->path = assetPath;
      asset->type = type;
      asset->file = file;
      asset->mapped = std::move(mapped);
      return asset;
    }
  }
  // A directory counts as a failed read without asking the reader.
  auto read = directory ? std::nullopt : ReadAssetFile(relative, root_);
  if (!read) {
    std::error_code ec;
    bool exists = fs::exists(ResolveAssetFile(relative, root_), ec);
    if (error) *error = "asset '" + assetPath + (exists ? "' cannot be read (" : "' not found (") + file.string() + ")";
    return nullptr;
  }
  auto asset = std::make_shared<Asset>();
  asset->path = assetPath;
  asset->type = type;
  asset->file = read->fromBundle ? ResolveAssetFile(relative, root_) : file;
  asset->bytes = std::move(read->bytes);
  return asset;
}

std::shared_ptr<const Asset> Assets::Load(const std::string& assetPath, AssetType type, std::string* error,
                                          AssetRead read) {
  std::string key = Key(assetPath, type);
  auto it = cache_.find(key);
  // A mapped asset has empty bytes, so it cannot serve a whole read, whereas whole bytes serve
  // both kinds.
  if (it != cache_.end() && (read == AssetRead::Mapped || !it->second.asset->mapped)) {
    ++it->second.refs;
    return it->second.asset;
  }
  auto asset = ReadFile(assetPath, type, error, read);
  // A failure is not cached, and it leaves an existing entry and its count as they were.
  if (!asset) return nullptr;
  if (it != cache_.end()) {
    it->second.asset = asset;  // the whole bytes replace the mapping; the references stay counted
    ++it->second.refs;
  } else {
    cache_[key] = Entry{asset, 1};
  }
  return asset;
}

std::shared_ptr<AssetRequest> Assets::LoadAsync(const std::string& assetPath, AssetType type, AssetRead read) {
  auto request = std::make_shared<AssetRequest>();
  request->path_ = assetPath;
  request->type_ = type;
  request->read_ = read;
  request->frame_ = frame_;
  pending_.push_back(request);
  return request;
}

void Assets::Release(const std::string& assetPath, AssetType type) {
  auto it = cache_.find(Key(assetPath, type));
  if (it == cache_.end()) return;
  if (--it->second.refs <= 0) cache_.erase(it);
}

int Assets::RefCount(const std::string& assetPath, AssetType type) const {
  auto it = cache_.find(Key(assetPath, type));
  return it == cache_.end() ? 0 : it->second.refs;
}

void Assets::Advance() {
  // Reads started during this call (from a completion callback) wait for the next one.
  std::uint64_t frame = frame_++;
  std::vector<std::shared_ptr<AssetRequest>> due;
  std::vector<std::shared_ptr<AssetRequest>> later;
  // With frame_ at 7 on entry, requests stamped 7 or less are due, and a new request from a
  // callback is stamped 8. pending_ is rebuilt before the callbacks run, so they may add to it.
  for (auto& r : pending_) (r->frame_ <= frame ? due : later).push_back(std::move(r));
  pending_ = std::move(later);
  for (auto& r : due) {
    r->asset_ = Load(r->path_, r->type_, &r->error_, r->read_);
    // Set on failure as well, and before the callbacks, so that they see a finished request.
    r->done_ = true;
    auto callbacks = std::move(r->callbacks_);
    r->callbacks_.clear();
    for (auto& cb : callbacks) cb(*r);
  }
}

// Requests still queued here do not complete later, and their callbacks do not run.
void Assets::Clear() {
  cache_.clear();
  pending_.clear();
}

Assets& Assets::Global() {
  static Assets global;
  return global;
}

}  // namespace engine
