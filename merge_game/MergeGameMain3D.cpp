/*
 * Runs a game of the tray, from an empty container to the settlement. OnEnable resets the shared
 * state; Update then makes a box or a requested bomb, follows the pointer with it and drops it on
 * release. nextItem is the piece waiting above the tray, isFall holds back the next box after a
 * drop, isHit pauses the making of pieces for a time, and nextBomb carries a bomb request.
 * PlayEffect shows a packed stack and sends its copy to a target, and GameOver stops play and
 * hands over the score.
 */
#include "merge_game/MergeGameMain3D.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "data/TableRows.h"
#include "foundation/MainEntry.h"
#include "foundation/MainPageController.h"
#include "foundation/ResLoadManager.h"
#include "foundation/SceneHelper.h"
#include "headquarters/Company.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/RoomBase.h"
#include "headquarters/TaskSystem.h"
#include "merge_game/AreaBomb.h"
#include "merge_game/ColorBomb.h"
#include "merge_game/FlyMove.h"
#include "merge_game/MergeGameCfg.h"
#include "merge_game/MergeGameItem3D.h"
#include "merge_game/SettlementPop.h"
#include "platform/components/Camera.h"
#include "platform/components/Collider.h"
#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Stage.h"
#include "platform/ui/UIPanel.h"
#include "town/EasyCamera.h"
#include "views/SyntheticTakeout/UI_settlement.h"

engine::Ref<MergeGameMain3D> MergeGameMain3D::_instance;

namespace {

engine::Node* Child(engine::Node* root, const char* path) { return root ? root->Find(path) : nullptr; }

// Searches depth first and tests a child before its own subtree; the root's name is not tested,
// and null means no match.
engine::Node* Descendant(engine::Node* root, const std::string& name) {
  if (!root) return nullptr;
  for (engine::Node* c : root->Children()) {
    if (c->Name() == name) return c;
    if (engine::Node* found = Descendant(c, name)) return found;
  }
  return nullptr;
}

}  // namespace

bool MergeGameMain3D::IsActive() {
  MergeGameMain3D* game = Instance();
  return game && game->GetNode() && game->GetNode()->ActiveSelf();
}

// Without a room or its data the level counts as 0. The result can be null, and GameOver then uses
// a reward of zero.
const SynthesisFoodNumberRow* MergeGameMain3D::FoodNumberRow() {
  CompanyInside* inside = CompanyInside::Instance();
  RoomBase* room = inside ? inside->GetRoom(RoomBase::RoomType::Management) : nullptr;
  const int level = room && room->data ? room->Level() : 0;
  DataManager* dm = DataManager::Instance();
  const SynthesisFoodNumberRow* row = dm ? dm->DataTablesHelper().QuerySynthesisFoodNumberRowByLevel(level) : nullptr;
  if (!row) engine::Log::Warning("MergeGame: no SynthesisFoodNumber row for management level " + std::to_string(level));
  return row;
}

void MergeGameMain3D::Awake() {
  _instance = this;
  MergeGameCfg::Config::Build();
  // Cfgs takes what Build has just set up, so the order of these two lines matters.
  Cfgs = MergeGameCfg::Config::cfg;
  engine::Node* self = GetNode();
  wall_right = Child(self, "GameObject/Wall (2)");
  wall_left = Child(self, "GameObject/Wall (3)");
  wall_bottom = Child(self, "GameObject/Wall (4)");
  if (wall_bottom) wall_bottom->SetTag("Item");
  wall_fire = Child(self, "GameObject/fire");
  tran_endline = Child(self, "GameObject/EndLine");
  if (tran_endline) tran_endline->SetTag("Dead");
  if (engine::Node* box = Child(self, "GameObject/waimaixiang")) box->SetActive(false);
  // Nothing runs until the main screen's entry enables it.
  SetEnabled(false);
  self->SetActive(false);
}

void MergeGameMain3D::OnDestroy() {
  // A game torn down before its end (the scene unloaded mid-game) must not leave the town's taps off.
  // The handle already reads null here; with no tray left no game can be on.
  if (_instance.Get() == this) _instance = nullptr;
  if (!_instance) isGame = false;
}

