/*
 * Checks how asset paths become files, how loaded assets are shared and released, and how an
 * installed bundle can replace a shipped file. Most tests write files into a temporary folder,
 * make that the root of their own asset store and load by a path that begins with "Assets/". A
 * load adds to the count for its path and type, and the entry leaves the cache when the count is
 * back at zero. Asynchronous loads finish only when the store is advanced, by hand or through an
 * engine frame. The bundle test uses a process-wide active store and clears it at the end.
 */
#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "platform/app/PlatformServices.h"
#include "platform/assets/Assets.h"
#include "platform/bundles/AssetResolver.h"
#include "platform/bundles/BundleCrypto.h"
#include "platform/bundles/BundleStore.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"

using engine::AssetType;

// The leading "Assets/" stands for the root, and the type adds its extension unless the path
// already has it; Any adds none. None of these files exist, so resolving a path does not depend on
// finding one.
TEST(Assets, PathsMapToFilesWithOurExtensions) {
  iotest::TempDir root;
  engine::Assets a;
  a.SetRoot(root.Path());
  struct Case {
    const char* path;
    AssetType type;
    const char* file;
  } cases[] = {
      {"Assets/Package/Prefabs/Reward", AssetType::Template, "Package/Prefabs/Reward.prefab"},
      {"Assets/Package/Prefabs/Reward.prefab", AssetType::Template, "Package/Prefabs/Reward.prefab"},
      {"Assets/Scenes/Morvenfold/shipin/shipin", AssetType::Scene, "Scenes/Morvenfold/shipin/shipin.scene"},
      {"Assets/Package/Anim/Rider", AssetType::Controller, "Package/Anim/Rider.controller"},
      {"Assets/Package/Tuning/Speed", AssetType::Tuning, "Package/Tuning/Speed.asset"},
      {"Assets/Package/Mat/Road1", AssetType::Material, "Package/Mat/Road1.mat"},
      {"Assets/Package/Excel/shipin/Config_csv/A.csv", AssetType::Any, "Package/Excel/shipin/Config_csv/A.csv"},
  };
  for (const auto& c : cases) EXPECT_EQ(a.Resolve(c.path, c.type), root.Path() / c.file) << c.path;
}

TEST(Assets, PathsOutsideTheRootAreRefused) {
  iotest::TempDir root;
  engine::Assets a;
  a.SetRoot(root.Path() / "Assets");
  // The file really exists one level above the root, so a refusal comes from the path and not from
  // a missing file. "Assets/a/../../secret.txt" would lead exactly there.
  iotest::WriteFile(root.Path() / "secret.txt", "x");
  iotest::WriteFile(root.Path() / "Assets/Package/inner/x.txt", "x");
  EXPECT_EQ(a.Load("Assets/Package/inner", AssetType::Any), nullptr);  // a folder is no asset
  for (const char* path : {"Assets/../secret.txt", "Assets/a/../../secret.txt", "/etc/passwd", "Package/x", "Assets/"}) {
    std::string error;
    // A refused path gives an empty result together with a reason. The cases cover climbing out,
    // an absolute path, a missing prefix and nothing after the prefix.
    EXPECT_TRUE(a.Resolve(path, AssetType::Any, &error).empty()) << path;
    EXPECT_FALSE(error.empty()) << path;
    EXPECT_EQ(a.Load(path, AssetType::Any), nullptr) << path;
  }
}

