/*
 * Turns a bundle manifest into JSON and back and answers lookups over its entries. Parsing stops
 * at the first fault, so a manifest that comes out of it holds safe, unique names and well-formed
 * hashes; code that joins the names to folders relies on that. The signature is not looked at
 * here, so callers verify the raw bytes before they parse them.
 */
#include "platform/bundles/BundleManifest.h"

#include <nlohmann/json.hpp>

#include <set>

namespace engine {

bool IsSafeBundleName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  std::size_t start = 0;
  // Checks one component per round. "a/" fails because the round after the slash finds an empty
  // part, and "a//b" fails the same way.
  while (true) {
    std::size_t end = name.find('/', start);
    std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (unsigned char c : part) {
      if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    }
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// The pointer leads into files, so it is valid only while the manifest lives and its list is
// unchanged.
const BundleEntry* BundleManifest::Find(std::string_view name) const {
  for (const auto& e : files) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

std::uint64_t BundleManifest::TotalSize() const {
  std::uint64_t total = 0;
  for (const auto& e : files) total += e.size;
  return total;
}

std::string BundleManifest::ToJson() const {
  nlohmann::json doc;
  doc["version"] = version;
  doc["files"] = nlohmann::json::array();
  for (const auto& e : files) doc["files"].push_back({{"name", e.name}, {"size", e.size}, {"sha256", e.sha256}});
  return doc.dump(1);
}

namespace {

// Upper case is refused because hashes are compared as text with the lower-case output of ToHex.
bool IsHash(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<BundleManifest> Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

std::optional<BundleManifest> BundleManifest::Parse(std::string_view text, std::string* error) {
  // With exceptions turned off, malformed text gives a discarded value, which the next line
  // catches.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return Fail(error, "manifest is not a JSON object");
  // The unsigned test refuses -1 and 1.0 as well as text.
  if (!doc.contains("version") || !doc["version"].is_number_unsigned())
    return Fail(error, "manifest has no valid version");
  if (!doc.contains("files") || !doc["files"].is_array()) return Fail(error, "manifest has no file list");
  BundleManifest m;
  m.version = doc["version"].get<std::uint64_t>();
  std::set<std::string> seen;
  for (const auto& f : doc["files"]) {
    if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || !f.contains("size") ||
        !f["size"].is_number_unsigned() || !f.contains("sha256") || !f["sha256"].is_string())
      return Fail(error, "manifest has a malformed file entry");
    BundleEntry e{f["name"].get<std::string>(), f["size"].get<std::uint64_t>(), f["sha256"].get<std::string>()};
    if (!IsSafeBundleName(e.name)) return Fail(error, "manifest names an unsafe file: \"" + e.name + "\"");
    if (!IsHash(e.sha256)) return Fail(error, "manifest has a malformed hash for \"" + e.name + "\"");
    if (!seen.insert(e.name).second) return Fail(error, "manifest lists \"" + e.name + "\" twice");
    m.files.push_back(std::move(e));
  }
  return m;
}

}  // namespace engine
