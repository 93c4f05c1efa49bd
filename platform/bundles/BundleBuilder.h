#pragma once
// Builds a signed bundle set from an asset tree: every file below the tree, a manifest of the
// given version, and its detached signature, written to an output folder laid out the way the
// server publishes it ("<out>/Manifest", "<out>/Manifest.sig", "<out>/<name>").
#include "platform/bundles/BundleManifest.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct BuiltBundleSet {
  BundleManifest manifest;
  std::string manifestBytes;
  std::string signatureHex;
};

BundleManifest ManifestOfTree(const std::filesystem::path& assets, std::uint64_t version, std::string* error);

// Nothing (with `error`) on an unreadable tree, an unsafe file name or a malformed key.
std::optional<BuiltBundleSet> BuildBundleSet(const std::filesystem::path& assets, const std::filesystem::path& out,
                                             std::uint64_t version, const std::string& secretKeyHex,
                                             std::string* error);

}  // namespace engine
