#pragma once
// A headless level for the rider manager: the headquarters world, a rider template in a temporary
// asset root, and a rider stand-in that keeps to the rider's contract without walking anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "delivery/DeliverymanMgr.h"
#include "platform/assets/Assets.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "tests/support/HqWorld.h"

// What the manager relies on: quality set before Init, Init stores the record and, with no carried
// orders, joins the idle list; RecvTask takes the restaurant.
class FakeRider : public DeliveryRider {
public:
  int inits = 0;
  ::Quality qualityAtInit = ::Quality::Normal;
  std::vector<::Merchant*> tasks;

  void Init(std::shared_ptr<DeliverymanData> record) override {
    ++inits;
    qualityAtInit = quality;
    data = std::move(record);
    if (data->Orders().empty()) DeliverymanMgr::Instance()->AddIdleDeliveryman(this);
  }
  void RecvTask(::Merchant* m) override { tasks.push_back(m); }

protected:
  void Start() override {}  // no looks, no vehicle, no walking
};

inline Sheets RiderSheets() {
  Sheets s = RoomSheets();
  s["DeliveryManCardPool"] =
      "Name,Quality,ResourcePath,Sex\n"
      "A,Normal,Prefabs/Role/DeliveryRider,male\n"
      "B,Advanced,Prefabs/Role/DeliveryRider,female\n"
      "C,Rare,Prefabs/Role/DeliveryRider,male\n"
      "D,Legend,Prefabs/Role/DeliveryRider,female\n"
      "E,Normal,Prefabs/Role/DeliveryRider,male\n"
      "F,Hero,Prefabs/Role/DeliveryRider,male\n";
  s["DeliveryManQualitySpeed"] = "Quality,DefaultSpeed,CoefficientSpeed\n"
                                 "Normal,3,0.05\nAdvanced,3.5,0.05\nRare,4,0.05\nLegend,4.5,0.05\nHero,5,0.05\n";
  s["DeliveryManUpgrade"] =
      "DeliveryManLevel,Money,DeliverymanSpeedUpgrade,VehicleChanges,ContentDesc,CurrentCarrierDescription,NextCarrierDescription\n"
      "1,100,0,none,L1,a,b\n2,200,0.5,none,L2,a,b\n3,300,1,none,L3,a,b\n4,0,1.5,none,L4,a,b\n";
  return s;
}

class ManagerWorld : public HqWorld {
protected:
  void SetUp() override {
    HqWorld::SetUp();
    assets_ = std::filesystem::path(root_) / "Assets";
    std::filesystem::create_directories(assets_ / "Package/Prefabs/Role");
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot(assets_);
    engine::RegisterPlatformComponents(registry_);
    registry_.Register<FakeRider>("DeliveryRider");
    UseTemplate(true);
    Bind(RiderSheets());
    company_ = MakeCompany();
    company_->GetNode()->SetPosition({10, 0, 5});
  }
  void TearDown() override {
    loader_.reset();
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot({});
    HqWorld::TearDown();
  }

  // The rider template, with or without the rider component; a new loader reads it afresh.
  void UseTemplate(bool withRider) {
    const std::string components =
        withRider ? R"([{"type": "NavMeshAgent"}, {"type": "DeliveryRider"}])" : R"([{"type": "NavMeshAgent"}])";
    std::ofstream(assets_ / "Package/Prefabs/Role/DeliveryRider.prefab")
        << R"({"format": "morvenfold-template", "version": 1, "root": {"name": "DeliveryRider", "components": )"
        << components << R"(, "children": [{"name": "S_Waimaiyuan"}]}})";
    loader_.reset();
    loader_ = std::make_unique<engine::SceneLoader>(engine, engine::Assets::Global(), registry_);
  }

  static DeliverymanMgr* Mgr() { return DeliverymanMgr::Instance(); }
  static FakeRider* Hire(const std::string& name) {
    return dynamic_cast<FakeRider*>(Mgr()->CreateNewDeliveryman(name));
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    Mgr()->ForEachDeliveryMen([&](DeliveryRider* r) { out.push_back(r->Name()); });
    return out;
  }
  static std::vector<std::string> SavedNames() {
    std::vector<std::string> out;
    for (const auto& r : Town().GetDeliverymans()) out.push_back(r->PrefabName());
    return out;
  }

  std::filesystem::path assets_;
  engine::ComponentRegistry registry_;
  std::unique_ptr<engine::SceneLoader> loader_;
  Company* company_ = nullptr;
};
