// Staff figures and seats: the seat pose table, where a seated figure goes and comes back, which
// seats are offered, and a figure's visit from the door to its seat and out again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "foundation/BootComponentTypes.h"
#include "headquarters/Character.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/CompanyRoomSeat.h"
#include "headquarters/ManInEnergyRoomAnimCtl.h"
#include "headquarters/RoomSeatAnimationConfigLoader.h"
#include "headquarters/RoomSeatImpl.h"
#include "headquarters/SaunaSeatImpl.h"
#include "platform/assets/Assets.h"
#include "platform/core/Layers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "support/HqWorld.h"

namespace {

using T = RoomBase::RoomType;

// Adds the project's own assets to the headquarters world, so that figures and the seat pose table
// come from the shipped files. MakeHeadquarters is a separate step because the pose tests need no
// interior.
class Staff : public HqWorld {
protected:
  void SetUp() override {
    HqWorld::SetUp();
    previousRoot = engine::Assets::Global().Root();
    engine::Assets::Global().SetRoot(std::string(MORVENFOLD_SOURCE_DIR) + "/Assets");
    RegisterBootComponentTypes(engine::ComponentRegistry::Global());
    loader = std::make_unique<engine::SceneLoader>(engine, engine::Assets::Global(), engine::ComponentRegistry::Global());
    // Runs after the root is set, since the shipped pose table is looked up under it.
    RoomSeatAnimationConfigLoader::Instance()->CoreInit();
    Bind(RoomSheets());
  }
  void TearDown() override {
    // A test may have dropped the table from this shared loader, so it is loaded again while the
    // root still points at the project's assets.
    RoomSeatAnimationConfigLoader::Instance()->CoreInit();
    // The loader was given the engine, so it goes before the base class takes the world down.
    loader.reset();
    engine::Assets::Global().SetRoot(previousRoot);  // later tests name assets from their own root
    HqWorld::TearDown();
  }

