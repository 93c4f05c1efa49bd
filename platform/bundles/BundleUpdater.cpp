/*
 * Fetches a signed manifest over HTTP, finds out which files are missing locally, downloads them
 * and hands the complete folder to the store. Initialize comes first, then UpdateManifest,
 * GetDownloadSize if the missing files are wanted, Override to accept the manifest, and Download.
 * Fetching, measuring and downloading each run on a thread of their own and report through an
 * operation object that the caller gets at once and shares with the worker. Workers use this
 * object's members, so the destructor cancels and joins them before those go away.
 */
#include "platform/bundles/BundleUpdater.h"

#include "platform/bundles/BundleCrypto.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Must equal the folder name in the store, whose Commit looks for the staged files there.
constexpr const char* kFilesFolder = "files";

bool Matches(const BundleEntry& entry, const fs::path& file) {
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec || size != entry.size) return false;
  auto hash = Sha256FileHex(file);
  return hash && *hash == entry.sha256;
}

}  // namespace

BundleUpdater::BundleUpdater(std::shared_ptr<BundleStore> store, BundleUpdaterSettings settings)
    : store_(std::move(store)), settings_(std::move(settings)) {
  // With no worker, Download would start an empty pool and fetch nothing.
  if (settings_.workerThreads < 1) settings_.workerThreads = 1;
}

BundleUpdater::~BundleUpdater() {
  // Quitting does not wait for a slow server: the transfers stop, the workers clean up their
  // staging and end, and the installed set stays as it was.
  cancel_.Cancel();
  cancel_.WaitIdle();
  // Holding the lock while joining cannot deadlock, because no worker function takes
  // workersMutex_.
  std::lock_guard lock(workersMutex_);
  for (auto& t : workers_) {
    if (t.joinable()) t.join();
  }
}

// The deadline is a fixed moment, so requests that share the returned limits share the time. It is
// taken from the same clock that is handed on in the limits; a different one would make the
// comparison meaningless.
HttpGetLimits BundleUpdater::LimitsUntil(std::chrono::seconds timeout) {
  HttpGetLimits limits = settings_.limits;
  limits.clock = settings_.clock;
  limits.deadline = (settings_.clock ? settings_.clock() : std::chrono::steady_clock::now()) + timeout;
  limits.cancel = &cancel_;
  return limits;
}

template <typename Fn>
void BundleUpdater::RunWorker(Fn fn) {
  std::lock_guard lock(workersMutex_);
  workers_.emplace_back(std::move(fn));
}

// Runs on the calling thread and succeeds even when the URL is refused; the reason stays in
// baseError_ and comes out when a manifest is fetched.
std::shared_ptr<BundleOperation> BundleUpdater::Initialize() {
  auto op = std::make_shared<BundleOperation>();
  if (!OfflineMode()) {
    base_ = ParseHttpBase(settings_.baseUrl, &baseError_);
    if (!base_) Log::Error("[bundles] bundle URL refused: " + baseError_);
  }
  op->Succeed();
  return op;
}

std::shared_ptr<ManifestUpdate> BundleUpdater::UpdateManifest(const std::string& name) {
  auto op = std::make_shared<ManifestUpdate>();
  op->Start();
  RunWorker([this, op, name] { FetchManifest(*op, name); });
  return op;
}

// Conditions that need no network come first. The signature is verified before the JSON is parsed,
// and the version is compared only after that, so unsigned data cannot raise the stored version.
void BundleUpdater::FetchManifest(ManifestUpdate& op, const std::string& name) {
  auto refuse = [&](const std::string& why) {
    Log::Error("[bundles] update refused: " + why);
    // The second argument depends on this phrase in the error text, so rewording that message
    // changes what is reported.
    op.Fail(why, why.find("in the time allowed") != std::string::npos);
  };
  if (OfflineMode()) return refuse("offline mode");
  if (settings_.publicKeyHex.empty()) return refuse("no public key is set, so no manifest can be trusted");
  if (!base_) return refuse(baseError_.empty() ? "the loader was not initialised" : baseError_);
  if (!IsSafeBundleName(name)) return refuse("unsafe manifest name \"" + name + "\"");

  std::string error;
  HttpGetLimits limits = LimitsUntil(settings_.checkTimeout);  // one deadline for both requests
  limits.maxBytes = settings_.maxManifestBytes;
  auto bytes = HttpGetText(*base_, name, limits, &error);
  if (!bytes) return refuse("the manifest could not be fetched: " + error);
  op.SetProgress(0.5f);
  // A signature is 64 bytes, or 128 hex digits, so this leaves ample room for a line ending.
  limits.maxBytes = 1024;
  auto signature = HttpGetText(*base_, name + ".sig", limits, &error);
  if (!signature) return refuse("the manifest signature could not be fetched: " + error);
  while (!signature->empty() && (signature->back() == '\n' || signature->back() == '\r' || signature->back() == ' '))
    signature->pop_back();
  if (!VerifyDetached(*bytes, *signature, settings_.publicKeyHex))
    return refuse("the manifest signature does not verify with the public key");
  std::string why;
  auto manifest = BundleManifest::Parse(*bytes, &why);
  if (!manifest) return refuse(why);
  std::uint64_t highest = store_->HighestVersionSeen();
  // An equal version passes: with 7 already seen, 6 is refused while 7 and 8 go on.
  if (manifest->version < highest)
    return refuse("the server offers version " + std::to_string(manifest->version) + ", older than version " +
                  std::to_string(highest) + " already seen");
  std::string localBytes = store_->CurrentManifestBytes();
  bool haveBundle = store_->HasBundle();
  // A version number stands for one exact manifest, so other bytes under the installed number are
  // refused.
  if (haveBundle && manifest->version == store_->CurrentVersion() && *bytes != localBytes)
    return refuse("the server's version " + std::to_string(manifest->version) +
                  " differs from the installed manifest of the same version");
  // Recorded before any download, so an older manifest is refused later even if this set is not
  // installed.
  store_->NoteVersionSeen(manifest->version);
  op.changed = !(haveBundle && *bytes == localBytes);
  op.version = std::to_string(manifest->version);
  // The results are filled in before Succeed, because GetDownloadSize and Download read them once
  // the status is Success.
  op.manifest = std::move(*manifest);
  op.manifestBytes = std::move(*bytes);
  op.signatureHex = std::move(*signature);
  op.Succeed();
}

