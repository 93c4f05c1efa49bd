/*
 * Describes an asset tree as a manifest of names, sizes and SHA-256 hashes, and builds a signed
 * copy of it in an output folder. BuildBundleSet takes the manifest from ManifestOfTree, signs its
 * JSON, copies the listed files and writes the manifest and signature last. A problem reported
 * while listing stops the build before anything is written.
 */
#include "platform/bundles/BundleBuilder.h"

#include "platform/bundles/BundleCrypto.h"

#include <algorithm>
#include <fstream>

namespace engine {
namespace fs = std::filesystem;

BundleManifest ManifestOfTree(const fs::path& assets, std::uint64_t version, std::string* error) {
  BundleManifest manifest;
  manifest.version = version;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(assets, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string name = fs::relative(it->path(), assets).generic_string();
    if (!IsSafeBundleName(name)) {
      // The walk goes on with this file left out; only the error text, which holds the latest
      // problem, tells the caller.
      if (error) *error = "unsafe file name \"" + name + "\"";
      continue;
    }
    auto hash = Sha256FileHex(it->path());
    if (!hash) {
      if (error) *error = "cannot read \"" + name + "\"";
      continue;
    }
    manifest.files.push_back({name, static_cast<std::uint64_t>(it->file_size()), *hash});
  }
  if (ec && error) *error = "cannot list " + assets.string() + ": " + ec.message();
  // Directory order is unspecified; sorting gives the same tree the same manifest order.
  std::sort(manifest.files.begin(), manifest.files.end(),
            [](const BundleEntry& a, const BundleEntry& b) { return a.name < b.name; });
  return manifest;
}

std::optional<BuiltBundleSet> BuildBundleSet(const fs::path& assets, const fs::path& out, std::uint64_t version,
                                             const std::string& secretKeyHex, std::string* error) {
  std::string why;
  BuiltBundleSet set;
  set.manifest = ManifestOfTree(assets, version, &why);
  if (!why.empty()) {
    if (error) *error = why;
    return std::nullopt;
  }
  // The signature covers these exact bytes, so the same string is written out below, not a second
  // serialisation.
  set.manifestBytes = set.manifest.ToJson();
  auto signature = SignDetached(set.manifestBytes, secretKeyHex);
  if (!signature) {
    if (error) *error = "the secret key is malformed";
    return std::nullopt;
  }
  set.signatureHex = *signature;
  std::error_code ec;
  fs::create_directories(out, ec);
  for (const auto& entry : set.manifest.files) {
    fs::path target = out / fs::path(entry.name);
    fs::create_directories(target.parent_path(), ec);
    // Files already in the output folder are overwritten, but ones the manifest does not list are
    // left there.
    if (!fs::copy_file(assets / fs::path(entry.name), target, fs::copy_options::overwrite_existing, ec)) {
      if (error) *error = "cannot copy \"" + entry.name + "\": " + ec.message();
      return std::nullopt;
    }
  }
  std::ofstream(out / kManifestFileName, std::ios::binary) << set.manifestBytes;
  std::ofstream(out / kSignatureFileName, std::ios::binary) << set.signatureHex;
  if (!fs::exists(out / kSignatureFileName)) {
    if (error) *error = "cannot write the manifest to " + out.string();
    return std::nullopt;
  }
  return set;
}

}  // namespace engine