// A mapped read holds no copy of the bytes, yet shows them; a later whole read of the same asset gets
// the bytes in memory, and a missing file fails as a whole read does.
TEST(Assets, MappedReadsShowTheFileWithoutACopy) {
  iotest::TempDir root;
  const std::string big(1 << 20, 'f');
  iotest::WriteFile(root.Path() / "Package/Fonts/A.ttf", big);
  iotest::WriteFile(root.Path() / "Package/Fonts/Empty.ttf", "");
  engine::Assets a;
  a.SetRoot(root.Path());
  auto mapped = a.Load("Assets/Package/Fonts/A.ttf", AssetType::Any, nullptr, engine::AssetRead::Mapped);
  ASSERT_TRUE(mapped);
  // The bytes stay empty and the mapping is set instead. Data() shows the content either way.
  EXPECT_TRUE(mapped->bytes.empty());
  ASSERT_TRUE(mapped->mapped);
  EXPECT_EQ(mapped->Data(), big);
  // An empty file is a case of its own, since systems commonly refuse to map zero bytes. It must
  // still load, with no content.
  auto empty = a.Load("Assets/Package/Fonts/Empty.ttf", AssetType::Any, nullptr, engine::AssetRead::Mapped);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->Data().empty());
  auto whole = a.Load("Assets/Package/Fonts/A.ttf", AssetType::Any);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->Text(), big);
  // Both kinds of read count on the same entry, so each needs its own release.
  EXPECT_EQ(a.RefCount("Assets/Package/Fonts/A.ttf", AssetType::Any), 2);
  EXPECT_EQ(mapped->Data(), big);  // the first holder keeps its mapping
  std::string error;
  EXPECT_EQ(a.Load("Assets/Package/Fonts/None.ttf", AssetType::Any, &error, engine::AssetRead::Mapped), nullptr);
  EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

TEST(Assets, LoadIsReferenceCounted) {
  iotest::TempDir root;
  iotest::WriteFile(root.Path() / "Package/T.prefab", "{}");
  engine::Assets a;
  a.SetRoot(root.Path());
  auto first = a.Load("Assets/Package/T", AssetType::Template);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Text(), "{}");
  // Changed on disk while cached. The second load must still give the first object, and the new
  // text may show only after both releases.
  iotest::WriteFile(root.Path() / "Package/T.prefab", "changed");
  auto second = a.Load("Assets/Package/T", AssetType::Template);
  EXPECT_EQ(second, first);  // from the cache
  EXPECT_EQ(a.RefCount("Assets/Package/T", AssetType::Template), 2);
  a.Release("Assets/Package/T", AssetType::Template);
  EXPECT_TRUE(a.IsCached("Assets/Package/T", AssetType::Template));
  a.Release("Assets/Package/T", AssetType::Template);
  EXPECT_FALSE(a.IsCached("Assets/Package/T", AssetType::Template));
  EXPECT_EQ(first->Text(), "{}");  // holders keep their copy
  // The count fell to zero and the entry was dropped, so this load reads the file again.
  EXPECT_EQ(a.Load("Assets/Package/T", AssetType::Template)->Text(), "changed");

  std::string error;
  EXPECT_EQ(a.Load("Assets/Package/Missing", AssetType::Template, &error), nullptr);
  EXPECT_NE(error.find("Assets/Package/Missing"), std::string::npos);
  // A failed load takes no reference, so there is nothing to release after it.
  EXPECT_EQ(a.RefCount("Assets/Package/Missing", AssetType::Template), 0);
}

TEST(Assets, AsyncLoadCompletesInALaterAdvanceNeverInsideTheCall) {
  iotest::TempDir root;
  iotest::WriteFile(root.Path() / "Package/a.txt", "A");
  engine::Assets a;
  a.SetRoot(root.Path());
  auto req = a.LoadAsync("Assets/Package/a.txt", AssetType::Any);
  EXPECT_FALSE(req->IsDone());
  EXPECT_EQ(req->Progress(), 0.0f);
  std::shared_ptr<engine::AssetRequest> chained;
  int calls = 0;
  // The callback starts another load from inside Advance(). That request has to wait for the next
  // advance, or a chain of callbacks could keep one advance going.
  req->OnCompleted([&](const engine::AssetRequest& r) {
    ++calls;
    EXPECT_EQ(r.Result()->Text(), "A");
    chained = a.LoadAsync("Assets/Package/missing.txt", AssetType::Any);
  });
  a.Advance();
  EXPECT_TRUE(req->IsDone());
  EXPECT_EQ(req->Progress(), 1.0f);
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(chained);
  EXPECT_FALSE(chained->IsDone());  // started during the advance: the next one completes it
  a.Advance();
  EXPECT_TRUE(chained->IsDone());
  EXPECT_EQ(chained->Result(), nullptr);
  EXPECT_FALSE(chained->Error().empty());
  // The finished asynchronous load holds one reference, as a direct load would.
  EXPECT_EQ(a.RefCount("Assets/Package/a.txt", AssetType::Any), 1);
  int late = 0;
  // A callback added after completion runs at once, without another advance.
  req->OnCompleted([&](const engine::AssetRequest&) { ++late; });
  EXPECT_EQ(late, 1);
}