void MergeGameMain3D::OnEnable() {
  isGame = true;
  // Pieces and effects of the last game live in the old container, so they go with it before the
  // new one exists.
  if (engine::Node* old = itemContainer.Get()) engine::DestroyImmediate(old);
  winGameCount = 0;
  engine::Node* container = engine::Node::Create("itemContainer");
  container->SetParent(GetNode(), false);
  container->SetLocalPosition(engine::Vector3::Zero());
  const int layer = engine::Layers::NameToLayer("MergeGame");
  container->SetLayer(layer < 0 ? 0 : layer);
  itemContainer = container;
  nextGenItemTime = engine::Time::RealtimeSinceStartup();
  gameEnd = false;
  // A new game starts from an empty tray: nothing pending, falling or paused from the last one.
  nextItem = nullptr;
  rearItem = nullptr;
  _bomb = nullptr;
  isFall = false;
  isHit = false;
  timer = 0;
  nextBomb = 0;
  Drag = false;
  gameOverKey = false;
  // DropItem turns the end line off, so a game left in mid-fall would otherwise hand the next one
  // a disabled line.
  if (engine::BoxCollider* line = EndLine()) line->SetEnabled(true);
  // The backdrop shows only while the mini-game does.
  if (fgui::UIPanel* bg = bgItem.Get()) bg->SetEnabled(true);
  engine::Log::Info("MergeGame: a new game begins");
}

void MergeGameMain3D::OnDisable() {
  if (fgui::UIPanel* bg = bgItem.Get()) bg->SetEnabled(false);
}

void MergeGameMain3D::Start() {
  ResLoadManager* res = ResLoadManager::Instance();
  boxPrefab = res->GetPrefab(kFxMod);
  firePrefab = res->GetPrefab(kPackEffect);
  objAreaBomb = res->GetPrefab(kAreaBomb);
  objColorBomb = res->GetPrefab(kColorBomb);
  if (engine::Node* bg = GetNode()->GetEngine()->Find("bg")) {
    bg->SetPosition(engine::Vector3::Zero());
    auto* panel = bg->AddComponent<fgui::UIPanel>();
    panel->packageName = "SyntheticTakeout";
    panel->componentName = "Bg";
    panel->renderMode = fgui::RenderMode::ScreenSpaceOverlay;
    panel->renderCamera = std::shared_ptr<void>();
    panel->hitTestMode = fgui::HitTestMode::Raycast;
    panel->fitScreen = fgui::FitScreen::FitSize;
    panel->SetSortingOrder(3);
    if (auto ui = panel->CreateUI()) {
      ui->MakeFullScreen();
      // Hit by raycast, and nothing in the tray casts at it: the backdrop never takes a press.
      ui->SetTouchable(false);
    }
    bgItem = panel;
    if (engine::Node* first = bg->GetChild(0))
      if (engine::Node* inner = first->GetChild(0)) {
        const int tfui = engine::Layers::NameToLayer("TFUI");
        inner->SetLayer(tfui < 0 ? 0 : tfui);
      }
  }
  Extent = 0.65f;
}

engine::BoxCollider* MergeGameMain3D::EndLine() const {
  return tran_endline ? tran_endline->GetComponent<engine::BoxCollider>() : nullptr;
}

bool MergeGameMain3D::EndLineOn() const {
  const engine::BoxCollider* line = EndLine();
  return line && line->Enabled();
}

void MergeGameMain3D::PlaceWalls(int width, int height) {
  // Holds both width and height; Update compares against it and places the walls again when either
  // changes.
  lastSceneHeight = {static_cast<float>(width), static_cast<float>(height)};
  engine::Camera* cam = SceneHelper::SmallGameCamera();
  auto world = [cam](int x, int y) {
    if (!cam) return engine::Vector3::Zero();
    engine::RaycastHit hit;
    const engine::Ray ray = cam->ScreenPointToRay({static_cast<float>(x), static_cast<float>(y), 0});
    // Accepts hits on the screen plane alone, so pieces or walls in front of it don't count. A
    // miss, or no camera, gives the origin.
    const bool found = engine::Physics::Raycast(ray, hit, 1000.0f, [](const engine::Collider& c) {
      return c.GetNode() && c.GetNode()->Name() == kScreenPlane;
    });
    return found ? hit.point : engine::Vector3::Zero();
  };
  auto place = [](const engine::Ref<engine::Node>& n, engine::Vector3 p) {
    if (n) n->SetPosition(p);
  };
  // Screen pixels decide the places: at 1080 by 1920 the side walls come from x 81 and 999 at y
  // 960, the bottom from (540, 250) and the end line from (540, 1280), each then shifted in world
  // units.
  place(wall_left, world(81, height / 2) - engine::Vector3{0.5f, 0, 0});
  place(wall_right, world(width - 81, height / 2) + engine::Vector3{0.5f, 0, 0});
  place(wall_bottom, world(width / 2, 250) - engine::Vector3{0, 0.5f, 0});
  place(wall_fire, world(width / 2, 270) - engine::Vector3{0, 0.5f, 0});
  place(tran_endline, world(width / 2, 2 * height / 3) + engine::Vector3{0, 0.15f, 0});
  engine::Physics::SyncTransforms();
}

