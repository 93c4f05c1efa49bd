/*
 * Runs the bundle updater against a local test server and checks what ends up installed. An update
 * goes through fixed steps: initialize, fetch the manifest, measure the download, override,
 * download; each step that returns an operation works in the background and is polled until done.
 * The tests then read files through a BundleStore, which prefers a verified downloaded copy and
 * falls back to the built-in one. Opening a second store over the same data folder plays the part
 * of a restart, so what a test sees there must have come from disk.
 */
#include "platform/bundles/AssetResolver.h"
#include "platform/bundles/BundleUpdater.h"
#include "platform/core/Log.h"
#include "support/BundleServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace engine;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Polls up to 2000 times, 5 ms apart, so a stuck operation fails its test after about 10 s instead
// of hanging the run. True means only that the operation ended; success or failure is in its
// Status().
bool WaitDone(const BundleOperation& op) {
  for (int i = 0; i < 2000 && !op.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return op.IsDone();
}

struct Outcome {
  bool fetched = false;
  bool installed = false;
  std::uint64_t toDownload = 0;
  std::string error;
};

class BundleUpdaterTest : public ::testing::Test {
protected:
  void SetUp() override {
    keys = GenerateSigningKeyPair();
    WriteFile(Base() / "Package/a.txt", "base-a");
    WriteFile(Base() / "Package/b.txt", "base-b");
  }
  std::filesystem::path Base() const { return tmp.Path() / "Assets"; }
  std::filesystem::path Data() const { return tmp.Path() / "data"; }

  // Each call builds a new store over the same Data() folder, so a second call sees only what the
  // first one left on disk. The key decides whether a downloaded set found there is used.
  std::shared_ptr<BundleStore> OpenStore(const std::string& key) {
    auto store = std::make_shared<BundleStore>(Data(), Base(), key);
    store->Open();
    return store;
  }

  // Plays one whole update and returns after every operation has ended, so the local updater is
  // not destroyed in mid-download. The size and the download list are read from the manifest
  // operation only after the measuring step. The checks inside are EXPECT, since ASSERT needs a
  // function that returns void.
  Outcome Update(const std::shared_ptr<BundleStore>& store, const std::string& key) {
    BundleUpdater updater(store, {server.BaseUrl(), key, 2, {}, 4u << 20});
    Outcome out;
    EXPECT_TRUE(WaitDone(*updater.Initialize()));
    auto update = updater.UpdateManifest("Manifest");
    EXPECT_TRUE(WaitDone(*update));
    if (update->Status() != BundleOpStatus::Success) {
      out.error = update->Error();
      return out;
    }
    out.fetched = true;
    auto measure = updater.GetDownloadSize(update);
    EXPECT_TRUE(WaitDone(*measure));
    out.toDownload = update->totalSize;
    updater.Override(update);
    auto download = updater.Download(update, update->toDownload);
    EXPECT_TRUE(WaitDone(*download));
    out.installed = download->Status() == BundleOpStatus::Success;
    out.error = download->Error();
    return out;
  }

  // Members are destroyed in reverse order, so the folder outlives the server.
  testsupport::TempFolder tmp;
  testsupport::BundleServer server;
  SigningKeyPair keys;
  LogCapture log;
};

// Version 1 differs from the built-in files only in a.txt, while version 2 changes both. The
// contents changed in either version are 4 bytes long, which the size checks below count on.
const std::map<std::string, std::string> kV1 = {{"Package/a.txt", "v1-a"}, {"Package/b.txt", "base-b"}};
const std::map<std::string, std::string> kV2 = {{"Package/a.txt", "v2-a"}, {"Package/b.txt", "v2-b"}};

}  // namespace

