#pragma once
// The versioned list of bundle files: name (relative to the asset root, '/' separated), size and
// SHA-256 of each, and a version number. Stored as JSON; the signature covers the exact bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BundleEntry {
  std::string name;
  std::uint64_t size = 0;
  std::string sha256;  // lower-case hex

  bool operator==(const BundleEntry&) const = default;
};

// True when the name stays inside the bundle folder: relative, '/' separated, no "." or ".."
// component, no empty component, no backslash, drive letter or control character.
bool IsSafeBundleName(std::string_view name);

struct BundleManifest {
  std::uint64_t version = 0;
  std::vector<BundleEntry> files;

  const BundleEntry* Find(std::string_view name) const;
  std::uint64_t TotalSize() const;
  std::string ToJson() const;

  // Checks the whole document: every name safe and unique, every hash well-formed.
  // On failure `error` says why.
  static std::optional<BundleManifest> Parse(std::string_view text, std::string* error = nullptr);
};

inline constexpr const char* kManifestFileName = "Manifest";
inline constexpr const char* kSignatureFileName = "Manifest.sig";

}  // namespace engine