void MergeGameMain3D::Update() {
  const int w = engine::Screen::Width(), h = engine::Screen::Height();
  // Runs ahead of the gameEnd test, so the walls follow a resized screen even after the game is
  // over.
  if (lastSceneHeight.x != static_cast<float>(w) || lastSceneHeight.y != static_cast<float>(h)) PlaceWalls(w, h);
  if (gameEnd) return;
  if (isHit) {
    // No piece or bomb is made during this pause, though a piece already waiting can still be
    // dragged. The frame that ends the pause makes nothing either; the next one can.
    timer += engine::Time::DeltaTime();
    if (timer >= Time_StopCheck) {
      isHit = false;
      timer = 0;
    }
  } else if (nextBomb == -1 || (nextBomb == 1 && !isFall)) {
    // nextBomb 1 asks for an area bomb and waits until nothing falls; -1 asks for a colour bomb
    // and doesn't wait for that. The bomb takes the waiting piece's place and cancels a drag, so
    // the player must press again.
    if (engine::Node* pending = nextItem.Get()) engine::DestroyImmediate(pending);
    if (BombBase* bomb = _bomb.Get()) engine::DestroyImmediate(bomb);
    nextItem = nullptr;
    Drag = false;
    GenBomb(nextBomb == 1);
  } else if (!nextItem && !isFall) {
    GenNewItem();
  }
  HandlePress();
  if (Drag) {
    DragItem(engine::Input::MousePosition());
    if (!engine::Input::GetMouseButton(0)) {
      Drag = false;
      DropItem();
    }
  }
}

void MergeGameMain3D::HandlePress() {
  // The button-down test holds on the frame of the press alone, so a press refused below isn't
  // tried again while the button stays down.
  if (Drag || !engine::Input::GetMouseButtonDown(0)) return;
  if (!nextItem) {
    engine::Log::Info("MergeGame: press ignored, no box is waiting");
    return;
  }
  // DropItem sets nextGenItemTime ahead by kDropDelay, so after a drop the wait is kDropDelay +
  // kPressDelay; in a new game it is kPressDelay.
  if (engine::Time::RealtimeSinceStartup() <= nextGenItemTime + kPressDelay) {
    engine::Log::Info("MergeGame: press ignored, too soon after the last drop");
    return;
  }
  if (fgui::Stage::inst().isTouchOnUI()) {
    engine::Log::Info("MergeGame: press ignored, it is on the UI");
    return;
  }
  Drag = true;
  engine::Log::Info("MergeGame: dragging " + nextItem->Name());
}

void MergeGameMain3D::GenNewItem() {
  // Each early return leaves nextItem null, so Update tries again on the next frame.
  if (Cfgs.empty() || !itemContainer) return;
  auto [group, element] = DrawElement(Cfgs);
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!element || !loader) return;
  engine::Node* copy = loader->Instantiate(*element, itemContainer.Get());
  if (!copy) return;
  auto* item = copy->AddComponent<MergeGameItem3D>();
  item->Init(MergeGameItemGroup3D::NameOf(element), group, false);
  copy->SetLocalPosition({0, kPendingHeight, 0});
  if (auto* box = copy->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
  nextItem = copy;
}

