// The resource manager: reads by path, the background-music switch, the global object and the preload.
#include <gtest/gtest.h>

#include <fstream>

#include "BootWorld.h"
#include "foundation/GameObjectRunningParametersLoader.h"
#include "foundation/ResLoadManager.h"
#include "foundation/UiHooks.h"
#include "platform/components/AudioListener.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace {
// Its FromText gives null for whatever text it gets, which stands for a file that exists but
// cannot be read as the wanted type.
struct NotATuningAsset {
  static std::shared_ptr<NotATuningAsset> FromText(const std::string&) { return nullptr; }
};

// Counts its Init calls, so a test can tell a component that was found again from one that was
// initialised twice.
struct Counted : engine::Component, Initable {
  int inits = 0;
  void Init() override { ++inits; }
};

// An asset root of the test's own, for files the shipped tree must not have.
struct OwnRoot {
  std::filesystem::path root;
  explicit OwnRoot(const std::filesystem::path& base) : root(base / "Assets") {
    std::filesystem::create_directories(root / "Package");
    // The parameters test depends on this reset: an asset it loaded from the shipped tree must not
    // be found once the root has moved.
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot(root);
  }
  // Paths are relative to the root, and missing folders are made first because opening a stream
  // does not create them. Binary mode keeps carriage returns and line feeds exactly as given,
  // which the preload list test needs.
  void Write(const std::string& path, const std::string& text) {
    auto file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
};
}  // namespace

