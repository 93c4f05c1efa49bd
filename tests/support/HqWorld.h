/*
 * Gives headquarters tests a level that they put together in code. SetUp points the static
 * managers at a new folder and creates the scene node, Bind fills a town's tables and rebuilds its
 * cache, and MakeInterior and MakeCompany add the nodes and components. SetUp binds no tables, so
 * a test or derived fixture calls Bind itself, then builds its nodes and advances time with Frame.
 * The nodes belong to the engine member, while the managers and the company pointer are static and
 * outlive a test, so TearDown resets them by hand.
 */
#pragma once
// A headless level without scene files: engine on virtual clocks, a fresh save root in a temporary
// folder with "shipin" current, the level object "SceneObject", and tables bound from CSV texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "data/DataManager.h"
#include "data/ExcelBinder.h"
#include "data/GlobalDataManager.h"
#include "foundation/SceneHelper.h"
#include "headquarters/Company.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/RoomBase.h"
#include "platform/core/Engine.h"
#include "platform/device/Random.h"
#include "platform/ui/UI.h"

using Sheets = std::map<std::string, std::string>;

// Room sheets with rows 0..3 (display models 0, 1, 2, 4; cost 100 per level; rest rates 0.1 per level).
inline Sheets RoomSheets() {
  // The four rest sheets differ just in the names of their level and cost columns, so one body
  // serves them all. With "SpaLevel" and "SpaUpgradeMoney", level 2 reads as rate 0.2, cost 300,
  // model 2, text L2.
  auto rest = [](const char* level, const char* cost) {
    return std::string(level) + ",SpeedUpHealthRecovery," + cost + ",DisplayModel,TextDescription\n" +
           "0,0,100,0,L0\n1,0.1,200,1,L1\n2,0.2,300,2,L2\n3,0.3,0,4,L3\n";
  };
  // ManagementRoom starts at level 1, the other sheets at level 0. The last row of each has an
  // upgrade price of 0, and its display model is 4 at level 3, so a mix-up of level and model
  // number shows up there.
  return {
      {"ManagementRoom", "CompanyLevel,UpgradeMoney,PerorderIncomeAddition,DisplayModel,TextDescription\n"
                         "1,200,0.5,1,M1\n2,300,1.5,2,M2\n3,0,2,4,M3\n"},
      {"ReceptionUpgrade", "ReceptionLevel,CompanyDecoration,ReceptionUpgradeMoney,DisplayModel,TextDescription\n"
                           "0,a,100,0,R0\n1,b,200,1,R1\n2,c,300,2,R2\n3,d,0,4,R3\n"},
      {"TrainUpgrade", "TrainLevel,DeliverymanMaxNumber,TrainUpgradeMoney,DisplayModel,TextDescription\n"
                       "0,3,100,0,T0\n1,5,200,1,T1\n2,10,300,2,T2\n3,15,0,4,T3\n"},
      {"CardPool", "Level,RateNormal,RateAdvanced,RateRare,RateLegend,RateHero,UpgradeMoney,DisplayModel,TextDescription\n"
                   "0,1,0,0,0,0,100,0,H0\n1,1,0,0,0,0,200,1,H1\n2,1,0,0,0,0,300,2,H2\n3,1,0,0,0,0,0,4,H3\n"},
      {"ResearchUpgrade", "ResearchLevel,OfflineMoneyUpgrade,ResearchUpgradeMoney,DisplayModel,TextDescription\n"
                          "0,1.5,100,0,S0\n1,2.5,200,1,S1\n2,3.5,300,2,S2\n3,4.5,0,4,S3\n"},
      {"SofaUpgrade", rest("SofaroomLevel", "SofaroomUpgradeMoney") },
      {"ArcadeUpgrade", rest("ArcadeLevel", "ArcadeUpgradeMoney")},
      {"SaunaUpgrade", rest("SaunaLevel", "SaunaUpgradeMoney")},
      {"SpaUpgrade", rest("SpaLevel", "SpaUpgradeMoney")},
  };
}

