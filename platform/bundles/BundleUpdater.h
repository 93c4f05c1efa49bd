#pragma once
// The update side of the asset-bundle loader: fetch and verify the remote manifest, measure what
// differs from the local content, download and verify on worker threads, then switch.
// Operations run on worker threads; their status and progress are read from the main thread.
#include "platform/bundles/BundleManifest.h"
#include "platform/bundles/BundleStore.h"
#include "platform/bundles/HttpFetch.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

enum class BundleOpStatus { Idle, Processing, Success, Failed };

class BundleOperation {
public:
  virtual ~BundleOperation() = default;
  BundleOpStatus Status() const { return status_.load(); }
  bool IsDone() const {
    auto s = Status();
    return s == BundleOpStatus::Success || s == BundleOpStatus::Failed;
  }
  float Progress() const { return progress_.load(); }
  std::string Error() const {
    std::lock_guard lock(mutex_);
    return error_;
  }

  // For the updater's workers.
  void SetProgress(float p) { progress_.store(p); }
  void Start() { status_.store(BundleOpStatus::Processing); }
  void Succeed() {
    progress_.store(1.0f);
    status_.store(BundleOpStatus::Success);
  }
  void Fail(std::string why, bool timedOut = false) {
    {
      std::lock_guard lock(mutex_);
      error_ = std::move(why);
    }
    timedOut_.store(timedOut);
    status_.store(BundleOpStatus::Failed);
  }
  // Failed because its time ran out (trying again would wait as long).
  bool TimedOut() const { return timedOut_.load(); }

private:
  std::atomic<BundleOpStatus> status_{BundleOpStatus::Idle};
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> timedOut_{false};
  mutable std::mutex mutex_;
  std::string error_;
};

// A fetched manifest; the fields are complete once the operation succeeded.
class ManifestUpdate : public BundleOperation {
public:
  bool changed = false;
  std::string version;  // the server's version as text
  BundleManifest manifest;
  std::string manifestBytes;
  std::string signatureHex;
  // Filled by a completed measurement.
  std::uint64_t totalSize = 0;
  std::vector<BundleEntry> toDownload;
  std::atomic<bool> overridden{false};
};

struct BundleUpdaterSettings {
  std::string baseUrl;       // ends in "/Bundles/"; empty = offline
  std::string publicKeyHex;  // Ed25519; no key = no update
  int workerThreads = 3;
  HttpGetLimits limits;
  std::uint64_t maxManifestBytes = 4u << 20;
  // However slowly a server answers, the check (manifest and signature) and each download end
  // by these; the game then goes on with what it has.
  std::chrono::seconds checkTimeout{30};
  std::chrono::seconds downloadTimeout{600};
  HttpGetLimits::Clock clock{};  // the steady clock when empty
};

class BundleUpdater {
public:
  BundleUpdater(std::shared_ptr<BundleStore> store, BundleUpdaterSettings settings);
  ~BundleUpdater();  // cancels running transfers, then waits for the workers
  BundleUpdater(const BundleUpdater&) = delete;
  BundleUpdater& operator=(const BundleUpdater&) = delete;

  std::shared_ptr<BundleOperation> Initialize();
  bool OfflineMode() const { return settings_.baseUrl.empty(); }
  // Fetches "<base>/<name>" and "<base>/<name>.sig"; fails on anything that does not verify.
  std::shared_ptr<ManifestUpdate> UpdateManifest(const std::string& name);
  std::string LocalManifestsVersion() const;
  // Fills update->totalSize and update->toDownload.
  std::shared_ptr<BundleOperation> GetDownloadSize(const std::shared_ptr<ManifestUpdate>& update);
  // Accepts the fetched manifest; it becomes the one in use once a download of it completed.
  void Override(const std::shared_ptr<ManifestUpdate>& update);
  // Downloads the items, completes the set from local copies, verifies every file and switches.
  std::shared_ptr<BundleOperation> Download(const std::shared_ptr<ManifestUpdate>& update,
                                            std::vector<BundleEntry> items);
  void Release(std::shared_ptr<ManifestUpdate>& update) { update.reset(); }

  static std::string ByteSizeText(std::uint64_t bytes);
  const std::shared_ptr<BundleStore>& Store() const { return store_; }

private:
  template <typename Fn>
  void RunWorker(Fn fn);
  void FetchManifest(ManifestUpdate& op, const std::string& name);
  void MeasureDownload(ManifestUpdate& update, BundleOperation& op);
  void RunDownload(const std::shared_ptr<ManifestUpdate>& update, const std::vector<BundleEntry>& items,
                   BundleOperation& op);

  std::shared_ptr<BundleStore> store_;
  BundleUpdaterSettings settings_;
  std::optional<HttpBase> base_;
  std::string baseError_;
  HttpGetLimits LimitsUntil(std::chrono::seconds timeout);

  HttpCancel cancel_;
  std::mutex workersMutex_;
  std::vector<std::thread> workers_;
};

}  // namespace engine