TEST_F(BundleUpdaterTest, InstallsOnlyWhatDiffersAndReadsPreferTheBundle) {
  auto store = OpenStore(keys.publicKeyHex);
  EXPECT_EQ(store->Resolve("Assets/Package/a.txt"), Base() / "Package/a.txt");
  server.Publish(kV1, 1, keys.secretKeyHex);
  Outcome out = Update(store, keys.publicKeyHex);
  ASSERT_TRUE(out.installed) << out.error;
  // The 4 bytes are "v1-a" alone.
  EXPECT_EQ(out.toDownload, 4u);  // b.txt is the same as the built-in copy
  EXPECT_EQ(server.Requests("Package/b.txt"), 0);
  EXPECT_EQ(store->CurrentVersion(), 1u);
  EXPECT_EQ(ReadFile(store->Resolve("Assets/Package/a.txt")), "v1-a");
  EXPECT_EQ(ReadFile(store->Resolve("Package/b.txt")), "base-b");

  // The installed set is used again after a restart, through the shared resolver too.
  auto again = OpenStore(keys.publicKeyHex);
  EXPECT_EQ(again->CurrentVersion(), 1u);
  // The active store is shared by the whole process. ResolveAssetFile is not handed a store, so
  // the same call gives "v1-a" while this one is set and "base-a" after it is cleared. Leaving it
  // set would carry it into later tests.
  SetActiveBundleStore(again);
  EXPECT_EQ(ReadFile(ResolveAssetFile("Package/a.txt", Base())), "v1-a");
  SetActiveBundleStore(nullptr);
  EXPECT_EQ(ReadFile(ResolveAssetFile("Package/a.txt", Base())), "base-a");

  // Same manifest again: nothing changed, nothing to fetch.
  BundleUpdater updater(again, {server.BaseUrl(), keys.publicKeyHex, 2, {}, 4u << 20});
  updater.Initialize();
  auto update = updater.UpdateManifest("Manifest");
  ASSERT_TRUE(WaitDone(*update));
  EXPECT_FALSE(update->changed);
  ASSERT_TRUE(WaitDone(*updater.GetDownloadSize(update)));
  EXPECT_EQ(update->totalSize, 0u);
}

TEST_F(BundleUpdaterTest, LocalSetTamperedOnDiskFallsBackToTheBase) {
  auto store = OpenStore(keys.publicKeyHex);
  server.Publish(kV1, 1, keys.secretKeyHex);
  ASSERT_TRUE(Update(store, keys.publicKeyHex).installed);
  // The new text is as long as the old one, 4 bytes, so the size cannot give the change away; only
  // the hash can.
  WriteFile(*store->CurrentFile("Package/a.txt"), "v1-A");
  auto reopened = OpenStore(keys.publicKeyHex);
  EXPECT_EQ(ReadFile(reopened->Resolve("Package/a.txt")), "base-a");
  EXPECT_FALSE(reopened->ReadVerified("Package/a.txt")->fromBundle);
  EXPECT_FALSE(reopened->VerifyAll());
  // Without the key nothing downloaded is trusted.
  EXPECT_FALSE(OpenStore("")->HasBundle());
}

TEST_F(BundleUpdaterTest, RefusesToUpdateWithoutAKey) {
  auto store = OpenStore("");
  server.Publish(kV1, 1, keys.secretKeyHex);
  Outcome out = Update(store, "");
  EXPECT_FALSE(out.fetched);
  EXPECT_NE(out.error.find("no public key"), std::string::npos);
  // The refusal comes before any network traffic: the server is never asked for the manifest.
  EXPECT_EQ(server.Requests("Manifest"), 0);
}

