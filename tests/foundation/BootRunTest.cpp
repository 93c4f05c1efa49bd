// Headless runs of the launch chain: boot scene, preload, first level, save checks, town switch.
#include <gtest/gtest.h>

#include <fmt/format.h>


#include "BootWorld.h"
#include "features/PMHelper.h"
#include "foundation/ResLoadManager.h"
#include "foundation/RpcInvoke.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/RoomBase.h"
#include "platform/core/Log.h"
#include "town/SceneBuildingGroup.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

namespace {

// Turns a capture into plain lines that two runs can compare. The cut is made at the last ", time
// = ", so "ready, time = 3.2" becomes "ready", and a line without that marker is kept whole.
std::vector<std::string> Texts(const engine::LogCapture& log) {
  std::vector<std::string> out;
  // Sectioned lines end in the seconds since launch; the clock is not part of what must repeat.
  for (const auto& l : log.Lines()) {
    std::string text = l.text;
    if (auto at = text.rfind(", time = "); at != std::string::npos) text.resize(at);
    out.push_back(text);
  }
  return out;
}

// Index of the first line at or after `from` that contains the fragment; -1 when none.
long FindFrom(const std::vector<std::string>& lines, std::size_t from, const std::string& fragment) {
  // A start past the end skips the loop and gives -1, so a caller may continue from the line after
  // the last one found.
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].find(fragment) != std::string::npos) return static_cast<long>(i);
  return -1;
}

std::vector<std::string> GoldenRun(BootWorld& world, float seconds) {
  // The capture must exist before the scene is opened, or the first launch lines would be missing
  // from the result.
  engine::LogCapture log;
  world.OpenBootScene();
  world.Run(seconds);
  return Texts(log);
}

int Count(const std::vector<std::string>& lines, const std::string& fragment) {
  int n = 0;
  for (const auto& l : lines) n += l.find(fragment) != std::string::npos;
  return n;
}

