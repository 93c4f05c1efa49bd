/*
 * Keeps the installed bundle set on disk and in memory and answers asset lookups from it, with the
 * built-in tree as fallback. Open follows the pointer file to a set, checks its signature and
 * manifest, and clears out other folders; Commit checks a staged set, renames it into place and
 * then switches the pointer. Lookups compare a file's size and hash with its manifest entry:
 * Resolve remembers the verdict, while ReadVerified hashes the very bytes it returns. One mutex
 * guards the in-memory set, the verdicts, the highest version seen and the staging counter. The
 * constructor touches no disk, so Open has to run before an installed set is found.
 */
#include "platform/bundles/BundleStore.h"

#include "platform/bundles/BundleCrypto.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCurrentFile = "current";
constexpr const char* kStateFile = "state.json";
constexpr const char* kFilesFolder = "files";

// An empty file gives an empty string; nothing is returned only when the file cannot be opened or
// a read breaks.
std::optional<std::string> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // One read into a buffer of the file's size: a font is tens of megabytes, and a growing string
  // stream copies it several times over.
  std::string bytes;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (!ec && size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // Cuts off the zero padding when fewer bytes arrived than the size promised.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    if (!in) return bytes;  // shorter than its size said: it shrank meanwhile
  }
  // Whatever the size did not tell (a file grown meanwhile, or one of unknown size).
  std::ostringstream rest;
  // Usually nothing is left. Streaming an empty buffer sets the fail bit on rest, not on in, so
  // the check below still sees only real read errors.
  rest << in.rdbuf();
  if (in.bad()) return std::nullopt;
  bytes += std::move(rest).str();
  return bytes;
}