TEST_F(BundleUpdaterTest, TamperedInputsAreRejectedAndTheInstalledSetStays) {
  auto other = GenerateSigningKeyPair();
  std::string hash = Sha256Hex("x");
  // Everything but the name is in order: the right key signs it, version 9 is newer than 1, and
  // the size and hash fit the served "x". A refusal can therefore only come from the name. The
  // name is pasted into the JSON unescaped, so the backslash case needs four backslashes in C++ to
  // make two in the JSON and one in the parsed name.
  auto rawWithName = [&](const std::string& name) {
    std::string text = R"({"version": 9, "files": [{"name": ")" + name + R"(", "size": 1, "sha256": ")" + hash +
                       R"("}]})";
    server.PublishRaw(text, SignDetached(text, keys.secretKeyHex).value());
    server.SetFile(name, "x");
  };
  struct Case {
    const char* what;
    std::function<void()> publish;
    const char* error;
  } cases[] = {
      {"wrong key", [&] { server.Publish(kV2, 2, other.secretKeyHex); }, "signature"},
      {"one changed byte",
       [&] {
         server.Publish(kV2, 2, keys.secretKeyHex);
         // Same length as the "v2-a" in the signed manifest, so signature and size both hold and
         // the hash has to catch it.
         server.SetFile("Package/a.txt", "v2-b");
       },
       "SHA-256"},
      {"dot-dot name", [&] { rawWithName("../outside.txt"); }, "unsafe"},
      {"nested dot-dot name", [&] { rawWithName("Package/../../outside.txt"); }, "unsafe"},
      {"absolute name", [&] { rawWithName("/tmp/outside.txt"); }, "unsafe"},
      {"backslash name", [&] { rawWithName("..\\\\outside.txt"); }, "unsafe"},
      {"older version", [&] { server.Publish(kV2, 0, keys.secretKeyHex); }, "older"},
      {"size too large",
       [&] { server.Publish(kV2, 2, keys.secretKeyHex, [](BundleManifest& m) { m.files[0].size += 1; }); },
       "bytes"},
      {"size too small",
       [&] { server.Publish(kV2, 2, keys.secretKeyHex, [](BundleManifest& m) { m.files[0].size -= 1; }); },
       "longer"},
      {"same version, other content", [&] { server.Publish(kV2, 1, keys.secretKeyHex); }, "same version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own data folder because a store remembers the highest version it has
    // seen. In a shared one, the version 2 of an earlier case would make the version 1 published
    // below count as older.
    testsupport::TempFolder fresh;
    auto store = std::make_shared<BundleStore>(fresh.Path(), Base(), keys.publicKeyHex);
    store->Open();
    server.Publish(kV1, 1, keys.secretKeyHex);
    ASSERT_TRUE(Update(store, keys.publicKeyHex).installed);
    c.publish();
    Outcome out = Update(store, keys.publicKeyHex);
    EXPECT_FALSE(out.installed);
    EXPECT_NE(out.error.find(c.error), std::string::npos) << out.error;
    EXPECT_EQ(store->CurrentVersion(), 1u);
    EXPECT_EQ(ReadFile(store->Resolve("Package/a.txt")), "v1-a");
    // Two places a climbing name could reach: one level above the Bundles folder, or Bundles
    // itself from a folder inside it.
    EXPECT_FALSE(std::filesystem::exists(fresh.Path() / "outside.txt"));
    EXPECT_FALSE(std::filesystem::exists(fresh.Path() / "Bundles/outside.txt"));
    // Nothing half-written survives a restart.
    auto reopened = std::make_shared<BundleStore>(fresh.Path(), Base(), keys.publicKeyHex);
    reopened->Open();
    EXPECT_EQ(ReadFile(reopened->Resolve("Package/a.txt")), "v1-a");
    EXPECT_TRUE(reopened->VerifyAll());
  }
}

TEST_F(BundleUpdaterTest, RemembersTheHighestVersionSeenEvenWhenNotInstalled) {
  auto store = OpenStore(keys.publicKeyHex);
  server.Publish(kV2, 5, keys.secretKeyHex);
  {
    BundleUpdater updater(store, {server.BaseUrl(), keys.publicKeyHex, 2, {}, 4u << 20});
    updater.Initialize();
    auto update = updater.UpdateManifest("Manifest");
    ASSERT_TRUE(WaitDone(*update));
    EXPECT_EQ(update->Status(), BundleOpStatus::Success);
  }  // declined: nothing installed
  EXPECT_EQ(store->CurrentVersion(), 0u);
  server.Publish(kV1, 4, keys.secretKeyHex);
  // A new store over the same folder shows that the mark is kept on disk. Nothing is installed,
  // yet version 4 is refused because 5 was seen.
  Outcome out = Update(OpenStore(keys.publicKeyHex), keys.publicKeyHex);
  EXPECT_FALSE(out.fetched);
  EXPECT_NE(out.error.find("older than version 5"), std::string::npos);
}

TEST_F(BundleUpdaterTest, UnreachableServerAndBadUrlsFailCleanly) {
  auto store = OpenStore(keys.publicKeyHex);
  for (std::string url : {"http://127.0.0.1:1/Bundles/", "https://127.0.0.1/Bundles/", "ftp://x/Bundles/"}) {
    BundleUpdater updater(store, {url, keys.publicKeyHex, 2, {1, 1, 1}, 4u << 20});
    updater.Initialize();
    auto update = updater.UpdateManifest("Manifest");
    ASSERT_TRUE(WaitDone(*update)) << url;
    // A connection that cannot be made has to end as a failed operation, not one that stays
    // pending.
    EXPECT_EQ(update->Status(), BundleOpStatus::Failed) << url;
  }
  BundleUpdater offline(store, {"", keys.publicKeyHex, 2, {}, 4u << 20});
  EXPECT_TRUE(offline.OfflineMode());
  // 1536 / 1024 = 1.5, printed with two decimals.
  EXPECT_EQ(BundleUpdater::ByteSizeText(1536), "1.50 KB");
}

