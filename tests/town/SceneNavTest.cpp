// The level scenes as riders and staff figures walk them: each scene's navigation surface bakes a
// mesh on which the spawn point reaches every arrival point, no walkable plate runs under a
// building, and every building carries the objects its component looks for.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SceneConfig.h"
#include "foundation/SceneHelper.h"
#include "headquarters/CompanyRoomSeat.h"
#include "platform/assets/Assets.h"
#include "platform/components/Camera.h"
#include "platform/components/Collider.h"
#include "platform/components/Geometry.h"
#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "tests/town/SceneNavWorld.h"
#include "town/Building.h"

namespace {

using scenenav::LoadedScene;

// Loads each town scene and the headquarters interior through LoadedScene and checks them by node
// name, geometry, path queries and simulated taps. Buildings collects the nodes of a town, from
// which TownTargets derives points to walk to and TappableBuildings the boxes to tap; Unreachable
// then tests the points against the baked mesh, so BuildNavMesh has to run first. The node names
// and paths spelled out here are part of what is tested: renaming a node in a scene breaks the
// lookup. Faults are gathered as text, so one failure lists all those found in a scene.
struct Target {
  std::string name;
  engine::Vector3 position;
};

// Holds plain pointers to nodes the loaded scene owns, so it must not outlive that scene.
// Residential buildings are flattened into one list without their groups.
struct TownBuildings {
  std::vector<engine::Node*> branches, restaurants, residents;
};

TownBuildings Buildings(engine::Engine& engine) {
  TownBuildings out;
  // All areas are siblings of the first one, so its parent leads to the others however many a town
  // has.
  engine::Node* areas = engine.Find("区域1Tree")->Parent();
  for (engine::Node* tree : areas->Children()) {
    // Cuts the area's number out of the name. The sizes are in bytes: in UTF-8 the two characters
    // in front take 6, so 区域12Tree has 12 bytes, 12 - 10 = 2 are kept from position 6, and the
    // result is "12".
    const std::string i = tree->Name().substr(std::string("区域").size(), tree->Name().size() - std::string("区域Tree").size());
    out.branches.push_back(tree->Find("区域" + i));
    for (engine::Node* shop : tree->Find("商店")->Children()) out.restaurants.push_back(shop);
    for (engine::Node* group : tree->Find("居民楼")->Children())
      for (engine::Node* home : group->Children()) out.residents.push_back(home);
  }
  return out;
}

// Every building with a tap collider: branches, restaurants, residential buildings, the headquarters.
std::vector<engine::Node*> TappableBuildings(engine::Engine& engine) {
  // Starts from the branches and appends the rest; the headquarters is not part of an area and is
  // added by its own name.
  TownBuildings b = Buildings(engine);
  std::vector<engine::Node*> all = b.branches;
  all.insert(all.end(), b.restaurants.begin(), b.restaurants.end());
  all.insert(all.end(), b.residents.begin(), b.residents.end());
  all.push_back(engine.Find("公司"));
  return all;
}

// Where riders go: every branch, restaurant and residential building, the headquarters' own arrival
// point and the spawn points of its four exterior models (riders go home to whichever is current),
// and the roads (incident visitors walk to a road's own position).
std::vector<Target> TownTargets(engine::Engine& engine) {
  std::vector<Target> out;
  TownBuildings b = Buildings(engine);
  for (const auto* list : {&b.branches, &b.restaurants, &b.residents})
    for (engine::Node* n : *list) out.push_back({n->Name(), LoadedScene::AsBuilding(n)->ArrivePosWorld()});
  engine::Node* company = engine.Find("公司");
  out.push_back({"公司", LoadedScene::AsBuilding(company)->ArrivePosWorld()});
  for (int k = 1; k <= 4; ++k) {
    // The number appears twice in the path: for k = 2 it is 公司外观2/出生点 (2).
    engine::Node* spawn = company->Find(fmt::format("公司外观{}/出生点 ({})", k, k));
    EXPECT_TRUE(spawn) << "spawn point of exterior model " << k;
    // A missing point has already been reported above; leaving it out lets the other targets still
    // be checked.
    if (spawn) out.push_back({spawn->Path(), spawn->Position()});
  }
  for (engine::Node* road : engine.Find("区域1road")->Parent()->Children())
    out.push_back({road->Name(), LoadedScene::AsBuilding(road)->ArrivePosWorld()});
  return out;
}

// Every target has a path from `start` that ends within `reach` of it; returns the unreachable ones.
std::vector<std::string> Unreachable(const engine::NavMesh& mesh, engine::Vector3 start,
                                     const std::vector<Target>& targets, float reach, Target* farthest) {
  std::vector<std::string> failed;
  // Below any real length, so that even a path of length 0 sets the farthest target.
  float longest = -1;
  std::vector<engine::Vector3> corners;
  for (const Target& t : targets) {
    // Finding a path is not enough, because it may end short of the target. That is why the
    // distance from its last corner is measured next.
    if (!mesh.FindPath(start, t.position, corners)) {
      failed.push_back(t.name + " (no path)");
      continue;
    }
    const float miss = engine::Vector3::Distance(corners.back(), t.position);
    if (miss >= reach) failed.push_back(fmt::format("{} (path ends {:.2f} away)", t.name, miss));
    float length = 0;
    // Adds up the straight stretches between corners: (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
    // This is the walked length, not the direct distance of 5.
    for (std::size_t k = 1; k < corners.size(); ++k) length += engine::Vector3::Distance(corners[k - 1], corners[k]);
    // Only targets with a path get here, including those whose path ends too far away. Callers
    // that do not need the farthest one pass null.
    if (farthest && length > longest) {
      longest = length;
      *farthest = t;
    }
  }
  return failed;
}

// Bounds along the world's x and z axes, with x0 <= x1 and z0 <= z1 once filled. Height is left
// out.
struct Rect {
  float x0, x1, z0, z1;
};

// The ground footprint of a box collider in world space.
Rect Footprint(const engine::BoxCollider& box) {
  const engine::Node* node = box.GetNode();
  const engine::Vector3 h = box.Size() * 0.5f, c = box.Center();
  // Starts inside out so that the first corner sets all four bounds.
  Rect r{1e9f, -1e9f, 1e9f, -1e9f};
  // The three low bits of i choose the sign on x, y and z: i = 5 is +x, -y, +z. All eight corners
  // are needed, since a rotated node can make any of them the outermost.
  for (int i = 0; i < 8; ++i) {
    engine::Vector3 p = node->TransformPoint({c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y),
                                              c.z + ((i & 4) ? h.z : -h.z)});
    // For a turned box this is the surrounding rectangle, larger than the box itself: a 10 x 10
    // square turned by 45 degrees covers about 14.1 x 14.1. Overlap can therefore report a clash
    // at a corner the box does not fill.
    r = {std::min(r.x0, p.x), std::max(r.x1, p.x), std::min(r.z0, p.z), std::max(r.z1, p.z)};
  }
  return r;
}

