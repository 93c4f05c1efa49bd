#pragma once
// A small town without scene files for rider tests: the headquarters with its rooms, one built
// branch, residential buildings and hand-built riders walking straight lines (no navigation mesh).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/SaveData.h"
#include "delivery/DeliveryRider.h"
#include "delivery/DeliverymanMgr.h"
#include "foundation/BootComponentTypes.h"
#include "foundation/GameObjectRunningParametersLoader.h"
#include "foundation/ui/UiPackageList.h"
#include "platform/assets/Assets.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIPackage.h"
#include "headquarters/CompanyRoomSeat.h"
#include "platform/components/Collider.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/tween/TweenRunner.h"
#include "support/HqWorld.h"
#include "town/Merchant.h"
#include "town/Resident.h"
#include "town/Rest.h"
#include "town/SceneQuery.h"
#include "town/SocialImpact.h"

namespace ridertest {

inline Sheets RiderTownSheets() {
  Sheets s = RoomSheets();
  s["DeliveryManQualitySpeed"] =
      "Quality,DefaultSpeed,CoefficientSpeed\nNormal,20,1\nAdvanced,20,1\nRare,20,1\nLegend,20,1\nHero,20,1\n";
  s["DeliveryManUpgrade"] =
      "DeliveryManLevel,Money,DeliverymanSpeedUpgrade,VehicleChanges\n1,100,1,none\n2,200,2,bicycleFX\n3,0,3,motor\n";
  s["DeliveryManCardPool"] =
      "Name,Quality,ResourcePath,Sex\n骑手A,Normal,x,male\n骑手B,Advanced,x,female\n骑手C,Rare,x,male\n"
      "骑手D,Legend,x,male\n骑手E,Hero,x,female\n";
  s["CompanyRangeTipsRate"] = "CompanyLevelRangeFirst,CompanyLevelRangeSecond,TipAdditionRate\n1,99,0.5\n";
  s["RoadFix"] = "RoadLevel,RoadSpeedUp,RoadFixMoney,TextDescription\n0,0.5,10,r0\n1,0.5,10,r1\n";
  s["RestaurantConfiguration"] =
      "Id,Name,Category,PrimaryModel,NormalFood_1,NormalFood_2,NormalFood_3,AdvancedFood_1,AdvancedFood_2,"
      "AdvancedFood_3,RareFood_1,RareFood_2,RareFood_3,LegendFood_1,LegendFood_2,LegendFood_3\n"
      "1,商店1,中式,1,n1,n2,n3,a1,a2,a3,r1,r2,r3,l1,l2,l3\n";
  s["RestaurantUpgrade"] = "RestaurantLevel,ImproveAppearance,OrderCeiling,FoodTime,UpgradeMoney\n1,1,3,2,500\n";
  // What a residential building reads when it shows an order's income.
  s["OrderInComeRange"] = "OrderQuality,MoneyRangeFirst,MoneyRangeSecond\nNormal,100,100\nAdvanced,200,200\n"
                          "Rare,300,300\nLegend,400,400\nHero,500,500\n";
  s["AdvertisingUpgrade"] = "AdvertisingLevel,CityADPerformance,TipMoneyUpgrade,AdvertisingUpgradeMoney,TextDescription\n"
                            "0,1,1,10,a\n1,1,1,20,b\n";
  return s;
}

class RiderWorld : public HqWorld {
protected:
  static constexpr float kFrame = 0.05f;

  void SetUp() override {
    HqWorld::SetUp();
    engine::Assets::Global().SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
    GameObjectRunningParametersLoader::Instance()->CoreInit();
    // The buildings' bubbles and coins come from the repository's packages and templates.
    fgui::UIPackage::ResetReaders();
    ASSERT_TRUE(RegisterUiPackages("Assets"));
    RegisterBootComponentTypes(engine::ComponentRegistry::Global());
    loader = std::make_unique<engine::SceneLoader>(engine, engine::Assets::Global(), engine::ComponentRegistry::Global());
    Bind(RiderTownSheets());
    runner = std::make_unique<engine::TweenRunner>(engine);
    inside = MakeInterior();
    company = MakeCompany();
    company->GetNode()->SetPosition({0, 0, -40});
    SceneQuery::Instance();
    SocialImpact::Instance();
    Frame();
  }
  void TearDown() override {
    runner.reset();
    loader.reset();
    fgui::UIPackage::RemoveAllPackages();
    HqWorld::TearDown();
    engine::Assets::Global().SetRoot({});
  }