TEST_F(BundleUpdaterTest, ASetThatCannotBeVerifiedNowIsKeptForItsKey) {
  auto store = OpenStore(keys.publicKeyHex);
  server.Publish(kV1, 1, keys.secretKeyHex);
  ASSERT_TRUE(Update(store, keys.publicKeyHex).installed);
  // Starts without the key, or with another one, run on the built-in assets...
  for (std::string key : {std::string(), GenerateSigningKeyPair().publicKeyHex}) {
    // Opening under a key that does not fit must leave the files in place; deleting them would
    // make the final store come up without version 1.
    auto other = OpenStore(key);
    EXPECT_FALSE(other->HasBundle());
    EXPECT_EQ(ReadFile(other->Resolve("Package/a.txt")), "base-a");
  }
  // ...and the set is used again as soon as its key is back.
  auto again = OpenStore(keys.publicKeyHex);
  EXPECT_EQ(again->CurrentVersion(), 1u);
  EXPECT_EQ(ReadFile(again->Resolve("Package/a.txt")), "v1-a");
  EXPECT_TRUE(again->VerifyAll());
}

TEST_F(BundleUpdaterTest, ATricklingServerRunsOutOfTimeAndTheCheckEnds) {
  auto store = OpenStore(keys.publicKeyHex);
  server.Publish(kV1, 1, keys.secretKeyHex);
  // Bytes keep arriving, so a limit on silence alone would not end this; the limit on the whole
  // check has to.
  server.Trickle("Manifest", std::chrono::milliseconds(5));
  // The updater's clock moves a second on at each reading; the check may take 30 of them.
  auto readings = std::make_shared<std::atomic<int>>(0);
  auto start = std::chrono::steady_clock::now();
  BundleUpdaterSettings settings{server.BaseUrl(), keys.publicKeyHex, 2, {}, 4u << 20};
  settings.checkTimeout = std::chrono::seconds(30);
  // Readings return start + 0 s, + 1 s, + 2 s and so on, so the 30 s limit passes after about 30
  // readings, however little real time has gone by. The counter is atomic because background work
  // may read the clock, and shared so that copies of the settings count together.
  settings.clock = [readings, start] { return start + std::chrono::seconds(readings->fetch_add(1)); };
  BundleUpdater updater(store, settings);
  updater.Initialize();
  auto update = updater.UpdateManifest("Manifest");
  ASSERT_TRUE(WaitDone(*update));
  EXPECT_EQ(update->Status(), BundleOpStatus::Failed);
  EXPECT_TRUE(update->TimedOut());
  EXPECT_NE(update->Error().find("Manifest: not received in the time allowed"), std::string::npos) << update->Error();
  EXPECT_FALSE(server.TrickleFinished("Manifest"));
  EXPECT_FALSE(store->HasBundle());
}

TEST_F(BundleUpdaterTest, QuittingDuringADownloadStopsItAndKeepsTheInstalledSet) {
  auto store = OpenStore(keys.publicKeyHex);
  server.Publish(kV1, 1, keys.secretKeyHex);
  ASSERT_TRUE(Update(store, keys.publicKeyHex).installed);
  // Version 2's file would take 30 s to arrive.
  server.Publish({{"Package/a.txt", std::string(3000, 'x')}, {"Package/b.txt", "base-b"}}, 2, keys.secretKeyHex);
  // 3000 bytes at one every 10 ms make the 30 s.
  server.Trickle("Package/a.txt", std::chrono::milliseconds(10));
  // Declared outside the block so that its status can still be read after the updater is gone.
  std::shared_ptr<BundleOperation> download;
  {
    BundleUpdater updater(store, {server.BaseUrl(), keys.publicKeyHex, 2, {}, 4u << 20});
    updater.Initialize();
    auto update = updater.UpdateManifest("Manifest");
    ASSERT_TRUE(WaitDone(*update));
    ASSERT_TRUE(WaitDone(*updater.GetDownloadSize(update)));
    updater.Override(update);
    download = updater.Download(update, update->toDownload);
    // Waits until the server has been asked for the file; leaving the block sooner could stop the
    // updater before the download had begun.
    for (int i = 0; i < 2000 && server.Requests("Package/a.txt") == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.Requests("Package/a.txt"), 1);
  }  // quit
  EXPECT_FALSE(server.TrickleFinished("Package/a.txt"));
  // Read without waiting: once the updater's destructor returns, the operation has already ended.
  EXPECT_EQ(download->Status(), BundleOpStatus::Failed);
  EXPECT_EQ(store->CurrentVersion(), 1u);
  auto reopened = OpenStore(keys.publicKeyHex);
  EXPECT_EQ(reopened->CurrentVersion(), 1u);
  EXPECT_EQ(ReadFile(reopened->Resolve("Package/a.txt")), "v1-a");
  EXPECT_TRUE(reopened->VerifyAll());
  for (const auto& item : std::filesystem::directory_iterator(Data() / "Bundles"))
    EXPECT_EQ(item.path().filename().string().find(".staging"), std::string::npos) << item.path();
}
