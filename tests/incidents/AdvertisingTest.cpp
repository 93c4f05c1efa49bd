// The advertising scenery in a small town of two branches: the stages shown at the start follow the
// advertising level's stage, a raise adds its new stage only, bears wave, and the trucks wait for their
// branch and then drive between residential buildings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/BootComponentTypes.h"
#include "foundation/ui/UiPackageList.h"
#include "incidents/AdvertisingMgr.h"
#include "incidents/AircraftAdv.h"
#include "incidents/AirshipAdv.h"
#include "incidents/LeafletsAdv.h"
#include "incidents/TruckAdv.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIPackage.h"
#include "support/HqWorld.h"
#include "town/Resident.h"
#include "town/Rest.h"
#include "town/SceneQuery.h"
#include "town/SocialImpact.h"

namespace {

// Advertising levels 1..6 show the stages 0, 1, 1, 3, 3, 4.
Sheets AdvertSheets() {
  Sheets s = RoomSheets();
  // Stage 2 is left out on purpose of the sequence: level 3 shows stage 1 and level 4 stage 3,
  // which lets a raise jump over a stage.
  s["AdvertisingUpgrade"] = "AdvertisingLevel,CityADPerformance,TipMoneyUpgrade,AdvertisingUpgradeMoney,TextDescription\n"
                            "1,0,1,10,a\n2,1,1,10,b\n3,1,1,10,c\n4,3,1,10,d\n5,3,1,10,e\n6,4,1,0,f\n";
  return s;
}

// Puts the real asset folder and UI packages under a hand-made town, so the scenery loads its own
// templates while the nodes it looks for are built here by name.
class Advertising : public HqWorld {
protected:
  void SetUp() override {
    HqWorld::SetUp();
    // The asset root is global, so TearDown sets it back to empty for the tests that follow.
    engine::Assets::Global().SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
    fgui::UIPackage::ResetReaders();
    ASSERT_TRUE(RegisterUiPackages("Assets"));
    RegisterBootComponentTypes(engine::ComponentRegistry::Global());
    loader = std::make_unique<engine::SceneLoader>(engine, engine::Assets::Global(), engine::ComponentRegistry::Global());
    Bind(AdvertSheets());
    company = MakeCompany();
    // Raises cost 10 each in the sheet, so 1000 covers those the tests make.
    company->SetGold(Money(1000));
    for (int i = 1; i <= 2; ++i) MakeBranch(i);
    // The model has to be the parent's first child and start inactive, because the tests read
    // GetChild(0) to see whether the stage has shown it.
    Make("Airplane_Model", Make("Airplane"))->SetActive(false);
    Make("feiting_01a", Make("场景"))->SetActive(false);
  }
  void TearDown() override {
    // The loader was built on the world's engine, so it goes before the world is torn down.
    loader.reset();
    fgui::UIPackage::RemoveAllPackages();
    HqWorld::TearDown();
    engine::Assets::Global().SetRoot({});
  }

  // A branch laid out as the town scenes have it: its third child the first-level model.
  void MakeBranch(int i) {
    const std::string name = "区域" + std::to_string(i);
    engine::Node* tree = Make(name + "Tree");
    // Trees stand 64 apart on x, at 0 and 64, so branch 1 lies at (-21, 0, 15) and branch 2 at
    // (43, 0, 15).
    tree->SetPosition({64.0f * static_cast<float>(i - 1), 0, 0});
    Town().GetRestData(name)->SetLevel(0);
    engine::Node* b = Make(name, tree);
    b->SetLocalPosition({-21, 0, 15});
    Make("UITarget", b);
    Make("wangdianchushi", b);
    // The order of these calls matters: model1 must be made third, because a truck judges whether
    // its branch is built by the child at index 2. It starts inactive, as the branch is at level
    // 0.
    Make("model1", b)->SetActive(false);
    Make("zuobiaodian", b)->SetLocalPosition({0, 0, -5.5f});
    Make("bear", b)->SetLocalPosition({4, 0, -5});
    SceneQuery::Instance()->RegisterRest(b->AddComponent<Rest>());
  }
  Resident* MakeResident(const std::string& name, engine::Vector3 at) {
    engine::Node* n = Make(name);
    n->SetPosition(at);
    Make("zuobiaodian", n);
    auto holder = std::make_unique<Resident>();
    // The name is set before the component is attached, so whatever runs on attaching already
    // finds it.
    holder->restName = "区域1";
    auto* r = static_cast<Resident*>(n->AddComponent(std::move(holder)));
    SceneQuery::Instance()->RegisterValidResident(r);
    return r;
  }
  // The level starts with this advertising level saved.
  AdvertisingMgr* StartAt(int adLevel) {
    SocialImpact* social = SocialImpact::Instance();
    // The level is set before the first frame, so that the manager finds it when it works out its
    // opening stages.
    social->SetAdLevel(adLevel);
    for (int i = 0; i < 3; ++i) Frame();  // the manager's stages, then their scenery's first frame
    return AdvertisingMgr::Instance();
  }
  void RunFor(float seconds) {
    // Steps in frames of 0.02 s, so 2.1 s comes to about 105 frames.
    for (float t = 0; t < seconds; t += 0.02f) Frame();
  }
  engine::Node* Find(const std::string& path) const { return engine.Find(path); }