TEST(ResLoadManager, GetAssetWarnsWithTheFullPathWhenTheAssetIsNotAT) {
  BootWorld world("getasset");
  ResLoadManager& res = *ResLoadManager::Instance();
  engine::LogCapture log;
  // This check has to come before the others, since it expects the capture to hold no line at all.
  EXPECT_FALSE(res.GetAsset<GameObjectRunningParameters>(""));
  EXPECT_EQ(log.Lines().size(), 0u) << "an empty path is quiet";
  EXPECT_TRUE(res.GetAsset<GameObjectRunningParameters>(GameObjectRunningParameters::Path));
  // The same path succeeded one line earlier, so the warning expected next comes from the type and
  // not from a missing file.
  EXPECT_FALSE(res.GetAsset<NotATuningAsset>(GameObjectRunningParameters::Path));
  EXPECT_TRUE(log.Contains(std::string("找不到资源Assets/Package/") + GameObjectRunningParameters::Path));
  EXPECT_FALSE(res.GetAsset<GameObjectRunningParameters>("Prefabs/None.asset"));
  EXPECT_TRUE(log.Contains("找不到资源Assets/Package/Prefabs/None.asset"));
  EXPECT_FALSE(res.GetPrefab(""));
  EXPECT_FALSE(res.GetPrefab("Prefabs/NoSuchTemplate"));
  // The misses above, those of GetPrefab included, may warn but must not log an error.
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST(ResLoadManager, BgmSwitchKeepsTheMusicRunningAtVolumeZero) {
  BootWorld world("bgm");
  auto* source = world.engine.CreateNode("BGM")->AddComponent<engine::AudioSource>();
  source->SetClip("Sound/bgm");
  source->Play();
  ResLoadManager& res = *ResLoadManager::Instance();
  res.bgmSound = source;
  // Switching off mutes the source and leaves it playing, so the music goes on from where it is
  // when the volume returns.
  res.EnableBGM(false);
  EXPECT_EQ(source->Volume(), 0.0f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FALSE(res.IsBGMEnable());
  // Stopped by hand so that switching on has to restart the source as well as restore its volume.
  source->Stop();
  res.EnableBGM(true);
  EXPECT_EQ(source->Volume(), 1.0f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(res.IsBGMEnable());
}

TEST(ResLoadManager, GlobalObjectSurvivesSceneSwitchesAndInitsOnce) {
  BootWorld world("global");
  ResLoadManager& res = *ResLoadManager::Instance();
  engine::LogCapture log;
  Counted* c = res.GetOrAddComponent<Counted>();
  ASSERT_TRUE(c);
  EXPECT_EQ(res.GetOrAddComponent<Counted>(), c);
  EXPECT_EQ(c->inits, 1);
  // Two calls but one log line: the second call returned the existing component and added nothing.
  EXPECT_EQ(log.Count("[ResLoadManager.GlobalObject.GetOrAddComponent] GlobalObject ("), 1u);
  EXPECT_TRUE(res.GlobalObject->GetComponent<engine::AudioListener>());
  // Opening another scene would take the component along if its object belonged to the old one;
  // finding the same pointer afterwards shows that the object outlives the switch.
  world.OpenBootScene();
  world.Run(0.2f);
  EXPECT_EQ(res.GetComponent<Counted>(), c);
}

TEST(ResLoadManager, PreloadCompletesOnceAfterAllJobsWithThePendingTown) {
  BootWorld world("preload");
  // The pending town has to be set before the preload ends, because its name is what the
  // completion handler receives.
  SceneHelper::SetNextScene("Sanya");
  ResLoadManager& res = *ResLoadManager::Instance();
  engine::LogCapture log;
  std::vector<std::string> done;
  res.PreLoad();
  // Assigning the handler after PreLoad is early enough because no completion arrives within that
  // call, as the next check confirms.
  res.OnWorkDoneEvent = [&](const std::string& town) { done.push_back(town); };
  EXPECT_TRUE(done.empty()) << "completions come in later frames";
  world.Run(1);
  EXPECT_EQ(done, std::vector<std::string>{"Sanya"});
  EXPECT_EQ(log.Count("watcher 221所有任务完成！"), 1u);
  EXPECT_EQ(log.Count("预加载任务失败"), 0u);
  // The job total stands both here and in the log text above, so adding or removing a preload job
  // changes both.
  EXPECT_EQ(res.resLoaderHelper->watcher->CurrentWork, 221);
  // The tables of Shanghai are filled although Sanya is the pending town, so the preload is not
  // limited to the next scene.
  ASSERT_TRUE(GlobalDataManager::GetDataTables("Shanghai").RestaurantConfiguration);
  EXPECT_FALSE(GlobalDataManager::GetDataTables("Shanghai").RestaurantConfiguration->empty());
  for (const std::string& font : res.fontnames) {
    // Starts as false, so the test fails unless HasFont itself reports a native font.
    bool native = false;
    EXPECT_TRUE(UiHooks::HasFont(font, &native)) << font;
    EXPECT_TRUE(native) << font << " over the CJK font of the system";
  }
}

TEST(ResLoaderHelper, FailedJobsCountAsDoneAndAreLogged) {
  BootWorld world("failed");
  OwnRoot own(world.dataDir);
  // One package has no file and the other has bytes that do not parse, which covers both ways for
  // a package job to fail.
  own.Write("Package/Vestrane/Broken_fui.bytes", "not a package");
  ResLoaderHelper helper;
  int fired = 0;
  helper.watcher->OnWorkDoneEvent.Subscribe([&] { ++fired; });
  engine::LogCapture log;
  helper.LoadFUI({"Vestrane/Missing", "Vestrane/Broken"});
  helper.LoadTables({"shipin"});
  helper.LoadFont({"江城圆体 500W"});
  world.Run(0.5f);
  EXPECT_EQ(fired, 1);
  // Two packages, 39 jobs for the one table folder and one font make 42. The failed ones are part
  // of that sum; otherwise the done event would never fire and the boot would hang.
  EXPECT_EQ(helper.watcher->CurrentWork, 2 + 39 + 1);
  EXPECT_TRUE(log.Contains("预加载任务失败，跳过: Vestrane/Missing"));
  EXPECT_TRUE(log.Contains("预加载任务失败，跳过: Vestrane/Broken"));
  EXPECT_TRUE(log.Contains("预加载任务失败，跳过: Assets/Package/Excel/shipin/Config_csv/RestaurantConfiguration.csv"));
}

TEST(ResLoaderHelper, PreloadListSkipsBlankLinesAndDropsCarriageReturns) {
  BootWorld world("list");
  OwnRoot own(world.dataDir);
  own.Write("Package/A.txt", "a");
  own.Write("Package/Sub/B.txt", "b");
  // Split at line feeds this gives five pieces: A.txt, a blank one, Sub/B.txt, x and the empty
  // text after the last line feed. No file named x exists, and it must not reach the callback.
  own.Write("Package/PreloadFiles.bytes", "A.txt\r\n\r\nSub/B.txt\r\nx\n");
  ResLoaderHelper helper;
  std::vector<std::pair<std::string, bool>> loaded;
  int fired = 0;
  helper.watcher->OnWorkDoneEvent.Subscribe([&] { ++fired; });
  helper.LoadPreabs([&](const std::string& name, std::shared_ptr<const engine::Asset> a) {
    loaded.emplace_back(name, a != nullptr);
  });
  world.Run(0.5f);
  EXPECT_EQ(loaded, (std::vector<std::pair<std::string, bool>>{{"A.txt", true}, {"Sub/B.txt", true}}));
  EXPECT_EQ(fired, 1);
  // Lines that load nothing still add to the total, so they must also be counted as done for the
  // event to fire.
  EXPECT_EQ(helper.watcher->TotalWork, 1 + 5) << "the text after the last line feed is a line too";
}

TEST(RunningParameters, GettersReadTheShippedAssetAndFailWithoutIt) {
  BootWorld world("params");
  GameObjectRunningParametersLoader::Instance()->CoreInit();
  EXPECT_FLOAT_EQ(GameObjectRunningParametersLoader::MainUIPageRate(), 1.0f);
  EXPECT_FLOAT_EQ(GameObjectRunningParametersLoader::PressTrigger(), 0.5f);
  EXPECT_FLOAT_EQ(GameObjectRunningParametersLoader::DeliveryMoveUpPack_Rotate(), 360.0f);
  // From here on the asset root is an empty tree, so the next CoreInit finds no parameter file and
  // the getters have nothing to read.
  OwnRoot own(world.dataDir);
  engine::LogCapture log;
  GameObjectRunningParametersLoader::Instance()->CoreInit();
  EXPECT_TRUE(log.Contains("找不到资源Assets/Package/Prefabs/Game Object Running Parameters.asset"));
  EXPECT_THROW(GameObjectRunningParametersLoader::UIAddCoin_Life(), engine::NullReferenceError);
  // The asset root and the loader are shared by the whole process, so both are put back on the
  // shipped tree for whatever test runs next.
  engine::Assets::Global().SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
  GameObjectRunningParametersLoader::Instance()->CoreInit();
}