// Checks the components hung on the level's nodes and the singletons that go with them. The first
// level and a switched town both run through it, so sizes are read from the scene rather than
// written as numbers. A failed ASSERT leaves just this function; the calling test goes on.
void ExpectAttachmentTable() {
  engine::Engine* e = engine::Engine::Current();
  engine::Node* slot = SceneHelper::SceneSlotObject();
  ASSERT_TRUE(slot);
  EXPECT_TRUE(slot->GetComponent<SceneQuery>());
  EXPECT_TRUE(slot->GetComponent<PMHelper>());
  ASSERT_TRUE(e->Find("公司"));
  EXPECT_EQ(e->Find("公司")->GetComponent<Company>(), Company::Instance());
  EXPECT_TRUE(Company::Instance());
  ASSERT_TRUE(ResLoadManager::Instance()->bgmSound);
  EXPECT_EQ(ResLoadManager::Instance()->bgmSound->GetNode(), e->Find("全局/BGM"));

  // The road nodes share one parent and are numbered from 1, so its child count is also the
  // highest number: three children mean 区域1road to 区域3road.
  engine::Node* roads = e->Find("区域1road")->Parent();
  for (std::size_t i = 1; i <= roads->ChildCount(); ++i) {
    auto* road = roads->Find(fmt::format("区域{}road", i))->GetComponent<Road>();
    ASSERT_TRUE(road) << i;
    EXPECT_EQ(road->restName, fmt::format("区域{}", i));
  }
  engine::Node* areas = e->Find("区域1Tree")->Parent();
  // Equal sizes are required before the loop, because Rests() is indexed with i - 1 there.
  ASSERT_EQ(SceneQuery::Instance()->Rests().size(), areas->ChildCount());
  for (std::size_t i = 1; i <= areas->ChildCount(); ++i) {
    engine::Node* tree = areas->Find(fmt::format("区域{}Tree", i));
    Rest* rest = tree->Find(fmt::format("区域{}", i))->GetComponent<Rest>();
    ASSERT_TRUE(rest);
    EXPECT_EQ(SceneQuery::Instance()->Rests()[i - 1].Get(), rest);
    auto* shops = tree->Find("商店")->GetComponent<SceneBuildingGroup>();
    ASSERT_TRUE(shops);
    EXPECT_EQ(shops->Kind, SceneBuildingGroup::BuildingKind::Merchant);
    EXPECT_EQ(rest->Merchants().size(), tree->Find("商店")->ChildCount());
    for (std::size_t j = 1; j <= tree->Find("居民楼")->ChildCount(); ++j) {
      auto* homes = tree->Find(fmt::format("居民楼/商店{}", j))->GetComponent<SceneBuildingGroup>();
      ASSERT_TRUE(homes);
      EXPECT_EQ(homes->Kind, SceneBuildingGroup::BuildingKind::Resident);
      EXPECT_EQ(homes->RestName, fmt::format("区域{}", i));
      // Shop names count from 1 and child indexes from 0, so home group 商店1 belongs to the first
      // merchant under 商店, 商店2 to the second.
      auto* merchant = tree->Find("商店")->GetChild(j - 1)->GetComponent<Merchant>();
      ASSERT_TRUE(merchant);
      EXPECT_EQ(merchant->_residents.Get(), homes);
    }
  }
  engine::Node* inside = e->Find("公司内部");
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->GetComponent<CompanyInside>(), CompanyInside::Instance());
  const std::pair<const char*, RoomBase::RoomType> rooms[] = {
      {"Room/经理室", RoomBase::RoomType::Management}, {"Room/外观装潢", RoomBase::RoomType::Reception},
      {"Room/培训室", RoomBase::RoomType::Train},      {"Room/人力资源部", RoomBase::RoomType::Hr},
      {"Room/科研室", RoomBase::RoomType::Research},   {"Room/沙发室", RoomBase::RoomType::Sofa},
      {"Room/街机室", RoomBase::RoomType::Arcade},     {"Room/桑拿室", RoomBase::RoomType::Sauna},
      {"Room/水疗室", RoomBase::RoomType::Spa}};
  for (const auto& [path, type] : rooms) {
    auto* room = inside->Find(path)->GetComponent<RoomBase>();
    ASSERT_TRUE(room) << path;
    EXPECT_EQ(room->type, type) << path;
  }
  ASSERT_TRUE(MergeGameMain3D::Instance());
  EXPECT_EQ(MergeGameMain3D::Instance()->GetNode()->Name(), "MergeGame3D");
}

}  // namespace