TEST(Assets, PlatformServicesCompleteReadsInTheNextFrame) {
  iotest::TempDir root;
  iotest::WriteFile(root.Path() / "Package/b.txt", "B");
  engine::Assets a;
  a.SetRoot(root.Path());
  engine::Engine e;
  // Ties the asset store to the engine's frames, so the step below completes the read with no call
  // to Advance().
  engine::PlatformServices platform(e, a, engine::ComponentRegistry::Global());
  auto req = a.LoadAsync("Assets/Package/b.txt", AssetType::Any);
  EXPECT_FALSE(req->IsDone());
  e.Step(0.02f);
  ASSERT_TRUE(req->IsDone());
  EXPECT_EQ(req->Result()->Text(), "B");
}

TEST(Assets, AnInstalledBundleUpdateWinsOnlyWhileItsFileVerifies) {
  iotest::TempDir base, data;
  iotest::WriteFile(base.Path() / "Package/Prefabs/Reward.prefab", "old");
  iotest::WriteFile(base.Path() / "Package/other.txt", "base only");
  auto keys = engine::GenerateSigningKeyPair();
  // The store gets only the public key, which it needs to check signatures. The secret key stays
  // with the test, which acts as the publisher.
  auto store = std::make_shared<engine::BundleStore>(data.Path(), base.Path(), keys.publicKeyHex);
  store->Open();
  std::filesystem::path staging = store->NewStagingFolder();
  const std::string fresh = "new";
  iotest::WriteFile(staging / "files/Package/Prefabs/Reward.prefab", fresh);
  engine::BundleManifest m;
  m.version = 2;
  // Each manifest entry carries the size and hash of its file, which is what a later read is
  // checked against.
  m.files.push_back({"Package/Prefabs/Reward.prefab", fresh.size(), engine::Sha256Hex(fresh)});
  // The signature covers this exact text, so the same string is signed and committed. Writing the
  // manifest out twice could give different bytes.
  std::string text = m.ToJson();
  ASSERT_TRUE(store->Commit(staging, text, engine::SignDetached(text, keys.secretKeyHex).value()));

  engine::SetActiveBundleStore(store);
  engine::Assets a;
  a.SetRoot(base.Path());
  auto reward = a.Load("Assets/Package/Prefabs/Reward", AssetType::Template);
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->Text(), "new");
  // This file is not in the manifest, so the shipped one is read.
  EXPECT_EQ(a.Load("Assets/Package/other.txt", AssetType::Any)->Text(), "base only");
  EXPECT_TRUE(a.Exists("Assets/Package/Prefabs/Reward", AssetType::Template));

  // A copy changed on disk no longer counts: the shipped file is read instead.
  iotest::WriteFile(*store->CurrentFile("Package/Prefabs/Reward.prefab"), "tampered");
  // A second store is needed, because the first one still has the update in its cache and would
  // not read the disk again.
  engine::Assets b;
  b.SetRoot(base.Path());
  engine::LogCapture log;
  // The changed copy has 8 bytes where the manifest says 3, and its hash differs as well, so the
  // read falls back to the shipped file.
  EXPECT_EQ(b.Load("Assets/Package/Prefabs/Reward", AssetType::Template)->Text(), "old");
  // The active bundle store is global, and later tests would otherwise resolve through it.
  engine::SetActiveBundleStore(nullptr);
}