std::string BundleUpdater::LocalManifestsVersion() const { return std::to_string(store_->CurrentVersion()); }

std::shared_ptr<BundleOperation> BundleUpdater::GetDownloadSize(const std::shared_ptr<ManifestUpdate>& update) {
  auto op = std::make_shared<BundleOperation>();
  if (!update || update->Status() != BundleOpStatus::Success) {
    op->Fail("no fetched manifest to measure");
    return op;
  }
  op->Start();
  RunWorker([this, update, op] { MeasureDownload(*update, *op); });
  return op;
}

namespace {

// A local file that already holds exactly this entry: the active set's copy, else the base's.
std::optional<fs::path> LocalCopy(BundleStore& store, const BundleEntry& entry) {
  if (auto current = store.CurrentManifest()) {
    const BundleEntry* have = current->Find(entry.name);
    // Equality covers name, size and hash. An entry that changed skips this branch, which saves
    // hashing a copy already known to differ.
    if (have && *have == entry) {
      if (auto file = store.CurrentFile(entry.name); file && Matches(entry, *file)) return file;
    }
  }
  // The base tree has no manifest of its own to consult, so its file is measured directly against
  // the wanted entry.
  fs::path base = store.BaseRoot() / fs::path(entry.name);
  if (Matches(entry, base)) return base;
  return std::nullopt;
}

}  // namespace

void BundleUpdater::MeasureDownload(ManifestUpdate& update, BundleOperation& op) {
  std::uint64_t total = 0;
  std::vector<BundleEntry> items;
  for (const auto& entry : update.manifest.files) {
    // Each round may hash a large file, so cancellation is looked at between entries.
    if (cancel_.Cancelled()) return op.Fail("cancelled");
    if (LocalCopy(*store_, entry)) continue;
    items.push_back(entry);
    total += entry.size;
  }
  // Published only after the full pass; a cancelled measurement leaves the update's earlier values
  // alone.
  update.toDownload = std::move(items);
  update.totalSize = total;
  op.Succeed();
}

void BundleUpdater::Override(const std::shared_ptr<ManifestUpdate>& update) {
  if (update) update->overridden = true;
}

std::shared_ptr<BundleOperation> BundleUpdater::Download(const std::shared_ptr<ManifestUpdate>& update,
                                                         std::vector<BundleEntry> items) {
  auto op = std::make_shared<BundleOperation>();
  if (!update || update->Status() != BundleOpStatus::Success) {
    op->Fail("no fetched manifest to download");
    return op;
  }
  op->Start();
  RunWorker([this, update, items = std::move(items), op] { RunDownload(update, items, *op); });
  return op;
}

