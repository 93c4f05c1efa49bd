/*
 * Prepares a small town for tests on top of the base class's save folder. SetUp replaces the
 * branch, restaurant, road and advertising tables with fresh ones, fills only the branch upgrades,
 * and builds the data cache from them. Tests then add price rows and branches as they need. The
 * cache is derived from the tables, so a test that edits a table directly must call Rebuild
 * afterwards.
 */
#pragma once
// A town save with branch tables built in memory, a level object and an engine; branches are added
// by area number.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/DataManager.h"
#include "data/GlobalDataManager.h"
#include "data/SaveData.h"
#include "foundation/SceneHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "tests/data/SaveTestSupport.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

class TownTest : public SaveFolderTest {
protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    GlobalDataManager::SetCurrentScene("shipin");
    town = DataManager::Instance();
    ASSERT_NE(town, nullptr);
    DataTables& t = town->DataTablesHelper().dataTables;
    t.BranchBuilding = std::make_shared<std::vector<BranchBuildingRow>>();
    t.BranchBuildingUpgrade = std::make_shared<std::vector<BranchBuildingUpgradeRow>>();
    t.RestaurantUpgrade = std::make_shared<std::vector<RestaurantUpgradeRow>>();
    t.RoadFix = std::make_shared<std::vector<RoadFixRow>>();
    t.AdvertisingUpgrade = std::make_shared<std::vector<AdvertisingUpgradeRow>>();
    for (int level = 1; level <= 5; ++level) {
      BranchBuildingUpgradeRow r{};
      r.Level = level;
      // Models stop at 4, so levels 4 and 5 share one; upgrade prices run from 100 to 500.
      r.Model = std::min(level, 4);
      r.UpgradeMoney = Money(100 * level);
      r.AutoPickingDuration = 10;
      t.BranchBuildingUpgrade->push_back(r);
    }
    Rebuild();
    slot = engine::Node::Create("SceneObject");
    SceneHelper::Instance()->_SceneObject = slot;
  }
  void TearDown() override {
    // The helper is a singleton that outlives the test, so its pointer to this test's level object
    // is dropped while the engine still exists.
    SceneHelper::Instance()->ResetForTests();
    SaveFolderTest::TearDown();
  }
  void Rebuild() { town->DataTablesHelper().gDataCache.Init(town->DataTablesHelper().dataTables); }
  void AddBuildRow(int number, long price) {
    BranchBuildingRow r{};
    r.BranchBuildingNumber = number;
    r.Money = Money(price);
    town->DataTablesHelper().dataTables.BranchBuilding->push_back(r);
    Rebuild();
  }
  Rest* AddRest(int area, int level = 0) {
    engine::Node* n = engine::Node::Create("区域" + std::to_string(area));
    // The save entry is found by the node's name, and its level is set before the component is
    // added and registered.
    town->GetRestData(n->Name())->SetLevel(level);
    Rest* rest = n->AddComponent<Rest>();
    SceneQuery::Instance()->RegisterRest(rest);
    return rest;
  }
  void SetGold(long g) { TownWallet::SetGold(Money(g)); }

  engine::Engine engine;
  DataManager* town = nullptr;
  engine::Node* slot = nullptr;
};