  std::unique_ptr<engine::SceneLoader> loader;
  Company* company = nullptr;
};

}  // namespace

// One starting level and the scenery expected with it. Stages add up at the start: bears from
// stage 1, trucks from 2, the plane from 3 and the airship from 4, so level 4 at stage 3 has all
// but the airship.
struct StartCase {
  int adLevel;
  bool bears, trucks, plane, airship;
};

class AdvertisingAtStart : public Advertising, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AdvertisingAtStart, ShowsEveryStageUpToTheLevelsStage) {
  const StartCase& c = GetParam();
  AdvertisingMgr* mgr = StartAt(c.adLevel);
  ASSERT_TRUE(mgr);
  EXPECT_EQ(mgr->GetNode()->GetComponent<LeafletsAdv>() != nullptr, c.bears);
  EXPECT_EQ(mgr->GetNode()->GetComponent<TruckAdv>() != nullptr, c.trucks);
  EXPECT_EQ(mgr->GetNode()->GetComponent<AircraftAdv>() != nullptr, c.plane);
  EXPECT_EQ(mgr->GetNode()->GetComponent<AirshipAdv>() != nullptr, c.airship);
  for (int i = 1; i <= 2; ++i) {
    const std::string branch = "区域" + std::to_string(i);
    engine::Node* bear = Find(branch + "/bear/" + branch + "熊");
    EXPECT_EQ(bear != nullptr, c.bears) << branch;
    if (bear) {
      // The bear hangs under the branch's own bear node with no offset or scaling, so that node
      // alone decides where it stands.
      EXPECT_EQ(bear->LocalPosition(), engine::Vector3::Zero());
      EXPECT_EQ(bear->LocalScale(), engine::Vector3::One());
    }
    // Trucks stand beside their branch, hidden while it is unbuilt.
    engine::Node* truck = Find(branch + "Tree/" + branch + "车");
    EXPECT_EQ(truck != nullptr, c.trucks) << branch;
    if (truck) {
      EXPECT_EQ(truck->LocalScale(), engine::Vector3::Zero());
    }
  }
  // The plane and the airship are already in the scene, so their stages show an existing child,
  // while bears and trucks are made from templates.
  EXPECT_EQ(Find("Airplane")->GetChild(0)->ActiveSelf(), c.plane);
  EXPECT_EQ(Find("场景")->GetChild(0)->ActiveSelf(), c.airship);
}

// Advertising level 1 is stage 0, level 4 stage 3, level 6 stage 4.
INSTANTIATE_TEST_SUITE_P(Stages, AdvertisingAtStart,
                         ::testing::Values(StartCase{1, false, false, false, false}, StartCase{4, true, true, true, false},
                                           StartCase{6, true, true, true, true}));

// A start builds up every stage to the current one, but a raise adds just the stage it reaches.
// From 2 to 3 the stage stays 1 and nothing is added, and from 3 to 4 it goes from 1 to 3 without
// stage 2.
TEST_F(Advertising, ARaiseAddsOnlyItsNewStage) {
  AdvertisingMgr* mgr = StartAt(2);
  ASSERT_TRUE(mgr->GetNode()->GetComponent<LeafletsAdv>());
  SocialImpact* social = SocialImpact::Instance();
  ASSERT_TRUE(social->UpgradeAd());  // 2 -> 3: the same stage
  Frame();
  EXPECT_EQ(mgr->advs.size(), 1u);
  int bears = 0;
  // Components are counted because GetComponent would answer the same for one bear component as
  // for two.
  for (auto* c : mgr->GetNode()->Components()) bears += dynamic_cast<LeafletsAdv*>(c) != nullptr;
  EXPECT_EQ(bears, 1);
  ASSERT_TRUE(social->UpgradeAd());  // 3 -> 4: stage 3, skipping the trucks
  Frame();
  Frame();
  EXPECT_TRUE(mgr->GetNode()->GetComponent<AircraftAdv>());
  EXPECT_FALSE(mgr->GetNode()->GetComponent<TruckAdv>()) << "the skipped stage comes with the next level load";
  EXPECT_TRUE(Find("Airplane")->GetChild(0)->ActiveSelf());
  EXPECT_EQ(Find("区域1Tree/区域1车"), nullptr);
}