void MergeGameMain3D::GenBomb(bool isAreaBomb) {
  // Cleared before the checks, so a request that fails is dropped and Update goes back to making
  // boxes.
  nextBomb = 0;
  const MergeTemplate& tpl = isAreaBomb ? objAreaBomb : objColorBomb;
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!tpl || !loader || !itemContainer) {
    engine::Log::Warning("MergeGame: no bomb template");
    return;
  }
  engine::Node* copy = loader->Instantiate(*tpl, itemContainer.Get());
  if (!copy) return;
  BombBase* bomb = isAreaBomb ? static_cast<BombBase*>(copy->AddComponent<AreaBomb>())
                              : static_cast<BombBase*>(copy->AddComponent<ColorBomb>());
  nextItem = copy;
  // The bomb is both nextItem, which DragItem moves, and _bomb, which tells DropItem to fire a
  // bomb and not a box.
  _bomb = bomb;
  if (MainPageController* page = MainPageController::Instance()) {
    page->ClearText();
    if (isAreaBomb) page->ChangeAreaText();
    else page->ChangeColorText();
  }
  copy->SetLocalPosition({0, kPendingHeight, 0});
  copy->SetLocalScale(engine::Vector3::One() * 5.0f);
  engine::Log::Info(std::string("MergeGame: ") + (isAreaBomb ? "area" : "colour") + " bomb ready");
}

void MergeGameMain3D::DragItem(engine::Vector2 pointer) {
  engine::Camera* cam = SceneHelper::SmallGameCamera();
  engine::Node* pending = nextItem.Get();
  if (!cam || !pending) return;
  const engine::Ray ray = cam->ScreenPointToRay({pointer.x, pointer.y, 0});
  // The point kDragDepth in front of the camera, along its view direction.
  const float along = engine::Vector3::Dot(ray.direction, cam->GetNode()->Forward());
  // The distance along the ray is the depth divided by the dot product: at 0.8, a depth of 4 needs
  // 5 along the ray. A ray nearly square to the view, or pointing back, uses kDragDepth as it is,
  // which avoids dividing by about zero.
  const engine::Vector3 world = ray.GetPoint(along > 1e-4f ? kDragDepth / along : kDragDepth);
  const engine::Vector3 local = GetNode()->InverseTransformPoint(world);
  // With Extent at 0.65, x stays between -0.55 and 0.55, so 0.9 becomes 0.55. Extent must be at
  // least 0.1, or the bounds cross and std::clamp is undefined.
  const float x = std::clamp(local.x, 0.1f - Extent, Extent - 0.1f);
  pending->SetLocalPosition({x, kPendingHeight, 0});
}

void MergeGameMain3D::DropItem() {
  // Nothing waiting: a drop would leave the game waiting for a fall that never comes.
  if (!nextItem) {
    engine::Log::Info("MergeGame: release ignored, no box is waiting");
    return;
  }
  // The line goes off as the fall begins, so the dropped piece can't trip it on the way down.
  if (engine::BoxCollider* line = EndLine()) line->SetEnabled(false);
  gameOverKey = false;
  // Until this is cleared Update makes neither a box nor an area bomb, so whatever ends a fall
  // must reset it.
  isFall = true;
  if (MainPageController* page = MainPageController::Instance()) page->ClearText();
  const float now = engine::Time::RealtimeSinceStartup();
  // Tested first because nextItem points at the bomb's object too.
  if (BombBase* bomb = _bomb.Get()) {
    bomb->Fire();
    nextGenItemTime = now + kDropDelay;
    rearItem = bomb->GetNode();
    _bomb = nullptr;
    engine::Log::Info("MergeGame: bomb dropped");
  } else if (engine::Node* pending = nextItem.Get()) {
    if (auto* item = pending->GetComponent<MergeGameItem3D>()) item->Fire();
    nextGenItemTime = now + kDropDelay;
    rearItem = pending;
    engine::Log::Info("MergeGame: dropped " + pending->Name());
  }
  nextItem = nullptr;
}

void MergeGameMain3D::SetParam(Rest*, int count, bool) {
  // OnEnable sets the count to 0, so a count given here lasts only when this call comes after it.
  winGameCount = count;
  // A zero size matches no real screen, which makes the next Update place the walls again.
  lastSceneHeight = engine::Vector2();
}

