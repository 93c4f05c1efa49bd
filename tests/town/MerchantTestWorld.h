/*
 * Gives each restaurant test a small town of its own and clears the shared managers afterwards.
 * SetUp goes from save folder to engine, assets, UI packages and data tables, and ends with the
 * headquarters, because each stage uses the ones before it. A test then calls MakeArea,
 * AddRestaurants and, where needed, AddResidents or AddRider, and moves time on with Frame or Run.
 * Scene nodes belong to the engine, so the raw pointers handed out last until TearDown or Reset.
 */
#pragma once
// A hand-built town for the restaurant tests: one built branch "区域1" whose group "商店" holds the
// restaurants (each with four level models, "Hud", "effectSign", "Fx_Flow" and "Fx_Particle"), the
// headquarters with its management room, valid residents, riders of a test kind, the repository's assets and UI
// packages, a scene loader and a tween runner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "delivery/DeliveryRider.h"
#include "delivery/DeliverymanMgr.h"
#include "foundation/BootComponentTypes.h"
#include "foundation/ui/UiPackageList.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/assets/Assets.h"
#include "platform/components/Renderers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/UI.h"
#include "tests/support/HqWorld.h"
#include "town/CityManger.h"
#include "town/SceneBuildingGroup.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

// A rider that counts what the restaurant asks of it and stands still.
class TestRider : public DeliveryRider {
public:
  int tasks = 0;
  int ends = 0;
  // Replaces the normal handling completely: the rider remembers the restaurant and counts the
  // call, but never sets off.
  void RecvTask(::Merchant* m) override {
    merchant = m;
    ++tasks;
  }
  void PackageEnd() override { ++ends; }
};

// Each sheet is CSV text with a header line. Tests rely on the exact prices and on which rows are
// absent, so adding a row here can change what they prove.
inline Sheets RestaurantSheets() {
  Sheets s = RoomSheets();
  // Shared tail of the three configuration rows: the leading comma ends the PrimaryModel column
  // and the line break ends the row. It supplies three foods for each of four qualities.
  const std::string foods = ",n1,n2,n3,a1,a2,a3,r1,r2,r3,l1,l2,l3\n";
  s["RestaurantConfiguration"] =
      "Id,Name,Category,PrimaryModel,NormalFood_1,NormalFood_2,NormalFood_3,AdvancedFood_1,AdvancedFood_2,"
      "AdvancedFood_3,RareFood_1,RareFood_2,RareFood_3,LegendFood_1,LegendFood_2,LegendFood_3\n"
      "1,面馆A,意式,1" + foods + "2,面馆B,法式,4" + foods + "3,翠芬饭馆,美式,12" + foods;
  // Level 4 has no row.
  s["RestaurantUpgrade"] =
      "RestaurantLevel,ImproveAppearance,OrderCeiling,FoodTime,UpgradeMoney\n1,1,3,2,500\n2,2,4,2,800\n3,3,5,2,0\n";
  s["RestaurantUnlock"] = "SigningOrderNumber,Money\n1,100\n2,200\n";
  s["RestaurantModel"] = "Id,Name,ModelNomral,ModelAdvanced,ModelRare,ModelLegend,TextDescription\n1,面馆A,a,b,c,d,好吃的面\n";
  // The whole rate sits on Normal, so generated orders do not vary in quality; tests that need
  // another one add it by hand.
  s["OrderGenerateRate"] =
      "CompanyLevelBegin,CompanyLevelEnd,GeneratPerMinitue,RateNormal,RateAdvanced,RateRare,RateLegend,RateHero\n"
      "1,9,1,1,0,0,0,0\n";
  s["BranchBuilding"] = "BranchBuildingNumber,Money,SignTextDescription,UpgradeBranchText,UpgradeRestaurantText\n"
                        "1,100,s1,u1,升级餐厅一\n2,200,s2,u2,升级餐厅二\n";
  s["BranchBuildingUpgrade"] = "Level,Model,UpgradeMoney,AutoPickingDuration\n1,1,100,10\n2,2,200,10\n";
  return s;
}

