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

void Assets::SetRoot(const fs::path& root) { root_ = root; }

fs::path Assets::Resolve(const std::string& assetPath, AssetType type, std::string* error) const {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return fs::path();
  };
  static const std::string kPrefix = "Assets/";
  if (assetPath.rfind(kPrefix, 0) != 0) return fail("'" + assetPath + "' is not an asset path (Assets/...)");
  fs::path rel = fs::path(assetPath.substr(kPrefix.size())).lexically_normal();
  if (rel.empty() || rel.is_absolute() || *rel.begin() == "..")
    return fail("'" + assetPath + "' leaves the asset root");
  std::string ext = AssetExtension(type);
  std::string name = rel.string();
  if (!ext.empty() && !(name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0))
    name += ext;
  return ResolveAssetFile(name, root_);  // verified bundle content first
}

bool Assets::Exists(const std::string& assetPath, AssetType type) const {
  fs::path file = Resolve(assetPath, type);
  if (file.empty()) return false;
  if (auto store = ActiveBundleStore()) file = store->Resolve(file.lexically_relative(root_).generic_string());
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

std::string Assets::Key(const std::string& assetPath, AssetType type) {
  return std::to_string(static_cast<int>(type)) + ":" + assetPath;
}

std::shared_ptr<const Asset> Assets::ReadFile(const std::string& assetPath, AssetType type, std::string* error) const {
  std::string why;
  fs::path file = Resolve(assetPath, type, &why);
  if (file.empty()) {
    if (error) *error = why;
    return nullptr;
  }
  auto asset = std::make_shared<Asset>();
  asset->path = assetPath;
  asset->type = type;
  // With an update installed, its verified copy wins over the shipped file.
  if (auto store = ActiveBundleStore()) {
    std::string relative = file.lexically_relative(root_).generic_string();
    if (auto read = store->ReadVerified(relative)) {
      asset->file = store->Resolve(relative);
      asset->bytes = std::move(read->bytes);
      return asset;
    }
  }
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    if (error) *error = "asset '" + assetPath + "' not found (" + file.string() + ")";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (!in && !in.eof()) {
    if (error) *error = "asset '" + assetPath + "' cannot be read (" + file.string() + ")";
    return nullptr;
  }
  asset->file = file;
  asset->bytes = bytes.str();
  return asset;
}

std::shared_ptr<const Asset> Assets::Load(const std::string& assetPath, AssetType type, std::string* error) {
  std::string key = Key(assetPath, type);
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    ++it->second.refs;
    return it->second.asset;
  }
  auto asset = ReadFile(assetPath, type, error);
  if (!asset) return nullptr;
  cache_[key] = Entry{asset, 1};
  return asset;
}

std::shared_ptr<AssetRequest> Assets::LoadAsync(const std::string& assetPath, AssetType type) {
  auto request = std::make_shared<AssetRequest>();
  request->path_ = assetPath;
  request->type_ = type;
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
  for (auto& r : pending_) (r->frame_ <= frame ? due : later).push_back(std::move(r));
  pending_ = std::move(later);
  for (auto& r : due) {
    r->asset_ = Load(r->path_, r->type_, &r->error_);
    r->done_ = true;
    auto callbacks = std::move(r->callbacks_);
    r->callbacks_.clear();
    for (auto& cb : callbacks) cb(*r);
  }
}

void Assets::Clear() {
  cache_.clear();
  pending_.clear();
}

Assets& Assets::Global() {
  static Assets global;
  return global;
}

}  // namespace engine