// The ranges must share more than the slack on both axes. Spans 0..10 and 10..20 do not overlap,
// since 10.01 < 10 is false; 0..10 and 9.98..20 do, since 9.99 < 10.
bool Overlap(const Rect& a, const Rect& b) {
  constexpr float kSlack = 0.01f;  // touching edges are fine
  return a.x0 + kSlack < b.x1 && b.x0 + kSlack < a.x1 && a.z0 + kSlack < b.z1 && b.z0 + kSlack < a.z1;
}

// N of a name ending in "_v" and the digits of N; -1 for any other name.
int VariantNumber(const std::string& name) {
  // The last "_v" counts, so an earlier one in the name does no harm. "shop_v12" gives 12, while
  // "shop_v" and "shop_v1b" give -1. The digits must fit an int.
  const std::size_t at = name.rfind("_v");
  if (at == std::string::npos || at + 2 == name.size()) return -1;
  const std::string digits = name.substr(at + 2);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(digits);
}

// Puts each item on its own indented line, starting with a line break so that the list stands
// below the message in front of it.
std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += "\n  " + s;
  return out;
}

}  // namespace

TEST(TownSceneNav, EveryArrivalPointIsReachableFromTheSpawnPoint) {
  for (const std::string& town : SceneConfig::SceneList) {
    SCOPED_TRACE(town);
    LoadedScene s(town);
    ASSERT_TRUE(s.Loaded()) << s.Error();
    engine::NavMeshSurface* surface = s.Surface();
    ASSERT_TRUE(surface) << "the town scene has a navigation surface";
    // The mesh is baked here from the loaded scene; the sampling and path queries below depend on
    // it.
    ASSERT_TRUE(surface->BuildNavMesh());
    engine::Node* spawn = s.engine.Find("公司/出生点");
    ASSERT_TRUE(spawn);
    engine::Vector3 onMesh;
    // Sampling moves the point to the mesh, so the distance to the original tells whether the
    // spawn point itself is on walkable ground.
    ASSERT_TRUE(surface->Mesh().SamplePosition(spawn->Position(), onMesh));
    EXPECT_LT(engine::Vector3::Distance(onMesh, spawn->Position()), 0.5f) << "the spawn point stands on the mesh";

    const std::vector<Target> targets = TownTargets(s.engine);
    Target farthest;
    const auto failed = Unreachable(surface->Mesh(), spawn->Position(), targets, 2.0f, &farthest);
    EXPECT_TRUE(failed.empty()) << failed.size() << " of " << targets.size() << " unreachable:" << Join(failed);

    // A rider walks the longest of those paths on game time and arrives.
    engine::Node* rider = s.engine.CreateNode("Rider");
    rider->SetPosition(spawn->Position());
    auto* agent = rider->AddComponent<engine::NavMeshAgent>();
    agent->SetSpeed(60);
    // So high that the rider is at full speed almost at once, and the walk takes little more than
    // length divided by speed.
    agent->SetAcceleration(99999);
    ASSERT_TRUE(agent->SetDestination(farthest.position)) << farthest.name;
    // Ends when the agent has no path left. The frame limit keeps a rider that gets stuck from
    // looping for ever; the distance check then fails with the target's name.
    for (int frame = 0; frame < 3000 && agent->HasPath(); ++frame) s.engine.Step(LoadedScene::kFrame);
    EXPECT_LT(engine::Vector3::Distance(rider->Position(), farthest.position), 2.0f) << "walking to " << farthest.name;
  }
}