class MerchantWorld : public ::testing::Test {
protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    // mkdtemp writes the final name into its argument, so this has to be a writable array and not
    // a string literal.
    char pattern[] = "/tmp/mf-merchant-XXXXXX";
    root_ = mkdtemp(pattern);
    // The old instance goes first, so the one created by inst() starts out with the new folder.
    GlobalDataManager::DestroyInstance();
    GlobalDataManager::SetDataFolder(root_);
    GlobalDataManager::inst();
    GlobalDataManager::SetCurrentScene("shipin");
    engine_ = std::make_unique<engine::Engine>();
    SceneHelper::Instance()->ResetForTests();
    SceneHelper::Instance()->_SceneObject = E().CreateNode("SceneObject");
    // A fixed seed keeps random choices the same from run to run.
    engine::Random::Global().Seed(20240307u);
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
    RegisterBootComponentTypes(engine::ComponentRegistry::Global());
    loader = std::make_unique<engine::SceneLoader>(E(), engine::Assets::Global(), engine::ComponentRegistry::Global());
    tweens = std::make_unique<engine::TweenRunner>(E());
    fgui::UIPackage::ResetReaders();
    ASSERT_TRUE(RegisterUiPackages("Assets"));  // read through the asset root
    DataTables& t = Town().DataTablesHelper().dataTables;
    for (auto name : DataTables::SheetNames()) ExcelBinder::BindDatas(name, "", t);
    for (const auto& [name, text] : RestaurantSheets()) ASSERT_TRUE(ExcelBinder::BindDatas(name, text, t)) << name;
    // The cache is built from the tables, so it has to come after the rows are bound.
    Town().DataTablesHelper().gDataCache.Init(t);
    engine::Node* hq = Make("公司");
    Company::_Instance = hq->AddComponent<Company>();
    // The nesting is 公司内部, then Room, then 经理室, which is why two Parent() steps below lead to the
    // node that gets CompanyInside.
    engine::Node* room = Make("经理室", Make("Room", Make("公司内部")));
    for (const char* g : {"等级01", "等级02", "等级03", "等级04"}) Make(g, room);
    room->Parent()->Parent()->AddComponent<CompanyInside>();
    room->AddComponent<ManagementRoom>();
    // One step passes before SetManagement, which looks up the room through
    // CompanyInside::Instance().
    Frame();
    SetManagement(0);
  }
  // UI objects go first, then the tween runner and the loader, which were both built on the
  // engine, and then the engine itself. The static flag and instance are cleared too, as they
  // would otherwise leak into the next test.
  void TearDown() override {
    fgui::GRoot::inst()->RemoveChildren(0, -1, true);
    tweens.reset();
    loader.reset();
    engine_.reset();
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot({});
    fgui::UIPackage::RemoveAllPackages();
    MergeGameMain3D::isGame = false;
    Company::_Instance = nullptr;
    SceneHelper::Instance()->ResetForTests();
    GlobalDataManager::DestroyInstance();
    std::filesystem::remove_all(root_);
  }
  // A fresh town for the next case of a table.
  void Reset() {
    // Every Merchant, Rest and node pointer from before is invalid afterwards, including shops, so
    // MakeArea must be called again before AddRestaurants.
    TearDown();
    SetUp();
  }

  engine::Engine& E() { return *engine_; }
  static DataManager& Town() { return *DataManager::Instance(); }
  void Frame() { E().Step(0.02f); }
  engine::Node* Make(const std::string& name, engine::Node* parent = nullptr) {
    engine::Node* n = E().CreateNode(name);
    if (parent) n->SetParent(parent, false);
    return n;
  }

  void SetManagement(int level) { CompanyInside::Instance()->GetRoom(RoomBase::RoomType::Management)->SetLevel(level); }
  void SetGold(long gold) { TownWallet::SetGold(Money(gold)); }

  // The branch of area 1 and its restaurant group (restaurants come with AddRestaurants).
  Rest* MakeArea(int level = 1) {
    engine::Node* area = Make("区域1");
    // The saved level is set before Rest is added, so the component never sees an older value.
    Town().GetRestData("区域1")->SetLevel(level);
    Rest* r = area->AddComponent<Rest>();
    SceneQuery::Instance()->RegisterRest(r);
    shops = Make("商店");
    return r;
  }
  // Restaurants under "商店" with the scene children the game expects; `signedNames` start signed.
  std::vector<Merchant*> AddRestaurants(const std::vector<std::string>& names, const std::vector<std::string>& signedNames = {}) {
    for (const auto& name : names) {
      // The signed flag is stored before the group's Init, so these restaurants come up signed
      // without paying.
      for (const auto& s : signedNames)
        if (s == name) Town().GetMerchantData(name)->SetEnable(true);
      engine::Node* m = Make(name, shops);
      for (int k = 1; k <= 4; ++k) {
        engine::Node* model = Make("model" + std::to_string(k), m);
        Make("zhaopai", model);
        Make("装饰", model);
      }
      Make("Hud", m);
      Make("ParticleSystem", Make("effectSign", m))->AddComponent<engine::ParticleSystem>();
      Make("Fx_Flow", m)->AddComponent<engine::ParticleSystem>();
      Make("Fx_Particle", m)->AddComponent<engine::ParticleSystem>();
    }
    auto* group = shops->AddComponent<SceneBuildingGroup>();
    group->Kind = SceneBuildingGroup::BuildingKind::Merchant;
    group->RestName = "区域1";
    // Init is what puts the Merchant component on the nodes, so all children must exist by now and
    // the lookup below must come after it.
    group->Init();
    std::vector<Merchant*> out;
    // Results follow the order of names, so ms[0] is the first name given.
    for (const auto& name : names) out.push_back(shops->Find(name)->GetComponent<Merchant>());
    return out;
  }
  // Valid order destinations.
  void AddResidents(int count) {
    for (int i = 1; i <= count; ++i) {
      Resident* r = Make("楼" + std::to_string(i))->AddComponent<Resident>();
      r->restName = "区域1";
      SceneQuery::Instance()->RegisterValidResident(r);
    }
  }
  TestRider* AddRider(const std::string& name, int bag, bool idle = true) {
    TestRider* r = Make(name)->AddComponent<TestRider>();
    auto record = std::make_shared<DeliverymanData>();
    record->SetPrefabName(name);
    r->Init(record);
    // Set after Init, so the size asked for by the test is the one that stays.
    r->BagMaxSize = bag;
    DeliverymanMgr* mgr = DeliverymanMgr::Instance();
    mgr->Add(r);
    // With idle false the manager knows the rider but does not list it as free.
    if (idle) mgr->AddIdleDeliveryman(r);
    return r;
  }
  void Run(float seconds, float dt = kFrame) {
    // The loop stops within half a step of the end, so rounding cannot add an extra step: one
    // second at 1/60 takes 60 steps, not 61.
    const float end = E().GameTime() + seconds;
    while (E().GameTime() + dt * 0.5f < end) E().Step(dt);
  }
  std::vector<Merchant*> Queue() const {
    std::vector<Merchant*> out;
    for (const auto& m : CityManger::Instance()->InviteQueue) out.push_back(m.Get());
    return out;
  }

  std::string root_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Node* shops = nullptr;
  std::unique_ptr<engine::SceneLoader> loader;
  std::unique_ptr<engine::TweenRunner> tweens;
};