// Boots the game twice from an empty data folder and expects the same log both times. The first
// world lives in its own block because both use the name "golden" and with it the same folder: its
// destructor has to delete that folder and reset the static state before the second world is made.
TEST(BootRun, GoldenRunFromAFreshDataFolder) {
  std::vector<std::string> first;
  {
    BootWorld world("golden");
    first = GoldenRun(world, 40);

    const std::vector<std::string> order = {
        "[加载] MainEntry::Awake begin (更新+加载scenemanager+挂载dll+加载场景)----------awake---------",
        "[加载] StartInitQvx ...............",
        "【预加载】 ------------------[加载] 预加载阶段 ------------------",
        "watcher 221所有任务完成！",
        "【预加载】 ------------------[加载] 预加载完成 ------------------",
        "【加载】 开始加载场景",
        "【加载】 开始加载新场景=shipin",
        "【加载】 --------------------准备加载场景shipin",
        "【加载】 --------------------准备加载场景gongsishinei",
        "【加载】 --------------------准备加载场景SmallGame",
        "【加载】 --------------------加载场景shipin, Status=Succeeded",
        "【加载】 --------------------加载场景gongsishinei, Status=Succeeded",
        "【加载】 --------------------加载场景SmallGame, Status=Succeeded",
        "【加载】 场景加载完成=shipin",
        "watcher 1所有任务完成！",
        "【加载】 全部场景且预加载完成,开始添加component--------shipin----------------",
        "【加载】 开始加载组件",
        "[GetOrAddComponent] SceneObject (SceneQuery)--------------Init",
        "【加载】 加载组件结束",
        "【加载】 开始加载UI",
        "【加载】 加载UI结束",
        "全部场景且预加载完成,添加component完成--------shipin----------------",
        "【加载】 加载场景结束",
        "[加载] MainEntry::versionUpdateFini end (更新+加载scenemanager+挂载dll+加载场景)----------versionUpdateFini---------",
    };
    std::size_t at = 0;
    for (const std::string& fragment : order) {
      long found = FindFrom(first, at, fragment);
      ASSERT_GE(found, 0) << "missing or out of order: " << fragment;
      // The search resumes one line further, so one log line cannot serve two entries: a hit at
      // index 7 makes the next search start at 8.
      at = static_cast<std::size_t>(found) + 1;
    }
    // The dashes after the space single out the preload's closing line; the later lines with 预加载完成
    // have a comma there instead.
    EXPECT_EQ(Count(first, "预加载完成 ------"), 1);
    EXPECT_EQ(Count(first, "找不到场景物体"), 0);

    engine::Engine& e = world.engine;
    for (const char* scene : {"shipin", "gongsishinei", "SmallGame"}) EXPECT_TRUE(e.FindScene(scene)) << scene;
    EXPECT_EQ(e.ActiveScene(), e.FindScene("shipin"));
    ExpectAttachmentTable();
    EXPECT_TRUE(std::filesystem::exists(GlobalDataManager::inst().SavePath())) << "the 30 s save check wrote the global file";
    EXPECT_EQ(GlobalDataManager::GlobalData().lastSceneName.value_or(""), "shipin");
  }
  BootWorld again("golden");
  EXPECT_EQ(GoldenRun(again, 40), first);
}

namespace {
int CountNodes(engine::Engine& e, const std::string& name) {
  int n = 0;
  e.ForEachNode([&](engine::Node* node) { n += node->Name() == name; });
  return n;
}

// A world already in its first level. SetUp waits up to 30 s of engine time for the load and then
// runs another half second, 25 steps of 0.02 s. If the load does not finish, the failed ASSERT
// keeps the test body from running.
struct Booted : ::testing::Test {
  BootWorld world{"switch"};
  void SetUp() override {
    world.OpenBootScene();
    ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
    world.Run(0.5f);
  }
  // LevelLoaded() does not say which town is up, so the wait also asks for the town's name; with
  // the old level still marked as loaded it would otherwise end at once.
  bool SwitchTo(const std::string& town) {
    RpcInvoke::StartLoadLevel(town);
    return world.RunUntil([&] { return world.LevelLoaded() && SceneHelper::Instance()->curScene == town; });
  }
};
}  // namespace