// Written as the saves are: readers see the old or the new file, never half of one, and the new
// one survives a power loss once this returns.
bool WriteAtomically(const fs::path& file, std::string_view bytes) {
  std::string error;
  if (WriteFileAtomically(file.string(), bytes, error)) return true;
  Log::Error("[bundles] could not write " + file.string() + ": " + error);
  return false;
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

BundleStore::BundleStore(fs::path dataFolder, fs::path baseRoot, std::string publicKeyHex)
    : root_(std::move(dataFolder) / "Bundles"), baseRoot_(std::move(baseRoot)), publicKeyHex_(std::move(publicKeyHex)) {}

// Gives the form the manifest uses: "Assets/Package/x.csv" and "Package/x.csv" both become
// "Package/x.csv". One prefix is removed at most, and the match is case-sensitive.
std::string BundleStore::NormaliseName(std::string_view relative) {
  constexpr std::string_view prefix = "Assets/";
  if (relative.substr(0, prefix.size()) == prefix) relative.remove_prefix(prefix.size());
  return std::string(relative);
}

void BundleStore::Open() {
  std::error_code ec;
  fs::create_directories(root_, ec);
  {
    // This lock ends with the block because LoadSet takes the same non-recursive mutex itself.
    std::lock_guard lock(mutex_);
    // A missing or malformed state file leaves the mark at zero; LoadSet then raises it to the
    // version of the set it accepts.
    highestSeen_ = 0;
    if (auto state = ReadAll(root_ / kStateFile)) {
      auto doc = nlohmann::json::parse(*state, nullptr, false);
      if (doc.is_object() && doc.contains("highestVersionSeen") && doc["highestVersionSeen"].is_number_unsigned())
        highestSeen_ = doc["highestVersionSeen"].get<std::uint64_t>();
    }
  }
  std::string current = Trim(ReadAll(root_ / kCurrentFile).value_or(""));
  // The text becomes a folder below root_ and later spares that folder from removal, so it must be
  // one safe component: "set-7-123" passes, "a/b" does not.
  bool loaded = !current.empty() && IsSafeBundleName(current) && current.find('/') == std::string::npos &&
                LoadSet(current);
  // A repeated Open must not leave an earlier set visible once its pointer no longer loads.
  if (!loaded) {
    std::lock_guard lock(mutex_);
    currentFolder_.clear();
    manifest_.reset();
    manifestBytes_.clear();
    checked_.clear();
  }
  // Old sets and interrupted stagings are not in use by anyone at start. The set that "current"
  // names stays even when it does not verify now (no key, another key): it is set aside, and used
  // again at a start whose key verifies it.
  bool keep = !current.empty() && IsSafeBundleName(current) && current.find('/') == std::string::npos;
  if (!loaded && keep && fs::is_directory(root_ / current, ec))
    Log::Warning("[bundles] the local bundle set \"" + current + "\" is kept aside until it verifies again");
  for (const auto& item : fs::directory_iterator(root_, ec)) {
    std::string name = item.path().filename().string();
    // Everything else in root_ is removed, staging folders included, so Open must not run while a
    // set is being staged.
    if (name == kCurrentFile || name == kStateFile || (keep && name == current)) continue;
    fs::remove_all(item.path(), ec);
  }
}

// Checks the signature over the exact stored bytes before parsing them, and changes the members
// only after both succeed. File contents are not hashed here, which keeps start-up short; Resolve,
// ReadVerified and VerifyAll do that.
bool BundleStore::LoadSet(const std::string& folderName) {
  fs::path folder = root_ / folderName;
  if (publicKeyHex_.empty()) {
    Log::Warning("[bundles] no public key is set: downloaded bundles are ignored, the built-in assets are used");
    return false;
  }
  auto bytes = ReadAll(folder / kManifestFileName);
  auto sig = ReadAll(folder / kSignatureFileName);
  if (!bytes || !sig) {
    Log::Error("[bundles] the local bundle set \"" + folderName + "\" is incomplete; using the built-in assets");
    return false;
  }
  if (!VerifyDetached(*bytes, Trim(*sig), publicKeyHex_)) {
    Log::Error("[bundles] the local bundle set \"" + folderName +
               "\" does not verify with the public key; using the built-in assets");
    return false;
  }
  std::string why;
  auto manifest = BundleManifest::Parse(*bytes, &why);
  if (!manifest) {
    Log::Error("[bundles] the local manifest is invalid (" + why + "); using the built-in assets");
    return false;
  }
  std::lock_guard lock(mutex_);
  currentFolder_ = folderName;
  manifestBytes_ = std::move(*bytes);
  manifest_ = std::move(manifest);
  // Verdicts belong to one set: the same name may stand for other bytes in the next.
  checked_.clear();
  // Keeps the mark from lying below the loaded version when the state file was lost.
  if (manifest_->version > highestSeen_) highestSeen_ = manifest_->version;
  return true;
}

bool BundleStore::HasBundle() const {
  std::lock_guard lock(mutex_);
  return manifest_.has_value();
}

std::uint64_t BundleStore::CurrentVersion() const {
  std::lock_guard lock(mutex_);
  return manifest_ ? manifest_->version : 0;
}

std::optional<BundleManifest> BundleStore::CurrentManifest() const {
  std::lock_guard lock(mutex_);
  return manifest_;
}

std::string BundleStore::CurrentManifestBytes() const {
  std::lock_guard lock(mutex_);
  return manifestBytes_;
}

std::optional<fs::path> BundleStore::CurrentFile(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // Only listed names become paths, and Parse has already refused unsafe ones.
  if (!manifest_ || !manifest_->Find(name)) return std::nullopt;
  return root_ / currentFolder_ / kFilesFolder / fs::path(std::string(name));
}

std::uint64_t BundleStore::HighestVersionSeen() const {
  std::lock_guard lock(mutex_);
  return highestSeen_;
}

void BundleStore::NoteVersionSeen(std::uint64_t version) {
  std::lock_guard lock(mutex_);
  // The mark only rises. With 5 stored, 4 and 5 return without a disk write, and 6 is saved.
  if (version <= highestSeen_) return;
  highestSeen_ = version;
  SaveState();
}

// Reads highestSeen_ without locking: callers hold mutex_ already, and taking it again would
// deadlock.
void BundleStore::SaveState() const {
  std::error_code ec;
  fs::create_directories(root_, ec);
  nlohmann::json doc{{"highestVersionSeen", highestSeen_}};
  if (!WriteAtomically(root_ / kStateFile, doc.dump()))
    Log::Error("[bundles] could not write " + (root_ / kStateFile).string());
}

bool BundleStore::CheckFile(const BundleEntry& entry, const fs::path& file) {
  std::error_code ec;
  // The size test comes first because it spares hashing a file that cannot match.
  auto size = fs::file_size(file, ec);
  if (ec || size != entry.size) return false;
  auto hash = Sha256FileHex(file);
  return hash && *hash == entry.sha256;
}

fs::path BundleStore::Resolve(std::string_view relative) {
  std::string name = NormaliseName(relative);
  // Held through the hashing, so two threads do not hash the same file and the set cannot switch
  // halfway. Other callers wait meanwhile.
  std::lock_guard lock(mutex_);
  if (manifest_) {
    if (const BundleEntry* entry = manifest_->Find(name)) {
      fs::path file = root_ / currentFolder_ / kFilesFolder / fs::path(name);
      auto it = checked_.find(name);
      // Each listed file is hashed at its first lookup. A failed verdict is kept as well, so the
      // name stays on the built-in asset until Open or Commit clears the map.
      if (it == checked_.end()) {
        bool ok = CheckFile(*entry, file);
        if (!ok) Log::Error("[bundles] \"" + name + "\" does not match its manifest entry; using the built-in asset");
        it = checked_.emplace(name, ok).first;
      }
      if (it->second) return file;
    }
  }
  // Unlisted names and failed files end here; whether the base file exists is left to the caller.
  return baseRoot_ / fs::path(name);
}

std::optional<BundleStore::ReadResult> BundleStore::ReadVerified(std::string_view relative) {
  std::string name = NormaliseName(relative);
  std::optional<BundleEntry> entry;
  fs::path file;
  {
    std::lock_guard lock(mutex_);
    if (manifest_) {
      if (const BundleEntry* e = manifest_->Find(name)) {
        // The entry is copied so that reading and hashing can run without the lock. If Commit
        // switches sets meanwhile, the old folder is still on disk, since only Open removes it,
        // and the file still fits the copied entry.
        entry = *e;
        file = root_ / currentFolder_ / kFilesFolder / fs::path(name);
      }
    }
  }
  if (entry) {
    auto bytes = ReadAll(file);
    if (bytes && bytes->size() == entry->size && Sha256Hex(*bytes) == entry->sha256)
      return ReadResult{std::move(*bytes), true};
    Log::Error("[bundles] \"" + name + "\" does not match its manifest entry; using the built-in asset");
  }
  return ReadBaseFile(baseRoot_, name);
}

std::optional<BundleStore::ReadResult> BundleStore::ReadBaseFile(const fs::path& baseRoot, std::string_view relative) {
  std::string name = NormaliseName(relative);
  // No manifest entry vouches for the name here, so it is checked before it is joined to the
  // folder; "../x" gives nothing.
  if (!IsSafeBundleName(name)) return std::nullopt;
  auto bytes = ReadAll(baseRoot / fs::path(name));
  if (!bytes) return std::nullopt;
  return ReadResult{std::move(*bytes), false};
}

// Hashes from disk regardless of the cached verdicts and does not update them. With no set loaded
// there is nothing to fail, so the result is true.
bool BundleStore::VerifyAll() {
  auto manifest = CurrentManifest();
  if (!manifest) return true;
  std::string folder;
  {
    std::lock_guard lock(mutex_);
    folder = currentFolder_;
  }
  for (const auto& entry : manifest->files) {
    if (!CheckFile(entry, root_ / folder / kFilesFolder / fs::path(entry.name))) {
      Log::Error("[bundles] \"" + entry.name + "\" does not match its manifest entry");
      return false;
    }
  }
  return true;
}

fs::path BundleStore::NewStagingFolder() {
  unsigned n;
  {
    std::lock_guard lock(mutex_);
    // The counter keeps two calls within one clock tick from sharing a folder.
    n = ++stagingCounter_;
  }
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path folder = root_ / (".staging-" + std::to_string(stamp) + "-" + std::to_string(n));
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder / kFilesFolder, ec);
  return folder;
}