  void Step() { engine.Step(kFrame); }
  void RunFor(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) Step();
  }
  // Steps until the condition holds; false when it did not within the time.
  bool RunUntil(const std::function<bool()>& done, float seconds = 120) {
    for (float t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  Rest* MakeBranch(const std::string& name, engine::Vector3 at) {
    Town().GetRestData(name)->SetLevel(1);
    engine::Node* n = Make(name);
    n->SetPosition(at);
    Rest* rest = n->AddComponent<Rest>();
    SceneQuery::Instance()->RegisterRest(rest);
    return rest;
  }
  Resident* MakeResident(const std::string& name, engine::Vector3 at) {
    engine::Node* n = Make(name);
    n->SetPosition(at);
    Make("zuobiaodian", n);
    auto holder = std::make_unique<Resident>();
    holder->restName = "区域1";
    Resident* r = static_cast<Resident*>(n->AddComponent(std::move(holder)));
    // A built branch lists its residents itself once they start.
    Rest* rest = SceneQuery::Instance()->QueryRest("区域1");
    if (!rest || !rest->IsUnlock()) SceneQuery::Instance()->RegisterValidResident(r);
    return r;
  }
  static std::shared_ptr<OrderData> Order(const std::string& building, Quality q = Quality::Normal) {
    auto o = std::make_shared<OrderData>();
    o->SetResidentialBuilding(building);
    o->Quality = q;
    o->SetProduceProgress(1);
    return o;
  }

  // The rider object as the template lays it out: agent on the root, collider on a direct child,
  // the body "S_Waimaiyuan" with its bone path and both trails. The record is not in the town's
  // list, so nothing else spawns it.
  DeliveryRider* MakeRider(const std::string& name, Quality q = Quality::Normal, int level = 1,
                           engine::Vector3 at = {0, 0, 0}, const std::vector<std::shared_ptr<OrderData>>& orders = {}) {
    auto record = std::make_shared<DeliverymanData>();
    record->SetPrefabName(name);
    record->SetLevel(level);
    record->SetPos({at.x, at.y, at.z});
    for (const auto& o : orders) record->AddOrder(o);
    engine::Node* n = Make(name);
    Make("碰撞体", n)->AddComponent<engine::BoxCollider>();
    engine::Node* neck = Make("S_Waimaiyuan", n);
    for (const char* bone : {"root_bip", "Bip001", "Bip001 Pelvis", "Bip001 Spine", "Bip001 Spine1", "Bip001 Neck"})
      neck = Make(bone, neck);
    Make("Ttail_Body", neck);
    Make("Ttail_Hat", Make("Bip001 Head", neck));
    n->AddComponent<engine::NavMeshAgent>();
    auto* rider = n->AddComponent<DeliveryRider>();
    rider->quality = q;
    rider->Init(record);
    return rider;
  }

  // Gives the rider its orders as a restaurant does, then closes the bag.
  void Pack(DeliveryRider* rider, const std::vector<std::shared_ptr<OrderData>>& orders) {
    for (const auto& o : orders) rider->RecvOrder(o);
    rider->PackageEnd();
  }

  // A free seat in the sofa room's first furniture group.
  CompanyRoomSeat* AddSofaSeat() {
    engine::Node* group = inside->GetNode()->Find("Room/沙发室/等级01");
    auto* seat = Make("座位", group)->AddComponent<CompanyRoomSeat>();
    seat->Available = true;
    inside->GetRoom(RoomBase::RoomType::Sofa)->GetComponent<EnergyRoom>()->seats.emplace_back(seat);
    return seat;
  }

  static DeliverymanMgr& Mgr() { return *DeliverymanMgr::Instance(); }

  std::unique_ptr<engine::SceneLoader> loader;
  std::unique_ptr<engine::TweenRunner> runner;
  CompanyInside* inside = nullptr;
  Company* company = nullptr;
};

}  // namespace ridertest

using ridertest::RiderWorld;