TEST(TownSceneNav, NoWalkablePlateRunsUnderABuilding) {
  for (const std::string& town : SceneConfig::SceneList) {
    SCOPED_TRACE(town);
    LoadedScene s(town);
    ASSERT_TRUE(s.Loaded()) << s.Error();
    ASSERT_TRUE(s.Surface());
    // The walkable plates are the box colliders on and below the surface's node.
    const auto plates = s.Surface()->GetNode()->GetComponentsInChildren<engine::BoxCollider>();
    // With no plates the loops below would find no clash and the test would prove nothing.
    ASSERT_FALSE(plates.empty());
    const std::vector<engine::Node*> all = TappableBuildings(s.engine);
    std::vector<std::string> clashes;
    for (engine::Node* building : all) {
      auto* box = building->GetComponent<engine::BoxCollider>();
      ASSERT_TRUE(box) << building->Name();
      // Each building is held against each plate. Kinship in either direction is reported before
      // the footprints are compared, so a pair gives one fault at most. Since footprints ignore
      // height, a plate well above or below a building counts as well.
      for (const engine::BoxCollider* plate : plates)
        if (plate->GetNode()->IsChildOf(building) || building->IsChildOf(plate->GetNode()))
          clashes.push_back(building->Name() + " is inside the walkable network");
        else if (Overlap(Footprint(*box), Footprint(*plate)))
          clashes.push_back(building->Name() + " stands on " + plate->GetNode()->Name());
    }
    EXPECT_TRUE(clashes.empty()) << Join(clashes);
  }
}

