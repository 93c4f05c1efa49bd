#pragma once
// The local bundle content under the data folder, over the shipped asset tree as built-in base.
// Layout of <data>/Bundles: "current" names the active set folder, which holds "Manifest",
// "Manifest.sig" and "files/"; "state.json" remembers the highest manifest version seen.
// A set is used only while its signature verifies with the configured public key, and each
// file only while its size and hash match the manifest. Safe to use from several threads.
#include "platform/bundles/BundleManifest.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class BundleStore {
public:
  BundleStore(std::filesystem::path dataFolder, std::filesystem::path baseRoot, std::string publicKeyHex);

  // Loads the active set (if its signature verifies) and removes left-over folders.
  void Open();

  const std::filesystem::path& BaseRoot() const { return baseRoot_; }
  const std::filesystem::path& Root() const { return root_; }
  const std::string& PublicKey() const { return publicKeyHex_; }

  bool HasBundle() const;
  std::uint64_t CurrentVersion() const;  // 0 with only the built-in base
  std::optional<BundleManifest> CurrentManifest() const;
  std::string CurrentManifestBytes() const;
  // The file of the active set for an entry, whether or not verified yet.
  std::optional<std::filesystem::path> CurrentFile(std::string_view name) const;

  std::uint64_t HighestVersionSeen() const;
  void NoteVersionSeen(std::uint64_t version);

  // Path relative to the asset root ("Package/x.csv"; a leading "Assets/" is accepted) to the
  // file to read: the verified bundle file when the active set lists it, else the base file.
  std::filesystem::path Resolve(std::string_view relative);

  struct ReadResult {
    std::string bytes;
    bool fromBundle = false;
  };
  // Reads and checks in one go (no window between check and use); the base file when the
  // active set does not list it or its copy fails the check. Nothing when neither is readable.
  std::optional<ReadResult> ReadVerified(std::string_view relative);

  // Hashes every file of the active set; false (and logged) at the first mismatch.
  bool VerifyAll();

  // A fresh empty folder for staging a new set (inside Root(), so that commit is a rename).
  std::filesystem::path NewStagingFolder();
  // Makes a fully staged and verified folder the active set. The folder must hold files/ already;
  // the manifest bytes and signature are written here. False (staging removed) on any failure.
  bool Commit(const std::filesystem::path& staging, const std::string& manifestBytes, const std::string& signatureHex);

  static std::string NormaliseName(std::string_view relative);
  // A file of the built-in base; nothing for a name that would leave it or an unreadable file.
  static std::optional<ReadResult> ReadBaseFile(const std::filesystem::path& baseRoot, std::string_view relative);

private:
  bool LoadSet(const std::string& folderName);
  bool CheckFile(const BundleEntry& entry, const std::filesystem::path& file);
  void SaveState() const;

  std::filesystem::path root_;
  std::filesystem::path baseRoot_;
  std::string publicKeyHex_;

  mutable std::mutex mutex_;
  std::string currentFolder_;
  std::string manifestBytes_;
  std::optional<BundleManifest> manifest_;
  std::map<std::string, bool, std::less<>> checked_;  // name -> passed
  std::uint64_t highestSeen_ = 0;
  unsigned stagingCounter_ = 0;
};

}  // namespace engine