  // The interior with a check-in desk, the door, and one seat of the given kind in the first
  // furniture group of a rest room.
  void MakeHeadquarters(E_RoomSeat sofaKind = E_RoomSeat::Sit) {
    // A new game builds the sofa room but not the sauna. The two seats therefore cover both
    // situations: one under a shown group that starts, one under a hidden group that does not.
    company = MakeCompany();
    inside = MakeInterior();
    engine::Node* root = inside->GetNode();
    Make("SM_Prop_Desk_06", root->Find("Room/外观装潢/等级01"))->SetPosition({10, 0, 0});
    door = Make("CubeBorn", Make("入口", Make("公司外部", root)));
    door->SetPosition({0, 0, -10});
    sofaSeat = AddSeat("Room/沙发室/等级01", sofaKind, {20, 0, 10});
    saunaSeat = AddSeat("Room/桑拿室/等级01", E_RoomSeat::LyingSauna, {-20, 0, 10});
    // The seats are in place before these frames, so the rooms find them as they start. Afterwards
    // the sofa seat has its pose and is free.
    Frame();
    Frame();
  }
  CompanyRoomSeat* AddSeat(const std::string& group, E_RoomSeat kind, engine::Vector3 at) {
    engine::Node* n = Make("Seat", inside->GetNode()->Find(group));
    n->SetPosition(at);
    // The place where a figure stops before sitting down, 1.5 in front of the seat in the seat's
    // own space. The seat finds it by this name, so it is made before the component is added.
    Make("ArriveTarget", n)->SetLocalPosition({0, 0, -1.5f});
    auto* seat = n->AddComponent<CompanyRoomSeat>();
    // Set before the next frame, because the room chooses the seat's pose implementation by its
    // kind when it starts.
    seat->Kind = kind;
    return seat;
  }
  // Steps until the condition holds (false after the limit).
  template <typename F>
  bool RunUntil(F&& done, float limit = 120.0f) {
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the loop to count the last step. The limit is in seconds at 0.02 a frame: 5
    // seconds are about 250 frames.
    for (float t = 0; t < limit; t += 0.02f) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  std::filesystem::path previousRoot;
  std::unique_ptr<engine::SceneLoader> loader;
  Company* company = nullptr;
  CompanyInside* inside = nullptr;
  engine::Node* door = nullptr;
  CompanyRoomSeat* sofaSeat = nullptr;
  CompanyRoomSeat* saunaSeat = nullptr;
};

TEST_F(Staff, SeatPosesPlaceTheFigureAndLeavingPutsItBack) {
  struct Case {
    E_RoomSeat kind;
    bool withTable;
    // Whether the seat takes the figure as its child; the sauna kind does not, with or without the
    // table.
    bool parented;
  };
  const Case cases[] = {{E_RoomSeat::Sit, true, true},
                        {E_RoomSeat::LyingSpa, true, true},
                        {E_RoomSeat::LyingSauna, true, false},
                        {E_RoomSeat::Sit, false, true},
                        {E_RoomSeat::LyingSauna, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << (c.withTable ? " with" : " without") << " the table");
    auto& loaderConfig = RoomSeatAnimationConfigLoader::Instance()->config;
    // The table is shared by all seats, so each case either drops it or loads it anew and does not
    // depend on what the case before left.
    if (!c.withTable) loaderConfig.reset();
    else RoomSeatAnimationConfigLoader::Instance()->CoreInit();
    ASSERT_EQ(static_cast<bool>(loaderConfig), c.withTable);

    engine::Node* seatNode = Make("Seat");
    seatNode->SetPosition({5, 1, 5});
    seatNode->SetEulerAngles({0, 90, 0});
    auto* seat = seatNode->AddComponent<CompanyRoomSeat>();
    seat->Kind = c.kind;
    // There is no room here to hand out the implementation, so the test pairs it with the kind by
    // hand, as the rest rooms do.
    if (c.kind == E_RoomSeat::LyingSauna) seat->pullPushPoseImplementation = std::make_shared<SaunaSeatImpl>(seat);
    else seat->pullPushPoseImplementation = std::make_shared<RoomSeatImpl>(seat);

    const engine::Vector3 offset = RoomSeatAnimationConfigLoader::Offset(c.kind);
    const engine::Vector3 euler = RoomSeatAnimationConfigLoader::Rotation(c.kind);
    if (c.withTable) {
      ASSERT_TRUE(seat->Pose());
      // The call in the line above has already filled seat->pose, so the order in which these two
      // arguments are evaluated does not matter.
      EXPECT_EQ(seat->pose, seat->Pose()) << "the pose is written to the seat too";
      EXPECT_NE(offset, engine::Vector3()) << "our table gives every kind an offset";
    } else {
      EXPECT_FALSE(seat->Pose()) << "a missing table gives no clip";
      EXPECT_EQ(offset, engine::Vector3());
      EXPECT_EQ(euler, engine::Vector3());
    }

    engine::Node* figure = Make("figure");
    figure->SetPosition({1, 0, -3});
    // Pull has to note where the figure stands before moving it, because Push takes no position
    // and must return it to (1, 0, -3).
    seat->Pull(figure);
    if (c.parented) {
      EXPECT_EQ(figure->Parent(), seatNode);
      // Offset and rotation are local here, so they turn with the seat, which faces 90 degrees
      // about y.
      EXPECT_EQ(figure->LocalPosition(), offset);
      EXPECT_EQ(figure->LocalRotation(), engine::Quaternion::Euler(euler));
    } else {
      EXPECT_EQ(figure->Parent(), nullptr) << "the sauna bench keeps the figure in world space";
      // In world space the offset is added unturned: an offset of (0, 1, 0) would put the figure
      // at (5, 2, 5) despite the seat's 90 degrees. The rotation is the seat's own, and the
      // table's rotation plays no part.
      EXPECT_EQ(figure->Position(), seatNode->Position() + offset);
      EXPECT_EQ(figure->Rotation(), seatNode->Rotation());
    }
    seat->Push();
    // The figure had no parent before it sat down, so it must not remain under the seat.
    EXPECT_EQ(figure->Parent(), nullptr);
    EXPECT_EQ(figure->Position(), engine::Vector3(1, 0, -3)) << "back where it sat down";
  }
}

TEST_F(Staff, TheTableAnswersNothingForAKindItLacksAndSkipsUnknownKinds) {
  auto config = RoomSeatAnimationConfig::FromText(
      R"({"type": "RoomSeatAnimationConfig", "animations": [
           {"kind": "Sit", "clip": {"name": "S", "length": 2}, "offset": [1, 2, 3], "rotation": [0, 90, 0]},
           {"kind": 5, "offset": [0, 1, 0]},
           {"kind": "Dance", "offset": [9, 9, 9]}]})");
  ASSERT_TRUE(config);
  // Kinds may be given by name or by number, and 5 is LyingBath. The unknown name is dropped
  // without failing the whole table, which leaves two entries of three.
  EXPECT_EQ(config->animations.size(), 2u);
  ASSERT_TRUE(config->Clip(E_RoomSeat::Sit));
  EXPECT_EQ(config->Clip(E_RoomSeat::Sit)->name, "S");
  EXPECT_EQ(config->Offset(E_RoomSeat::Sit), engine::Vector3(1, 2, 3));
  EXPECT_EQ(config->Offset(E_RoomSeat::LyingBath), engine::Vector3(0, 1, 0));
  // An entry may lack its clip and still supply an offset, so a missing clip does not mean a
  // missing entry.
  EXPECT_FALSE(config->Clip(E_RoomSeat::LyingBath));
  EXPECT_FALSE(config->Clip(E_RoomSeat::Stand));
  EXPECT_EQ(config->Offset(E_RoomSeat::Stand), engine::Vector3());
  EXPECT_EQ(config->Rotation(E_RoomSeat::Stand), engine::Vector3());
  // Text of another type gives an empty result rather than a table without entries.
  EXPECT_FALSE(RoomSeatAnimationConfig::FromText(R"({"type": "GameObjectRunningParameters"})"));
  // Every kind of the shipped table.
  ASSERT_TRUE(RoomSeatAnimationConfigLoader::Instance()->config);
  for (int k = 0; k <= 6; ++k) EXPECT_TRUE(RoomSeatAnimationConfigLoader::Clip(static_cast<E_RoomSeat>(k))) << k;
}

