#pragma once
// A town run through the game's own boot and level load, grown by the game's own operations:
// branches built and restaurants signed with CityManger, riders hired with the rider manager.
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "delivery/DeliverymanMgr.h"
#include "headquarters/Company.h"
#include "tests/foundation/BootWorld.h"
#include "town/CityManger.h"

class EndToEndWorld : public BootWorld {
public:
  explicit EndToEndWorld(const std::string& name, float frame) : BootWorld(name), frame_(frame) {}

  // The first level, with the rider manager that the main screen makes when it starts.
  bool Boot() {
    OpenBootScene();
    if (!RunUntil([&] { return LevelLoaded(); }, 60, frame_)) return false;
    Run(0.5f, frame_);
    if (!DeliverymanMgr::Instance() || !CityManger::Instance() || !Company::Instance()) return false;
    Run(0.5f, frame_);
    return true;
  }

  // Each build or signing paid at its own price; the count that went through.
  int BuildBranches(int count) {
    return Repeat(count, [] { return CityManger::Instance()->NextBuildMoney(); },
                  [] { return CityManger::Instance()->RestBuild(); });
  }
  int SignRestaurants(int count) {
    return Repeat(count, [] { return CityManger::Instance()->NextSignMoney(); },
                  [] { return CityManger::Instance()->SignMerchant(); });
  }

  // Hires the town's cards in table order; with more riders than cards, the table gains cards
  // "骑手N" of the first card's kind (a load test only).
  int HireRiders(int count) {
    DataManager* town = DataManager::Instance();
    DataTablesHelper& tables = town->DataTablesHelper();
    auto cards = tables.dataTables.DeliveryManCardPool;
    if (!cards || cards->empty()) return 0;
    if (static_cast<int>(cards->size()) < count) {
      auto grown = std::make_shared<std::vector<DeliveryManCardPoolRow>>(*cards);
      for (int i = static_cast<int>(cards->size()); i < count; ++i) {
        DeliveryManCardPoolRow row = cards->front();
        row.Name = "骑手" + std::to_string(i);
        grown->push_back(row);
      }
      tables.dataTables.DeliveryManCardPool = grown;
      tables.gDataCache.Init(tables.dataTables);
      cards = grown;
    }
    int hired = 0;
    for (int i = 0; i < count; ++i)
      if (DeliverymanMgr::Instance()->CreateNewDeliveryman(*(*cards)[i].Name)) ++hired;
    Run(0.1f, frame_);
    return hired;
  }

  void Simulate(float seconds) { Run(seconds, frame_); }
  float Frame() const { return frame_; }

private:
  template <typename Price, typename Act>
  int Repeat(int count, Price price, Act act) {
    int done = 0;
    for (int i = 0; i < count; ++i) {
      const Money p = price();
      if (p.Sign() <= 0) break;
      Company::Instance()->SetGold(Company::Instance()->Gold() + p);
      if (!act()) break;
      ++done;
      Run(1.0f, frame_);  // the closing and build effects
    }
    return done;
  }

  float frame_;
};