TEST_F(Booted, TownSwitchReentersTheBootSceneOnceAndLoadsTheNewTown) {
  auto domain = Assets::Scripts::MainEntry::AppDomain();
  // Kept for its address, which is compared with the new camera's after the switch; the old camera
  // itself is not read again.
  engine::Camera* firstBack = Assets::Scripts::MainEntry::BackCamera.Get();
  ASSERT_TRUE(firstBack);
  // Opened after the first boot, so the counts below cover the switch alone: one more
  // MainEntry::Awake, but no second StartInitQvx.
  engine::LogCapture log;
  RpcInvoke::StartLoadLevel("Sanya");
  EXPECT_TRUE(ResLoadManager::Instance()->GetComponent<SceneHelper::ProgressManager>()) << "the cloud is up";
  // No step has run since the request, so the next town and its saved name have to be set within
  // the call itself.
  EXPECT_EQ(SceneHelper::Instance()->nextScene, "Sanya");
  EXPECT_EQ(GlobalDataManager::GlobalData().lastSceneName.value_or(""), "Sanya");
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded() && SceneHelper::Instance()->curScene == "Sanya"; }));
  EXPECT_TRUE(world.engine.FindScene("Sanya"));
  EXPECT_FALSE(world.engine.FindScene("shipin"));
  EXPECT_EQ(log.Count("MainEntry::Awake begin"), 1u);
  EXPECT_EQ(log.Count("StartInitQvx"), 0u);
  EXPECT_EQ(CountNodes(world.engine, "DemoGameObject"), 1);
  EXPECT_EQ(CountNodes(world.engine, "versionUpdate"), 1);
  EXPECT_EQ(CountNodes(world.engine, "GlobalObject"), 1);
  EXPECT_EQ(Assets::Scripts::MainEntry::AppDomain(), domain);
  EXPECT_TRUE(Assets::Scripts::MainEntry::BackCamera);
  EXPECT_NE(Assets::Scripts::MainEntry::BackCamera.Get(), firstBack) << "fresh UI cameras with the new boot scene";
  ExpectAttachmentTable();

  engine::LogCapture same;
  RpcInvoke::StartLoadLevel("Sanya");
  EXPECT_TRUE(same.Contains("场景相同不需要加载 = Sanya"));
  EXPECT_FALSE(same.Contains("开始加载新场景"));
}

TEST_F(Booted, ARequestForAThirdTownDuringASwitchIsIgnored) {
  engine::LogCapture log;
  RpcInvoke::StartLoadLevel("Sanya");
  // The second request comes before any step, while the switch to Sanya is still pending.
  RpcInvoke::StartLoadLevel("Haerbin");
  EXPECT_TRUE(log.Contains("忽略加载请求 = Haerbin"));
  EXPECT_EQ(GlobalDataManager::GlobalData().lastSceneName.value_or(""), "Sanya");
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded() && SceneHelper::Instance()->curScene == "Sanya"; }));
  // Three more seconds give a request that was queued instead of dropped the time to show itself.
  world.Run(3);
  EXPECT_EQ(SceneHelper::Instance()->curScene, "Sanya");
  EXPECT_TRUE(world.LevelLoaded());
  EXPECT_EQ(log.Count("开始加载新场景="), 1u);
}

TEST_F(Booted, PeriodicSaveCheckKeepsRunningAfterATownSwitch) {
  ASSERT_TRUE(SwitchTo("Sanya"));
  const auto file = GlobalDataManager::inst().SavePath();
  // The file is removed so that finding it later proves a new write; 31 s is just past the 30 s
  // interval.
  std::filesystem::remove(file);
  world.Run(31);
  EXPECT_TRUE(std::filesystem::exists(file)) << "the save check ran 30 s after the switch";
}

TEST_F(Booted, PauseChecksTheSaveAndStopsTimeResumeRestartsIt) {
  const auto file = GlobalDataManager::inst().SavePath();
  std::filesystem::remove(file);
  // 0.5 differs from both expected values: pausing must give 0, and resuming sets 1 rather than
  // bringing 0.5 back.
  engine::Time::SetTimeScale(0.5f);
  world.engine.SetApplicationPaused(true);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  // No step runs between the two calls, so the file has to be written inside the pause call.
  EXPECT_TRUE(std::filesystem::exists(file));
  world.engine.SetApplicationPaused(false);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// The Booted fixture would enter through the boot scene, so this test builds its own world and
// opens the town first. Both Awake lines must then appear before the town counts as loaded.
TEST(BootRun, TownSceneOpenedOnItsOwnStartsThroughTheBootScene) {
  BootWorld world("adapter");
  engine::LogCapture log;
  world.OpenScene("Haerbin");
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
  EXPECT_TRUE(log.Contains("[加载] SceneAdapter::Awake begin"));
  EXPECT_TRUE(log.Contains("MainEntry::Awake begin"));
  EXPECT_EQ(SceneHelper::Instance()->curScene, "Haerbin");
}
