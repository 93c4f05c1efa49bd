// Level requests, load progress, the cloud bar, and the attachment of components to scene objects.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "BootWorld.h"
#include "data/ExcelBinder.h"
#include "foundation/ComponentLoadHelper.h"
#include "foundation/ResLoadManager.h"
#include "foundation/RpcInvoke.h"
#include "platform/core/Log.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "town/SceneBuildingGroup.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

using Request = SceneHelper::Request;

// Decide gets the whole state as arguments and returns a verdict, so each row stands alone and no
// scene has to be loaded.
TEST(LoadLevel, DecidesByTheStateOfTheLevel) {
  struct Case {
    const char* name;
    std::string cur, next;
    bool bootRan, pending;
    std::string asked;
    Request expected;
  };
  // Neighbouring rows change one input at a time. The first two differ only in bootRan, which
  // turns Load into Switch. The last three share cur shipin, next Sanya and a pending switch, so
  // the asked town alone picks Continue, IgnoredWhileSwitching or Same.
  const Case cases[] = {
      {"first start after the boot scene", "", "", true, false, "shipin", Request::Load},
      {"town scene opened before any boot", "", "", false, false, "shipin", Request::Switch},
      {"the current town", "shipin", "shipin", true, false, "shipin", Request::Same},
      {"another town: through the boot scene", "shipin", "shipin", true, false, "Sanya", Request::Switch},
      {"the boot scene asks for the recorded town", "shipin", "Sanya", true, true, "Sanya", Request::Continue},
      {"a third town while the switch is pending", "shipin", "Sanya", true, true, "Haerbin",
       Request::IgnoredWhileSwitching},
      {"the old town while the switch is pending", "shipin", "Sanya", true, true, "shipin", Request::Same},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SceneHelper::Decide(c.cur, c.next, c.bootRan, c.pending, c.asked), c.expected) << c.name;
}

namespace {
// Builds a scene entry around a load operation whose progress is set by hand, so the load formula
// can be tested without real loading. With done set, the operation is also completed, whatever
// progress it was given.
std::shared_ptr<SceneHelper::SingleScene> FakeScene(float progress, bool done) {
  auto s = std::make_shared<SceneHelper::SingleScene>();
  s->scene = std::make_shared<engine::SceneLoadOperation>();
  s->scene->SetProgress(progress);
  if (done) s->scene->Complete();
  return s;
}
}  // namespace

// A completed scene counts as 1, not as its last reported progress: (1 + 0.5 + 0) / 3 * 0.9 =
// 0.45. Taking 0.3 for the first scene would give 0.24.
TEST(LoadLevel, ProgressIsTheMeanOfTheScenesTimesNineTenths) {
  BootWorld::ResetRun();
  SceneHelper& helper = *SceneHelper::Instance();
  // With no scenes in the set there is nothing to wait for, so an empty set reads as full and not
  // as a division by zero.
  EXPECT_FLOAT_EQ(helper.GetProgres(), 1.0f) << "no level yet";
  helper.SceneSet = {FakeScene(0.3f, true), FakeScene(0.5f, false), FakeScene(0.0f, false)};
  EXPECT_NEAR(helper.GetProgres(), 0.45f, 1e-6);
  // The finished flag overrides the mean: the scenes still stand at 0.45, yet the progress jumps
  // to 1.
  helper.isAllSceneFini = true;
  EXPECT_FLOAT_EQ(helper.GetProgres(), 1.0f);
  // The helper is shared by the tests, so the fake scenes and the flag must not stay behind in it.
  BootWorld::ResetRun();
}

// The expected values fit the smaller of time / 1.2 and the load progress, cut down to a whole
// percent. At 0.5 s the time gives 0.416, so 41 even though the load is at 0.9; at 1.5 s the time
// is past full and the load of 0.5 holds the bar at 50.
TEST(CloudTransition, BarFollowsTimeAndNeverRunsAheadOfTheLoad) {
  EXPECT_EQ(SceneHelper::ProgressManager::BarValue(0.5f, 0.9f), 41);
  EXPECT_EQ(SceneHelper::ProgressManager::BarValue(1.5f, 0.5f), 50);
  EXPECT_EQ(SceneHelper::ProgressManager::BarValue(1.2f, 1.0f), 100);
  EXPECT_EQ(SceneHelper::ProgressManager::BarValue(0.0f, 1.0f), 0);
}

