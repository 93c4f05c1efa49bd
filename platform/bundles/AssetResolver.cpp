/*
 * Directs asset lookups and reads to the installed bundle store, or to plain files under the base
 * root when no store applies. One store is shared by the process behind a mutex, and StoreFor
 * picks it for each call. The mutex covers only the pointer; a call under way keeps its store
 * alive through its own shared copy after a replacement.
 */
#include "platform/bundles/AssetResolver.h"

#include <mutex>

namespace engine {
namespace {

std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<BundleStore>& StoreSlot() {
  static std::shared_ptr<BundleStore> store;
  return store;
}

}  // namespace

void SetActiveBundleStore(std::shared_ptr<BundleStore> store) {
  std::lock_guard lock(StoreMutex());
  StoreSlot() = std::move(store);
}

std::shared_ptr<BundleStore> ActiveBundleStore() {
  std::lock_guard lock(StoreMutex());
  return StoreSlot();
}

namespace {

// Bundles stand in for one asset tree only: the one the store was opened over.
std::shared_ptr<BundleStore> StoreFor(const std::filesystem::path& baseRoot) {
  auto store = ActiveBundleStore();
  if (!store) return nullptr;
  std::error_code ec;
  // Equal paths skip the file system. Otherwise two spellings of one folder match, and an error
  // counts as no match.
  if (store->BaseRoot() != baseRoot && !std::filesystem::equivalent(store->BaseRoot(), baseRoot, ec)) return nullptr;
  return store;
}

}  // namespace

std::filesystem::path ResolveAssetFile(std::string_view relative, const std::filesystem::path& baseRoot) {
  if (auto store = StoreFor(baseRoot)) return store->Resolve(relative);
  return baseRoot / std::filesystem::path(BundleStore::NormaliseName(relative));
}

std::optional<BundleStore::ReadResult> ReadAssetFile(std::string_view relative, const std::filesystem::path& baseRoot) {
  if (auto store = StoreFor(baseRoot)) return store->ReadVerified(relative);
  return BundleStore::ReadBaseFile(baseRoot, relative);
}

}  // namespace engine