void MergeGameMain3D::DestroyItemGroup(const MergeGameItemGroup3D* type) {
  if (!itemContainer || !type) return;
  // Compares group objects, not names, and spares the box still waiting above the tray.
  for (MergeGameItem3D* item : itemContainer->GetComponentsInChildren<MergeGameItem3D>(true))
    if (item->group.get() == type && item->GetNode() != nextItem.Get()) item->DestroyByColorBomb();
}

void MergeGameMain3D::PlayEffect(MergeGameItem3D* box) {
  if (!box) return;
  engine::Node* self = GetNode();
  engine::Node* boxNode = box->GetNode();
  // The effects go with the tray, so the next game's new tray takes them away.
  engine::Node* holder = itemContainer ? itemContainer.Get() : self;
  meshHigh = MergeGameItem3D::MeshHeight(self);
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  engine::Ref<engine::Node> copy;
  if (boxPrefab && loader) copy = loader->Instantiate(*boxPrefab, boxNode->Position(), self->Rotation(), holder);
  // The copy above has the box's old place and the fire below gets the lowered one: with the box
  // at y 1.2 and meshHigh 0.3, they are at 1.2 and 0.9.
  boxNode->SetPosition(boxNode->Position() - engine::Vector3{0, meshHigh, 0});
  if (firePrefab && loader)
    if (engine::Node* fire = loader->Instantiate(*firePrefab, boxNode->Position(), self->Rotation(), holder)) {
      if (auto* ps = fire->GetComponentInChildren<engine::ParticleSystem>(true)) ps->Play();
      engine::Destroy(fire, 1.5f);
    }
  if (engine::Node* c = copy.Get()) {
    c->SetLocalScale(engine::Vector3::One());
    for (engine::Node* child : c->Children()) child->SetLocalScale(engine::Vector3::One());
    c->SetLocalEulerAngles({-90, 0, 0});
    // The particles show the packed stack's own mesh and material.
    auto* shown = c->GetComponentInChildren<engine::MeshRenderer>(true);
    auto* from = boxNode->GetComponentInChildren<engine::MeshRenderer>(true);
    if (shown && from) {
      shown->SetMesh(from->Mesh());
      shown->SetMeshSize(from->MeshSize());
      shown->SetMaterial(from->Material());
    }
  }
  engine::Log::Info("MergeGame: packed " + boxNode->Name());
  StartCoroutine(FlyToTarget(copy));
}

engine::Routine MergeGameMain3D::FlyToTarget(engine::Ref<engine::Node> copy) {
  // Comes first, so a packed stack is rewarded even when there is no copy to fly.
  Reward();
  FlyMove* fly = copy ? copy->AddComponent<FlyMove>() : nullptr;
  engine::Ref<FlyMove> flying = fly;
  co_yield engine::WaitForSeconds{0.5f};
  engine::Node* target = Descendant(GetNode(), "BoxTarget");
  // A new game can destroy the copy with the old container during the wait; the handles then read
  // null and the flight is left out.
  if (!flying || !copy) co_return;
  flying->Set(target, 1.0f, [copy] {
    if (copy) engine::Destroy(copy.Get());
  });
}

void MergeGameMain3D::GameOver() {
  // A second call would count the game twice and build another settlement.
  if (gameEnd) {
    engine::Log::Info("MergeGame: the game is already over");
    return;
  }
  if (engine::Camera* town = SceneHelper::MainCamera())
    if (auto* rig = town->GetNode()->GetComponent<EasyCamera>()) rig->SetDistance(30, false);
  MainPageController::ViewClosed = true;
  if (Company* company = Company::Instance()) company->SetMergeGameCount(company->MergeGameCount() + 1);
  gameEnd = true;
  Drag = false;
  const SynthesisFoodNumberRow* row = FoodNumberRow();
  const Money once = row ? row->PackageReward : Money(0);
  engine::Log::Info("MergeGame: game over with " + std::to_string(winGameCount) + " points");
  settlement = std::make_shared<SettlementPop>(SyntheticTakeout::UI_settlement::CreateInstance(), once, winGameCount);
  // Listeners get 1 for a score above 0 and 0 otherwise, not the score itself: 12 points raise 1.
  if (RewardCount.Count() > 0) RewardCount.Raise(winGameCount > 0 ? 1 : 0);
  isGame = false;
  if (TaskSystem* tasks = TaskSystem::Instance()) tasks->FoodBoxClearCount = winGameCount;
}