TEST(CloudTransition, RunsOnTheGlobalObjectAndCallsBackWhenFull) {
  BootWorld world("cloud");
  SceneHelper& helper = *SceneHelper::Instance();
  helper.SceneSet = {FakeScene(1.0f, false), FakeScene(1.0f, false), FakeScene(1.0f, false)};  // progress 0.9
  int calls = 0;
  // The counter adds ok, so a callback with false would leave it at 0 and fail the check below.
  auto* cloud = SceneHelper::ProgressManager::Show([&](bool ok) { calls += ok; });
  ASSERT_TRUE(cloud);
  EXPECT_EQ(cloud->GetNode()->Name(), "GlobalObject");
  // The transition removes itself at its end. The Ref then reads as null, where the raw pointer
  // would be left dangling.
  engine::Ref<SceneHelper::ProgressManager> ref = cloud;
  world.engine.Step(0.05f);  // the transition starts in the next frame
  world.Run(0.5f, 0.05f);
  EXPECT_EQ(ref->CurrentBarValue(), 41);
  // By now the time share is far past full, so only the load progress of 0.9 can be holding the
  // callback back.
  world.Run(2.0f, 0.05f);
  EXPECT_EQ(calls, 0) << "a load at 0.9 never fills the bar";
  // Raising the flag lifts the progress from 0.9 to 1, the one thing the bar still lacked; the
  // callback then comes within 0.1 s.
  helper.isAllSceneFini = true;
  engine::LogCapture log;
  world.Run(0.1f, 0.05f);
  EXPECT_EQ(calls, 1);
  // Together with the 0.1 s above this makes 0.9 s since the load finished, which is past the 0.75
  // s before removal.
  world.Run(0.8f, 0.05f);
  EXPECT_FALSE(ref) << "removed after 0.75 s";
  EXPECT_TRUE(log.Contains("开始加载------------------ShowProgress- End-------------------------"));
}

namespace {
// Counts the cloud views among the direct children of the UI root by their resource URL, so both a
// missing view and a doubled one show up.
int CloudViewsOnTheRoot() {
  int n = 0;
  for (const auto& child : fgui::GRoot::inst()->children()) n += child->resourceURL() == "ui://4pjqltd9j17p7";
  return n;
}
}  // namespace

TEST(CloudTransition, AddsItsPackageEachTimeSoATownOpenedFirstShowsTheCloud) {
  BootWorld world("cloudpkg");
  // The load counts as finished from the start, so the length of each transition depends on time
  // alone.
  SceneHelper::Instance()->isAllSceneFini = true;
  // No boot preload ran: no package is registered yet. Count the description reads.
  int reads = 0;
  // The reader serves the same asset text and only adds the count. An absent asset is answered
  // with nullopt, so the caller still gets its callback.
  fgui::UIPackage::SetAsyncTextReader([&](const std::string& path, fgui::UIPackage::TextCallback done) {
    ++reads;
    auto asset = engine::Assets::Global().Load(path, engine::AssetType::Any);
    done(asset ? std::optional<std::string>(asset->Text()) : std::nullopt);
  });
  // The reader holds a reference to the local count. Putting the readers back in a destructor also
  // covers an early return from an ASSERT, after which that reference would dangle.
  struct Restore {
    ~Restore() { fgui::UIPackage::ResetReaders(); }
  } restore;
  engine::LogCapture log;
  for (int transition = 1; transition <= 2; ++transition) {
    // No callback is given here: the transition must run to its end and remove itself without one.
    engine::Ref<SceneHelper::ProgressManager> cloud = SceneHelper::ProgressManager::Show(nullptr);
    world.Run(0.2f, 0.05f);
    EXPECT_EQ(CloudViewsOnTheRoot(), 1) << "transition " << transition;
    ASSERT_TRUE(world.RunUntil([&] { return !cloud; }, 5)) << "transition " << transition;
    EXPECT_EQ(CloudViewsOnTheRoot(), 0) << "disposed at the end";
  }
  EXPECT_EQ(reads, 1) << "the second transition finds its package registered";
  EXPECT_FALSE(log.Contains("UI package not found"));
}