TEST(TownSceneObjects, BuildingsCarryWhatTheirComponentsLookFor) {
  for (const std::string& town : SceneConfig::SceneList) {
    SCOPED_TRACE(town);
    LoadedScene s(town);
    ASSERT_TRUE(s.Loaded()) << s.Error();
    TownBuildings b = Buildings(s.engine);
    std::vector<std::string> faults;
    // Compares the building component's own slots with the scene: slots count from 0 and models
    // from 1, so slot k - 1 must hold the node named model{k}. An empty slot is reported as
    // "nothing".
    auto slotsAreModels = [&](engine::Node* n) {
      Building* building = LoadedScene::AsBuilding(n);
      for (int k = 1; k <= 4; ++k) {
        engine::Node* slot = building->modelSwitcher[k - 1].Get();
        if (!slot || slot->Name() != fmt::format("model{}", k))
          faults.push_back(fmt::format("{}: level-model slot {} holds {}", n->Name(), k, slot ? slot->Name() : "nothing"));
      }
    };
    // Accepts null, so a node that was not found simply reads as having no effect.
    auto particlesBelow = [](engine::Node* n) {
      return n && !n->GetComponentsInChildren<engine::ParticleSystem>(true).empty();
    };
    for (engine::Node* rest : b.branches) {
      slotsAreModels(rest);
      if (!rest->Find("UITarget/BuildUI")) faults.push_back(rest->Name() + ": no UITarget/BuildUI");
      if (!rest->Find("wangdianchushi")) faults.push_back(rest->Name() + ": no construction site");
      bool effect = false;
      // One child with a particle system on it or below it is enough, whatever its name.
      for (engine::Node* c : rest->Children()) effect = effect || particlesBelow(c);
      if (!effect) faults.push_back(rest->Name() + ": no particle effect among its children");
    }
    for (engine::Node* shop : b.restaurants) {
      slotsAreModels(shop);
      for (int k = 1; k <= 4; ++k) {
        // A shop without a direct child of this name is passed over here. The count of two
        // includes the zhaopai when it hangs directly under the model, hence the demand for a
        // second child.
        engine::Node* model = shop->Find(fmt::format("model{}", k));
        if (model && (!model->Find("zhaopai") || model->Children().size() < 2))
          faults.push_back(fmt::format("{}: model{} needs a zhaopai and a second child", shop->Name(), k));
      }
      if (!shop->Find("Hud")) faults.push_back(shop->Name() + ": no Hud");
      engine::Node* sign = shop->Find("effectSign");
      // Only the first child of the sign is examined, so the order of its children matters.
      if (!sign || sign->Children().empty() || !particlesBelow(sign->Children()[0]))
        faults.push_back(shop->Name() + ": effectSign has no particle system on a child");
      // Here the particle system must sit on the named node itself; one further down does not
      // count.
      for (const char* fx : {"Fx_Flow", "Fx_Particle"}) {
        engine::Node* n = shop->Find(fx);
        if (!n || !n->GetComponent<engine::ParticleSystem>()) faults.push_back(shop->Name() + ": no " + fx + " particle system");
      }
      std::vector<int> variants;
      for (engine::Node* c : shop->Children())
        if (int n = VariantNumber(c->Name()); n >= 0) variants.push_back(n);
      // Sorting makes the order in the scene irrelevant. A missing, repeated or extra number still
      // shows: 1, 2, 2, 4 differs from 1, 2, 3, 4.
      std::sort(variants.begin(), variants.end());
      if (variants != std::vector<int>{1, 2, 3, 4}) faults.push_back(shop->Name() + ": variants are not _v1.._v4");
    }
    for (engine::Node* home : b.residents) {
      engine::Node* root = home->Find("Root_Minju");
      if (!root || !root->GetComponent<engine::MeshRenderer>()) faults.push_back(home->Name() + ": no Root_Minju model");
    }
    EXPECT_TRUE(faults.empty()) << Join(faults);
  }
}

// The town camera centred on a building, as the game centres it after a build or a signing, sees the
// building itself at the middle of the screen: nothing in front takes the tap.
TEST(TownSceneTaps, TheCameraCentredOnABuildingTapsThatBuilding) {
  for (const std::string& town : SceneConfig::SceneList) {
    SCOPED_TRACE(town);
    LoadedScene s(town);
    ASSERT_TRUE(s.Loaded()) << s.Error();
    engine::Node* camNode = s.engine.Find("Main Camera");
    ASSERT_TRUE(camNode);
    auto* camera = camNode->GetComponent<engine::Camera>();
    ASSERT_TRUE(camera);
    // The step from a building's centre back to the camera: 70 units against the viewing
    // direction, turned into world space. Only the camera's position changes in the loop, never
    // its rotation, so one computation serves all buildings.
    const engine::Vector3 back = camNode->TransformDirection({0, 0, -70});
    const std::vector<engine::Node*> all = TappableBuildings(s.engine);
    std::vector<std::string> hidden;
    for (engine::Node* building : all) {
      auto* box = building->GetComponent<engine::BoxCollider>();
      const engine::Vector3 centre = building->TransformPoint(box->Center());
      camNode->SetPosition(centre + back);
      // The camera has just been moved by hand with no engine step in between, so the physics side
      // is brought up to date before the pick.
      engine::Physics::SyncTransforms();
      const engine::Vector3 screen = camera->WorldToScreenPoint(centre);
      engine::RaycastHit hit;
      // The collider hit must sit on the building's own node. A collider on one of its children is
      // reported as hiding it, just like a foreign one.
      if (!engine::InputSystem::PickCollider({screen.x, screen.y}, hit) || !hit.collider)
        hidden.push_back(building->Name() + ": nothing under the point");
      else if (hit.collider->GetNode() != building)
        hidden.push_back(building->Name() + " behind " + hit.collider->GetNode()->Name());
    }
    EXPECT_TRUE(hidden.empty()) << Join(hidden);
  }
}

