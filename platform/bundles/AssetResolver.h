#pragma once
// Where asset readers find a file: verified bundle content first, the shipped asset tree otherwise.
// The application installs its store once at start; with none installed, or for another base root
// than the store's, paths map to the base root given.
#include "platform/bundles/BundleStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {

void SetActiveBundleStore(std::shared_ptr<BundleStore> store);
std::shared_ptr<BundleStore> ActiveBundleStore();

// `relative` is a file path below the asset root, e.g. "Package/Excel/shipin/Config_csv/Area.csv"
// (a leading "Assets/" is accepted).
std::filesystem::path ResolveAssetFile(std::string_view relative, const std::filesystem::path& baseRoot);

// The bytes of an asset file, checked against the active set when it comes from a bundle (no
// window between check and use); the base file otherwise. Nothing when neither is readable.
std::optional<BundleStore::ReadResult> ReadAssetFile(std::string_view relative, const std::filesystem::path& baseRoot);

}  // namespace engine