TEST_F(Staff, RestRoomsGiveEachSeatItsPoseAndOfferOnlyShownSeats) {
  MakeHeadquarters();
  EXPECT_TRUE(dynamic_cast<RoomSeatImpl*>(sofaSeat->pullPushPoseImplementation.get()));
  // The cast above would also accept a class derived from RoomSeatImpl, so this check makes sure
  // the sofa did not get the sauna's variant.
  EXPECT_FALSE(dynamic_cast<SaunaSeatImpl*>(sofaSeat->pullPushPoseImplementation.get()));
  EXPECT_TRUE(dynamic_cast<SaunaSeatImpl*>(saunaSeat->pullPushPoseImplementation.get()));
  ASSERT_TRUE(sofaSeat->pose);
  EXPECT_EQ(sofaSeat->pose, RoomSeatAnimationConfigLoader::Clip(E_RoomSeat::Sit));

  // The sofa room is built (group 1 shown); the sauna is not, so its seat never starts.
  EXPECT_TRUE(sofaSeat->Available);
  EXPECT_EQ(sofaSeat->ArriveTarget.Get(), sofaSeat->GetNode()->Find("ArriveTarget"));
  EXPECT_FALSE(saunaSeat->GetNode()->ActiveInHierarchy());
  // Gives the sauna seat ample time to start if it were going to, so the check below does not pass
  // merely because it came too early.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(saunaSeat->Available);
  auto* sauna = static_cast<EnergyRoom*>(inside->GetRoom(T::Sauna));
  EXPECT_EQ(sauna->AvailableSeat(), nullptr);
  // Even marked free by hand, a seat under a hidden group is not offered.
  saunaSeat->Available = true;
  EXPECT_EQ(sauna->AvailableSeat(), nullptr);
  saunaSeat->Available = false;

  // Reserving the sofa seat leaves no seat in the whole headquarters.
  auto pick = inside->RandomEnergyRoom();
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->second, sofaSeat);
  EXPECT_FALSE(inside->RandomEnergyRoom());
}