TEST(CloudTransition, ShowingThePlaceAlreadyShownCallsBackAtOnce) {
  BootWorld world("place");
  SceneHelper& helper = *SceneHelper::Instance();
  int calls = 0;
  // The city is the place shown at the start, so even with a transition asked for the callback
  // runs inside the call and no ProgressManager is added.
  helper.ShowCamera(ScenePlace::SP_City, [&](bool ok) { calls += ok; }, true);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ResLoadManager::Instance()->GetComponent<SceneHelper::ProgressManager>());
  helper.ShowCamera(ScenePlace::SP_Comany);
  EXPECT_TRUE(SceneHelper::ProgressManager::toTown) << "without transition the flag stays";
  // The plain call above left toTown true, so asking for the company with a transition is still a
  // change: the flag drops and a ProgressManager appears.
  helper.ShowCamera(ScenePlace::SP_Comany, [&](bool ok) { calls += ok; }, true);
  EXPECT_FALSE(SceneHelper::ProgressManager::toTown);
  EXPECT_TRUE(ResLoadManager::Instance()->GetComponent<SceneHelper::ProgressManager>());
}

// Before a level there is no scene object to carry the component, so callers must be ready for
// null.
TEST(SceneSlot, GetOrAddGivesNothingBeforeTheFirstLevel) {
  BootWorld world("slot");
  EXPECT_EQ(SceneHelper::GetOrAddComponent<SceneQuery>(), nullptr);
}

namespace {
// A hand-built town: area trees and roads as the attachment expects them.
struct TownFixture : ::testing::Test {
  BootWorld world{"attach"};
  engine::Node* Make(const std::string& name, engine::Node* parent = nullptr) {
    engine::Node* n = world.engine.CreateNode(name);
    if (parent) n->SetParent(parent);
    return n;
  }
  // Builds one area under parent. The tree's name is passed apart from the number i so that the
  // two can differ, as in 区域01Tree for area 1. With i = 1 and shops = 2, 商店 holds 店1-1 and 店1-2,
  // while 居民楼 holds 商店1 with 居民1-1 and 商店2 with 居民1-2.
  engine::Node* Area(engine::Node* parent, const std::string& treeName, int i, int shops) {
    engine::Node* tree = Make(treeName, parent);
    Make(fmt::format("区域{}", i), tree);
    engine::Node* shopGroup = Make("商店", tree);
    engine::Node* homes = Make("居民楼", tree);
    for (int j = 1; j <= shops; ++j) {
      Make(fmt::format("店{}-{}", i, j), shopGroup);
      Make(fmt::format("居民{}-{}", i, j), Make(fmt::format("商店{}", j), homes));
    }
    return tree;
  }
  // No level is loaded in these tests, so the scene object is set by hand; without it
  // GetOrAddComponent would give nothing, as the test above shows.
  void SetUp() override { SceneHelper::Instance()->_SceneObject = Make("SceneObject"); }
};
}  // namespace

TEST_F(TownFixture, AreaTreeWithALeadingZeroIsFoundByTheFallbackName) {
  engine::Node* town = Make("城镇");
  Area(town, "区域01Tree", 1, 2);
  Area(town, "区域2Tree", 2, 1);
  // The shops' configuration rows: an area counts only the restaurants the tables know.
  GlobalDataManager::SetCurrentScene("shipin");
  ExcelBinder::BindDatas("RestaurantConfiguration", "Id,Name,Category\n1,店1-1,中式\n2,店1-2,中式\n3,店2-1,中式\n",
                         GlobalDataManager::GetDataTables("shipin"));
  // The order matters: the rows are bound first, then the tables are built again from them, and
  // only then does LoadBuilding look the restaurants up.
  GlobalDataManager::GetData("shipin")->DoReinitTable();
  engine::LogCapture log;
  ComponentLoadHelper::Instance()->LoadBuilding();
  EXPECT_EQ(log.ErrorCount(), 0u);
  ASSERT_EQ(SceneQuery::Instance()->Rests().size(), 2u);
  // The area is known by the node 区域1 inside the tree, not by the tree's own name with its leading
  // zero.
  EXPECT_EQ(SceneQuery::Instance()->Rests()[0]->GetNode()->Name(), "区域1");
  EXPECT_EQ(SceneQuery::Instance()->QueryRest("区域1")->Merchants().size(), 2u);
  auto* merchant = world.engine.Find("店1-2")->GetComponent<Merchant>();
  ASSERT_TRUE(merchant);
  EXPECT_EQ(merchant->restName, "区域1");
  // Shops and residents pair up by their second number: 店1-2 gets 商店2 of the same area.
  EXPECT_EQ(merchant->_residents->GetNode()->Name(), "商店2");
}