TEST_F(Advertising, BearsWaveTheirLeafletsEveryTwoSeconds) {
  StartAt(2);
  auto* anim = Find("区域1熊")->GetComponentInChildren<engine::Animator>(true);
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  // The checks fall at 2.1, 3.6 and 4.2 s: just after the first wave begins, after it has ended,
  // and just after the second begins at about 4 s.
  RunFor(2.1f);
  EXPECT_EQ(anim->CurrentStateName(), "Pass");
  RunFor(1.5f);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  RunFor(0.6f);
  EXPECT_EQ(anim->CurrentStateName(), "Pass");
}

TEST_F(Advertising, ATruckWaitsForItsBranchAndThenForAResidentThenDrives) {
  StartAt(4);
  engine::Node* truck = Find("区域1Tree/区域1车");
  ASSERT_TRUE(truck);
  // The truck starts on its branch's zuobiaodian, which for branch 1 is (-21, 0, 15) moved by -5.5
  // on z, so (-21, 0, 9.5).
  const engine::Vector3 start = truck->Position();
  EXPECT_NEAR(engine::Vector3::Distance(start, Find("区域1/zuobiaodian")->Position()), 0, 1e-3f);
  RunFor(1);
  EXPECT_EQ(truck->LocalScale(), engine::Vector3::Zero()) << "hidden while its branch is unbuilt";
  Find("区域1")->Find("model1")->SetActive(true);
  RunFor(1);
  EXPECT_EQ(truck->LocalScale(), engine::Vector3::One());
  EXPECT_EQ(Find("区域2Tree/区域2车")->LocalScale(), engine::Vector3::Zero()) << "each truck follows its own area";
  RunFor(3);
  EXPECT_NEAR(engine::Vector3::Distance(truck->Position(), start), 0, 1e-3f) << "no resident: it waits in place";
  Resident* home = MakeResident("住宅1", {10, 0, 30});
  // This is the only resident, so it is the only goal the truck can take. It is about 37 units
  // from the start, which the half second and the 30 s after it leave time to cover.
  const engine::Vector3 goal = home->ArrivePosWorld();
  RunFor(0.5f);
  EXPECT_LT(engine::Vector3::Distance(truck->Position(), goal), engine::Vector3::Distance(start, goal));
  RunFor(30);
  EXPECT_LT(engine::Vector3::Distance(truck->Position(), goal), TruckAdv::kArriveDistance + 0.5f);
}

// The check goes by position and not by name: two children or a null area give false, and a third
// active child of any name gives true.
TEST_F(Advertising, AnAreaWithFewerThanThreeChildrenNeverShowsItsTruck) {
  engine::Node* area = Make("区域9");
  Make("a", area);
  Make("b", area);
  EXPECT_FALSE(TruckAdv::AreaShown(area));
  EXPECT_FALSE(TruckAdv::AreaShown(nullptr));
  Make("c", area);
  EXPECT_TRUE(TruckAdv::AreaShown(area));
}

TEST_F(Advertising, TheStageByLevelAloneIsALevelFifthPlusOne) {
  AdvertisingMgr* mgr = StartAt(1);
  // Whole-number division drops the rest: 4 / 5 + 1 is 1, 5 / 5 + 1 is 2 and 14 / 5 + 1 is 3. The
  // sheet is not consulted, since it puts level 4 at stage 3 and has no row for 14.
  for (auto [level, stage] : {std::pair{1, 1}, {4, 1}, {5, 2}, {14, 3}}) {
    SocialImpact::Instance()->SetAdLevel(level);
    mgr->CalulateAdType();
    EXPECT_EQ(static_cast<int>(mgr->Stage), stage) << level;
  }
}