TEST_F(Staff, AFigureChecksInRestsInItsPoseAndLeavesBeforeItsSeatIsFree) {
  MakeHeadquarters();
  std::optional<int> count;
  inside->DeliveryManComing(nullptr, [&](int n) { count = n; });
  EXPECT_FALSE(sofaSeat->Available) << "reserved at once";
  // The seat is taken within the call, but the count arrives some frames later, once the figure
  // has been made.
  ASSERT_TRUE(RunUntil([&] { return count.has_value(); }, 5.0f));
  ASSERT_EQ(*count, 1);
  ASSERT_EQ(inside->men.size(), 1u);
  Character* man = inside->men[0].Get();
  ASSERT_TRUE(man);
  // This reference turns empty when the figure is destroyed, which is how the end of the visit is
  // noticed. The plain pointers man and figure must not be used after that.
  engine::Ref<Character> ref = man;
  engine::Node* figure = man->GetNode();
  EXPECT_EQ(figure->Position(), door->Position()) << "made at the door";
  EXPECT_EQ(man->Seat(), sofaSeat);
  EXPECT_EQ(man->EnergyRoom(), inside->GetRoom(T::Sofa));
  EXPECT_EQ(man->ReceptionRoom(), inside->GetRoom(T::Reception));
  Frame();  // its start
  EXPECT_EQ(figure->Layer(), engine::Layers::NameToLayer("公司内部"));
  auto* driver = dynamic_cast<ManInEnergyRoomAnimCtl*>(man->anim.Get());
  ASSERT_TRUE(driver);
  ASSERT_TRUE(driver->overrideCtl);
  // The driver overrides the clip named rest, so one animator setup can play the pose of whichever
  // seat the figure was given.
  ASSERT_TRUE(driver->overrideCtl->Get("rest"));
  EXPECT_EQ(driver->overrideCtl->Get("rest")->name, sofaSeat->Pose()->name) << "the seat's pose plays as rest";
  engine::Animator* animator = driver->animator.Get();
  ASSERT_TRUE(animator);

  // Door to desk, walking (the visit begins once it has seen its rooms, a frame later).
  Frame();
  EXPECT_TRUE(animator->GetBool("running"));
  engine::Node* desk = inside->GetNode()->Find("Room/外观装潢/等级01/SM_Prop_Desk_06");
  // Reaching the desk is awaited before the seat, which proves the order of the visit: a figure
  // walking straight to its seat would time out here.
  ASSERT_TRUE(RunUntil([&] { return engine::Vector3::Distance(figure->Position(), desk->Position()) < 0.2f; }, 10));
  // On to the seat: seated as its child, resting.
  ASSERT_TRUE(RunUntil([&] { return figure->Parent() == sofaSeat->GetNode(); }, 10));
  // Becoming the seat's child marks the moment of sitting down, and ceasing to be its child the
  // moment of standing up. The stay is measured between the two.
  const float sat = engine::Time::GameTime();
  EXPECT_FALSE(animator->GetBool("running"));
  EXPECT_TRUE(animator->GetBool("rest"));
  EXPECT_FALSE(man->agent->Enabled()) << "no agent while seated";
  // Taken now for comparison after the rest: standing up must bring the figure back to this spot,
  // within the 0.2 it may have stopped short.
  const engine::Vector3 satDownAt = sofaSeat->ArriveTarget->Position();

  // 2 s into the pose, 20 s of rest, 2 s out of it; then standing where it sat down.
  ASSERT_TRUE(RunUntil([&] { return figure->Parent() != sofaSeat->GetNode(); }, 30));
  const float stood = engine::Time::GameTime();
  // The tolerance of 0.1 allows for about five frames of 0.02 lost at the changes between the
  // phases.
  EXPECT_NEAR(stood - sat, 24.0f, 0.1f);
  EXPECT_FALSE(animator->GetBool("rest"));
  EXPECT_LT(engine::Vector3::Distance(figure->Position(), satDownAt), 0.2f);
  EXPECT_FALSE(sofaSeat->Available) << "still reserved while the figure is inside";

  // The rest room's 2 s leave, standing; then it walks out of the door.
  const engine::Vector3 standing = figure->Position();
  // Stops just short of the 2 seconds, so the figure must still be standing. The result is not
  // needed, as the checks below speak for themselves.
  RunUntil([&] { return engine::Time::GameTime() >= stood + 1.9f; });
  EXPECT_LT(engine::Vector3::Distance(figure->Position(), standing), 0.2f) << "the agent only ends its last steps";
  EXPECT_FALSE(animator->GetBool("running"));
  // Half a second past the end of the leave, long enough for the walk to have covered more than 1.
  ASSERT_TRUE(RunUntil([&] { return engine::Time::GameTime() >= stood + 2.5f; }));
  EXPECT_GT(engine::Vector3::Distance(figure->Position(), standing), 1.0f) << "on its way to the door";
  EXPECT_TRUE(animator->GetBool("running"));

  // The seat stays reserved as long as the figure exists; it is free in the frame the figure goes.
  bool freedEarly = false;
  ASSERT_TRUE(RunUntil([&] {
    // Looked at before each step, so a seat released even one frame ahead of its figure is caught.
    // A check after the loop alone would miss it, since the seat is free by then in either case.
    if (ref && sofaSeat->Available) freedEarly = true;
    return !ref;
  }, 30));
  EXPECT_FALSE(freedEarly);
  EXPECT_TRUE(sofaSeat->Available);
  EXPECT_TRUE(inside->men.empty());
}

TEST_F(Staff, AFigureWaitsForItsRoomsBeforeItWalks) {
  MakeHeadquarters();
  // Making the figure directly skips the arrival that would give it its rooms and seat, so it has
  // none of them yet.
  engine::Node* figure = inside->Instantiate(::Quality::Normal, "骑手A");
  ASSERT_TRUE(figure);
  Character* man = figure->GetComponent<Character>();
  EXPECT_EQ(man->Name(), "骑手A");
  // 2 seconds at 0.02 a frame, far longer than the two frames after which an arriving figure is
  // already walking.
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(figure->Position(), door->Position()) << "no rooms yet";
  man->SetReceptionRoom(static_cast<ReceptionRoom*>(inside->GetRoom(T::Reception)));
  man->SetEnergyRoom(static_cast<EnergyRoom*>(inside->GetRoom(T::Sofa)));
  man->SetSeat(sofaSeat);
  // A fifth of a second is enough to leave the door once both rooms and the seat are known. The
  // check asks for movement alone, not for a particular place.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_NE(figure->Position(), door->Position());
}

}  // namespace