// The order carries the guarantee: check the signature, manifest and files, flush them, move the
// folder, and only then switch the pointer and the members. A failure before the switch leaves the
// old set in use, on disk and in memory.
bool BundleStore::Commit(const fs::path& staging, const std::string& manifestBytes, const std::string& signatureHex) {
  std::error_code ec;
  auto fail = [&](const std::string& why) {
    Log::Error("[bundles] the new bundle set was not installed: " + why);
    fs::remove_all(staging, ec);
    return false;
  };
  if (!VerifyDetached(manifestBytes, signatureHex, publicKeyHex_)) return fail("the signature does not verify");
  auto manifest = BundleManifest::Parse(manifestBytes);
  if (!manifest) return fail("the manifest is invalid");
  for (const auto& entry : manifest->files) {
    fs::path file = staging / kFilesFolder / fs::path(entry.name);
    if (!CheckFile(entry, file)) return fail("\"" + entry.name + "\" does not match its manifest entry");
    // Flushed before the pointer is written; otherwise a power loss could leave "current" naming a
    // set whose contents did not reach the disk.
    if (!SyncToDisk(file.string())) return fail("\"" + entry.name + "\" could not be flushed to disk");
  }
  if (!WriteAtomically(staging / kManifestFileName, manifestBytes) ||
      !WriteAtomically(staging / kSignatureFileName, signatureHex))
    return fail("the manifest could not be written");
  // The clock value gives a repeated install of version 7 its own "set-7-..." folder, so the
  // rename does not meet an existing one.
  std::string folderName = "set-" + std::to_string(manifest->version) + "-" +
                           std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
  fs::rename(staging, root_ / folderName, ec);
  if (ec) return fail("the staging folder could not be moved: " + ec.message());
  // The rename is recorded in the parent folder, so that is flushed before the pointer names the
  // new folder.
  SyncToDisk(root_.string());
  // The pointer file is the single switch: before its rename the old set is in use, after it the new.
  if (!WriteAtomically(root_ / kCurrentFile, folderName)) {
    // The staging path is gone after the rename, so fail would remove nothing; the moved folder is
    // deleted by its new name.
    fs::remove_all(root_ / folderName, ec);
    Log::Error("[bundles] the new bundle set was not installed: the switch could not be written");
    return false;
  }
  std::lock_guard lock(mutex_);
  currentFolder_ = folderName;
  manifestBytes_ = manifestBytes;
  manifest_ = std::move(manifest);
  checked_.clear();
  // These files were hashed above, so Resolve need not hash them again.
  for (const auto& entry : manifest_->files) checked_.emplace(entry.name, true);
  if (manifest_->version > highestSeen_) {
    highestSeen_ = manifest_->version;
    SaveState();
  }
  return true;
}

}  // namespace engine