class HqWorld : public ::testing::Test {
protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/mf-hq-XXXXXX";
    root_ = mkdtemp(pattern);
    // The old manager goes before the folder changes and the new one is made after it, so data
    // held for an earlier test's folder is not carried over.
    GlobalDataManager::DestroyInstance();
    GlobalDataManager::SetDataFolder(root_);
    GlobalDataManager::inst();
    GlobalDataManager::SetCurrentScene("shipin");
    SceneHelper::Instance()->ResetForTests();
    SceneHelper::Instance()->_SceneObject = engine.CreateNode("SceneObject");
    // A fixed seed makes random draws repeat from run to run.
    engine::Random::Global().Seed(20240307u);
  }
  void TearDown() override {
    // The company is owned by the engine member, which is destroyed after TearDown; a pointer left
    // here would dangle into the next test.
    Company::_Instance = nullptr;
    SceneHelper::Instance()->ResetForTests();
    GlobalDataManager::DestroyInstance();
    std::filesystem::remove_all(root_);
  }

  // Every sheet of the town bound (empty unless given), then its cache rebuilt.
  static void Bind(const std::string& town, const Sheets& sheets) {
    // Binding empty text to all sheets first lets a fixture call Bind again with a larger set
    // without keeping rows of the first. A failed ASSERT leaves just this function, before the
    // cache is rebuilt, and the calling test goes on.
    DataManager& data = *GlobalDataManager::GetData(town);
    DataTables& t = data.DataTablesHelper().dataTables;
    for (auto name : DataTables::SheetNames()) ExcelBinder::BindDatas(name, "", t);
    for (const auto& [name, text] : sheets) ASSERT_TRUE(ExcelBinder::BindDatas(name, text, t)) << name;
    data.DataTablesHelper().gDataCache.Init(t);
  }
  static void Bind(const Sheets& sheets) { Bind("shipin", sheets); }

  engine::Node* Make(const std::string& name, engine::Node* parent = nullptr) {
    engine::Node* n = engine.CreateNode(name);
    if (parent) n->SetParent(parent, false);
    return n;
  }
  // Sets the static instance itself, so the company can be reached before any frame has run.
  Company* MakeCompany() {
    engine::Node* hq = Make("公司");
    Company* c = hq->AddComponent<Company>();
    Company::_Instance = c;
    return c;
  }
  // The interior with the nine rooms, each with its four furniture groups.
  CompanyInside* MakeInterior() {
    engine::Node* inside = Make("公司内部");
    auto* ci = inside->AddComponent<CompanyInside>();
    engine::Node* roomParent = Make("Room", inside);
    // The furniture groups are made before the caller adds the room component, so they are already
    // there for a component that looks up its children.
    auto room = [&](const char* name) {
      engine::Node* n = Make(name, roomParent);
      for (const char* g : {"等级01", "等级02", "等级03", "等级04"}) Make(g, n);
      return n;
    };
    room("经理室")->AddComponent<ManagementRoom>();
    room("外观装潢")->AddComponent<ReceptionRoom>();
    room("培训室")->AddComponent<TrainRoom>();
    room("人力资源部")->AddComponent<HRRoom>();
    room("科研室")->AddComponent<ResearchRoom>();
    const std::pair<const char*, RoomBase::RoomType> rest[] = {{"沙发室", RoomBase::RoomType::Sofa},
                                                               {"街机室", RoomBase::RoomType::Arcade},
                                                               {"桑拿室", RoomBase::RoomType::Sauna},
                                                               {"水疗室", RoomBase::RoomType::Spa}};
    // One class serves the four rest rooms; the type is set right after the component is added,
    // before any frame runs.
    for (auto [name, type] : rest) room(name)->AddComponent<EnergyRoom>()->type = type;
    return ci;
  }
  static DataManager& Town() { return *DataManager::Instance(); }
  // The named UI packages of the repository, read as plain files; DropUiPackages clears the UI root too.
  static void LoadUiPackages(std::initializer_list<const char*> names) {
    fgui::UIPackage::ResetReaders();
    const std::string dir = std::string(MORVENFOLD_SOURCE_DIR) + "/Assets/Package/Vestrane/";
    for (const char* p : names) ASSERT_TRUE(fgui::UIPackage::AddPackage(dir + p)) << p;
  }
  static void DropUiPackages() {
    // From index 0 to the last child (-1), disposing each one; the views go before the packages
    // they were created from.
    fgui::GRoot::inst()->RemoveChildren(0, -1, true);
    fgui::UIPackage::RemoveAllPackages();
  }
  void Frame() { engine.Step(0.02f); }

  std::string root_;
  // Sharing the namespace's name is fine: a name before "::" is looked up among namespaces and
  // types, so engine::Node still means the namespace. As the last member it is destroyed first.
  engine::Engine engine;
};