TEST_F(TownFixture, MissingRoadIsSkippedAndTheOthersGetTheirRoad) {
  engine::Node* roads = Make("道路");
  Make("区域1road", roads);
  // The lamp sits between the two roads, so pairing roads with areas by child position instead of
  // by name would give it a Road.
  Make("路灯", roads);
  Make("区域3road", roads);
  engine::LogCapture log;
  ComponentLoadHelper::Instance()->LoadRoad();
  // The road of area 2 is missing, which LoadRoad passes over without an error, and area 3 must
  // not slip into its place.
  EXPECT_EQ(log.ErrorCount(), 0u);
  EXPECT_EQ(world.engine.Find("区域1road")->GetComponent<Road>()->restName, "区域1");
  EXPECT_EQ(world.engine.Find("区域3road")->GetComponent<Road>()->restName, "区域3");
  EXPECT_FALSE(world.engine.Find("路灯")->GetComponent<Road>());
}

TEST_F(TownFixture, MissingObjectsAreErrorsByNameAndTheRestIsAttached) {
  engine::Node* town = Make("城镇");
  engine::Node* tree = Area(town, "区域1Tree", 1, 1);
  Area(town, "区域2Tree", 2, 1);
  // Destroyed at once, so the node is already gone when LoadComponent looks for it in the same
  // frame.
  engine::DestroyImmediate(tree->Find("商店"));
  engine::LogCapture log;
  ComponentLoadHelper::Instance()->LoadComponent("");
  ComponentLoadHelper::Instance()->LoadCompanyInside();
  // Each missing object is logged under its own name or path, and the loading goes on after it; a
  // stop at the first error would lose the later lines.
  for (const char* missing : {"找不到场景物体: 公司", "找不到场景物体: 全局/BGM", "找不到场景物体: 区域1road",
                              "找不到场景物体: 区域1Tree/商店", "找不到场景物体: 公司内部"})
    EXPECT_TRUE(log.Contains(missing)) << missing;
  EXPECT_EQ(SceneQuery::Instance()->Rests().size(), 2u) << "both branches still registered";
  EXPECT_TRUE(world.engine.Find("店2-1")->GetComponent<Merchant>());
}

TEST_F(TownFixture, RestShopNameRenamesRestaurantsAreaByAreaFromTheSheet) {
  engine::Node* town = Make("城镇");
  Area(town, "区域1Tree", 1, 2);
  Area(town, "区域2Tree", 2, 2);
  const std::string sheet =
      "Id,Name,BelongIndex\n"
      "1,甲,1\n"
      "2,乙,1\n"
      "3,多余,1\n"  // a third row for area 1 is passed over by area 2's first restaurant
      "4,丙,2\n";
  RpcInvoke::RestShopName(sheet);
  // Found by path, because both areas have a child named 商店 and the bare name would not tell them
  // apart.
  engine::Node* shops1 = world.engine.Find("区域1Tree/商店");
  engine::Node* shops2 = world.engine.Find("区域2Tree/商店");
  EXPECT_EQ(shops1->GetChild(0)->Name(), "甲");
  EXPECT_EQ(shops1->GetChild(1)->Name(), "乙");
  EXPECT_EQ(shops2->GetChild(0)->Name(), "丙");
  EXPECT_EQ(shops2->GetChild(1)->Name(), "店2-2") << "no row left for it";
}