TEST(HeadquartersScene, RestRoomsHoldJumpingPointsAndSeatsThatFiguresReach) {
  LoadedScene s("gongsishinei");
  ASSERT_TRUE(s.Loaded()) << s.Error();
  engine::Node* rooms = s.engine.Find("公司内部/Room");
  ASSERT_TRUE(rooms);
  std::vector<Target> targets;
  struct RestRoom {
    const char* room;
    const char* jumpingPoint;
  };
  // Each rest room is paired with the path, below the room, of the object that serves as its
  // jumping point; both must match the scene exactly.
  for (const RestRoom& r : {RestRoom{"沙发室", "墙面/SM_Bld_Floor_Carpet_01 (122)"},
                            RestRoom{"街机室", "墙面/SM_Bld_Floor_Carpet_01 (60)"},
                            RestRoom{"桑拿室", "墙面/SM_Bld_Door_02 (1)"}, RestRoom{"水疗室", "墙面/SM_Bld_Door_02 (2)"}}) {
    SCOPED_TRACE(r.room);
    engine::Node* room = rooms->Find(r.room);
    ASSERT_TRUE(room);
    engine::Node* jump = room->Find(r.jumpingPoint);
    ASSERT_TRUE(jump);
    targets.push_back({std::string(r.room) + "/" + r.jumpingPoint, jump->Position()});
    for (int lv = 1; lv <= 4; ++lv) {
      // The number is padded to two digits: 等级01 to 等级04.
      engine::Node* group = room->Find(fmt::format("等级{:02}", lv));
      ASSERT_TRUE(group) << lv;
      const auto seats = group->GetComponentsInChildren<CompanyRoomSeat>(true);
      EXPECT_FALSE(seats.empty()) << "furniture group " << lv << " adds seats";
      for (CompanyRoomSeat* seat : seats) {
        // Seats hang directly under their group: a seat is offered only while its parent shows.
        EXPECT_EQ(seat->GetNode()->Parent(), group) << seat->GetNode()->Path();
        // Figures are sent to this child and not to the seat's own position, so each seat must
        // have one.
        engine::Node* arrive = seat->GetNode()->Find("ArriveTarget");
        ASSERT_TRUE(arrive) << seat->GetNode()->Path();
        targets.push_back({arrive->Path(), arrive->Position()});
      }
    }
  }
  // One more destination outside the four rest rooms, checked together with the seats.
  engine::Node* desk = rooms->Find("外观装潢/等级01/SM_Prop_Desk_06");
  ASSERT_TRUE(desk);
  targets.push_back({desk->Path(), desk->Position()});

  engine::NavMeshSurface* surface = s.Surface();
  ASSERT_TRUE(surface) << "the interior has a navigation surface";
  // The targets gathered above are plain positions, so collecting them before the bake is fine;
  // only the path queries need the mesh.
  ASSERT_TRUE(surface->BuildNavMesh());
  engine::Node* door = s.engine.Find("公司内部/公司外部/入口/CubeBorn");
  ASSERT_TRUE(door);
  // All paths start at the entrance. No figure walks here, so the farthest target is not asked
  // for.
  const auto failed = Unreachable(surface->Mesh(), door->Position(), targets, 2.0f, nullptr);
  EXPECT_TRUE(failed.empty()) << Join(failed);
}