// Fetches the given items into a staging folder, fills in the remaining manifest files from local
// copies and commits the whole. An empty item list is valid: no thread starts and each file must
// then have a matching local copy.
void BundleUpdater::RunDownload(const std::shared_ptr<ManifestUpdate>& update, const std::vector<BundleEntry>& items,
                                BundleOperation& op) {
  auto fail = [&](const std::string& why) {
    Log::Error("[bundles] download failed: " + why);
    op.Fail(why, why.find("in the time allowed") != std::string::npos);
  };
  if (!base_) return fail("the loader was not initialised");
  const HttpGetLimits attempt = LimitsUntil(settings_.downloadTimeout);  // one deadline for every file
  if (!update->overridden) return fail("the manifest was not accepted");
  std::uint64_t total = 0;
  for (const auto& item : items) {
    // The items come from the caller, so each must equal the manifest's own entry; a changed size
    // or hash is refused before anything is written.
    const BundleEntry* listed = update->manifest.Find(item.name);
    if (!listed || !(*listed == item)) return fail("\"" + item.name + "\" is not in the manifest as given");
    total += item.size;
  }
  fs::path staging = store_->NewStagingFolder();
  std::error_code ec;

  std::atomic<std::size_t> next{0};
  std::atomic<std::uint64_t> received{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::string firstError;
  auto noteError = [&](std::string why) {
    std::lock_guard lock(errorMutex);
    // exchange returns the previous value, so only the first failure stores its text. It is read
    // after the pool has been joined and needs no lock there.
    if (!failed.exchange(true)) firstError = std::move(why);
  };
  auto fetchOne = [&](const BundleEntry& entry) {
    fs::path file = staging / kFilesFolder / fs::path(entry.name);
    std::error_code dirError;
    fs::create_directories(file.parent_path(), dirError);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return noteError("\"" + entry.name + "\" could not be written");
    Sha256 hash;
    std::uint64_t got = 0;
    // A copy for each file: the deadline stays common, while the byte limit becomes this entry's
    // size.
    HttpGetLimits limits = attempt;
    limits.maxBytes = entry.size;
    std::string error;
    bool ok = HttpGet(
        *base_, entry.name, limits,
        [&](const char* data, std::size_t size) {
          // Once another worker has failed the whole set is dropped, so the rest of this file is
          // not wanted.
          if (failed.load()) return false;
          out.write(data, static_cast<std::streamsize>(size));
          hash.Update(data, size);
          got += size;
          // fetch_add returns the value before the addition, hence the second "+ size". With 100
          // of 400 bytes counted, a chunk of 50 gives 150 and a progress of 0.375.
          std::uint64_t sum = received.fetch_add(size) + size;
          if (total > 0) op.SetProgress(static_cast<float>(static_cast<double>(sum) / static_cast<double>(total)));
          return static_cast<bool>(out);
        },
        &error);
    out.close();
    if (!ok) return noteError(error);
    if (got != entry.size)
      return noteError("\"" + entry.name + "\" has " + std::to_string(got) + " bytes, the manifest says " +
                       std::to_string(entry.size));
    // Hashed while it streamed in, so no second read is needed here; Commit hashes the file again
    // from disk.
    if (hash.FinishHex() != entry.sha256) return noteError("\"" + entry.name + "\" does not match its SHA-256");
  };
  {
    std::vector<std::thread> pool;
    int count = std::min<int>(settings_.workerThreads, static_cast<int>(items.size()));
    for (int i = 0; i < count; ++i) {
      pool.emplace_back([&] {
        // The atomic counter hands each index to one thread only. After a failure no further file
        // is begun.
        for (std::size_t k = next++; k < items.size() && !failed.load(); k = next++) fetchOne(items[k]);
      });
    }
    for (auto& t : pool) t.join();
  }
  if (failed.load()) {
    fs::remove_all(staging, ec);
    return fail(firstError);
  }
  // Files that did not change come from the local copies.
  for (const auto& entry : update->manifest.files) {
    fs::path target = staging / kFilesFolder / fs::path(entry.name);
    // Downloaded files are already in place. Whatever the caller left out of items must be found
    // locally, or the whole download fails.
    if (fs::exists(target, ec)) continue;
    auto source = LocalCopy(*store_, entry);
    fs::create_directories(target.parent_path(), ec);
    if (!source || !fs::copy_file(*source, target, fs::copy_options::overwrite_existing, ec)) {
      fs::remove_all(staging, ec);
      return fail("no verified local copy of \"" + entry.name + "\"");
    }
  }
  // The last point at which cancelling prevents the switch to the new set.
  if (cancel_.Cancelled()) {
    fs::remove_all(staging, ec);
    return fail("cancelled");
  }
  // Commit removes the staging folder itself when it fails, so there is no clean-up here.
  if (!store_->Commit(staging, update->manifestBytes, update->signatureHex))
    return fail("the new set could not be installed");
  Log::Info("[bundles] installed bundle version " + update->version);
  op.Succeed();
}

// Units step by 1024: 1023 gives "1023 B" and 1536 gives "1.50 KB". The limit on unit keeps the
// index inside the table, so 2048 TB stays "2048.00 TB".
std::string BundleUpdater::ByteSizeText(std::uint64_t bytes) {
  static const char* units[] = {"B", "KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes);
  int unit = 0;
  while (value >= 1024.0 && unit < 4) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  if (unit == 0)
    std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
  else
    std::snprintf(text, sizeof text, "%.2f %s", value, units[unit]);
  return text;
}

}  // namespace engine
