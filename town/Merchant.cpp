/*
 * Runs one restaurant of the town, from an unsigned building with a bubble, through signing and
 * upgrades, to cooking and handing over orders. Awake finds its table row and save data, and Start
 * either sets it to work or offers it for signing. At work, three routines share the order list in
 * the save data: one adds orders, one cooks them, one calls riders when the restaurant's turn
 * comes in the city's InviteQueue. A rider who arrives runs DeliverymanArrive, which empties
 * finished orders into the bag. Signing and upgrading go through one popup helper that runs the
 * paid action first and the follow-up after the popup has closed.
 */
#include "town/Merchant.h"

#include <algorithm>
#include <utility>

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "delivery/DeliveryRider.h"
#include "delivery/DeliverymanMgr.h"
#include "foundation/LogSection.h"
#include "foundation/MainPageController.h"
#include "foundation/ResLoadManager.h"
#include "foundation/SceneHelper.h"
#include "foundation/ui/Hud.h"
#include "foundation/ui/SimpleUI.h"
#include "headquarters/Company.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/RoomBase.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/animation/Animator.h"
#include "platform/components/Camera.h"
#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/device/Random.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UI.h"
#include "town/CityManger.h"
#include "town/EasyCamera.h"
#include "town/HudMerchantHead.h"
#include "town/HudMerchantPop.h"
#include "town/ObjectSwitcher.h"
#include "town/SceneBuildingGroup.h"
#include "town/Resident.h"
#include "town/SceneQuery.h"
#include "town/ShowByShopLevel.h"
#include "town/TownWallet.h"
#include "town/ZhaoPaiConfig.h"
#include "views/Popup/UI_ConstructionAndContractingPopup.h"

namespace {

// Nodes of this name in the residents' group are the ones shrunk and popped up after a signing.
constexpr const char* kResidentRoot = "Root_Minju";
constexpr const char* kPopupIcon = "ui://n16w4m5pgbef4p";
constexpr const char* kSignSwitcher = "ui://sn18zihkqqq94a";
constexpr const char* kUpgradeSwitcher = "ui://sn18zihkqb9d2w";
constexpr const char* kPackTemplate = "Prefabs/DeliveryPack";

DataTablesHelper* Tables() {
  DataManager* town = DataManager::Instance();
  return town ? &town->DataTablesHelper() : nullptr;
}

// Returns a copy, so levelCfg does not point into the tables. Without a row the restaurant neither
// cooks nor offers an upgrade.
std::optional<RestaurantUpgradeRow> UpgradeRow(int shopLevel) {
  DataTablesHelper* t = Tables();
  const RestaurantUpgradeRow* row = t ? t->QueryRestaurantUpgradeRowByLevel(shopLevel) : nullptr;
  return row ? std::optional<RestaurantUpgradeRow>(*row) : std::nullopt;
}

// The management room's level; 0 while the headquarters interior or its room is not up.
int ManagementLevel() {
  CompanyInside* inside = CompanyInside::Instance();
  RoomBase* room = inside ? inside->GetRoom(RoomBase::RoomType::Management) : nullptr;
  return room && room->data ? room->Level() : 0;
}

// A bubble or popup needs its UI package; a run without the UI packages has none.
bool HasPackage(const char* name) { return fgui::UIPackage::GetByName(name) != nullptr; }

// The bubble's height over the restaurant by cuisine.
std::optional<float> HudHeight(const std::string& category) {
  static const std::map<std::string, float> kHeights = {
      {"法式", 28}, {"英式", 25}, {"面食中餐", 30}, {"泰式", 25}, {"饮品", 30},  {"日式", 30},
      {"甜品", 27}, {"南美式", 30}, {"饭食中餐", 25}, {"美式", 25}, {"意式", 30}, {"韩式", 28},
  };
  auto it = kHeights.find(category);
  // For a cuisine not listed there is no height, and PlaceHud leaves the panel where it stands.
  return it == kHeights.end() ? std::nullopt : std::optional<float>(it->second);
}

// Lists the node itself first, then its children depth first. The handles are weak, so a node
// destroyed later reads as null.
void CollectTree(engine::Node* node, std::vector<engine::Ref<engine::Node>>& out) {
  out.emplace_back(node);
  for (engine::Node* c : node->Children()) CollectTree(c, out);
}

// Page 1 is the closing look; the popup goes after the delay, then `after` runs.
engine::Task ClosePopupLater(std::shared_ptr<MerchantPopup> p, std::function<void()> after) {
  if (p->view->m_c1) p->view->m_c1->SetSelectedIndex(1);
  // The popup is taken by shared pointer, which keeps it alive over this wait. The task runs on
  // the engine and not on the restaurant, so the view is disposed even if the restaurant goes
  // meanwhile.
  co_await engine::Delay{Merchant::kPopupCloseDelay};
  p->view->Dispose();
  if (after) after();
}

}  // namespace

// ---------------------------------------------------------------- creation and start

void Merchant::Awake() {
  engine::Node* node = GetNode();
  const std::string& name = node->Name();
  if (SceneQuery* q = SceneQuery::Instance()) company = q->QueryCompany();
  if (DataManager* town = DataManager::Instance()) data = town->GetMerchantData(name);
  // A restaurant with this flag set counts as signed from the start, without any payment.
  if (enable && data) {
    data->SetEnable(true);
    DataManager::SetDirty(true);
  }
  DataTablesHelper* t = Tables();
  const RestaurantConfigurationRow* row = t ? t->QueryRestaurantConfigurationRowByName(name) : nullptr;
  // The node's name is the key into the table. Without a row valid_ is not set here, and Start,
  // Update and the tap handling do nothing unless it is.
  if (!row) {
    engine::Log::Error("餐厅名字不合法---" + name);
    return;
  }
  cfg = *row;
  index = cfg->Id;
  valid_ = true;
  Building::CreateStep();
}

void Merchant::Start() {
  if (!valid_) return;
  callingmans.clear();
  SceneQuery* query = SceneQuery::Instance();
  // Found before anything below, because ShopLevel() reads the branch and falls back to 1 without
  // one.
  rest = query ? query->QueryRest(restName) : nullptr;
  HangSignboards();
  levelCfg = UpgradeRow(ShopLevel());
  if (IsUnlock()) {
    if (SceneBuildingGroup* g = _residents.Get()) g->Init();
    StartWork();
    if (levelCfg) ShowLevelModel(levelCfg->ImproveAppearance);
    // Sets HudPanel, which the order head is built on, so it has to come before MakeOrderHead.
    // PickCookingOrder comes last so that the new head is filled at once.
    InitPopup();
    MakeOrderHead();
    PickCookingOrder();
  } else {
    ShowLevelModel(1);
    InitPopup();
    if (engine::Node* hud = HudPanel.Get(); hud && HasPackage("Popup")) _HudMerchantPop = std::make_shared<HudMerchantPop>(hud, this);
    // The residents stay hidden until MerchantEnable shows the group again.
    if (SceneBuildingGroup* g = _residents.Get()) g->GetNode()->SetActive(false);
  }
  if (DeliverymanMgr* mgr = DeliverymanMgr::Instance()) {
    // Remembers which manager the subscription belongs to, so that OnDestroy unsubscribes from
    // that same one.
    dismissSource_ = mgr;
    engine::Ref<Merchant> self(this);
    dismissSub_ = mgr->EvtDisMissComplete.Subscribe([self](DeliveryRider* rider) {
      // A dismissed rider must leave the list, or its bag would still count as capacity in
      // InvateDeliveryman and no replacement would be called.
      if (Merchant* m = self.Get(); m && rider) m->callingmans.erase(rider->Name());
    });
  }
  if (auto* variants = GetNode()->GetComponent<ShowByShopLevel>()) variants->Show(ShopLevel(), true);
  // Comes last and settles the look: it hides the models shown above, then shows the one the
  // level's row names.
  SetModel();
}

void Merchant::OnDestroy() {
  if (DeliverymanMgr* mgr = dismissSource_.Get()) mgr->EvtDisMissComplete.Unsubscribe(dismissSub_);
}

// Hides each level model and hangs a signboard on its "zhaopai" node. A missing model, point or
// template skips just that level.
void Merchant::HangSignboards() {
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  for (int k = 1; k <= 4; ++k) {
    engine::Node* model = k - 1 < static_cast<int>(modelSwitcher.size()) ? modelSwitcher[k - 1].Get() : nullptr;
    if (!model) continue;
    model->SetActive(false);
    engine::Node* point = model->Find("zhaopai");
    if (k == 1) {
      // Kept because MerchantEnable shows and animates this point when the restaurant is signed;
      // until then it stays hidden.
      Lv1Point = point;
      if (point) point->SetActive(IsUnlock());
    }
    if (!point) continue;
    // The template loader adds ".prefab" to the signboard's ".FBX" name.
    const std::string path = Merchants::ZhaoPaiConfig::GetString(k, cfg->PrimaryModel.value_or(""));
    auto tpl = ResLoadManager::Instance()->GetPrefab(path);
    if (!tpl || !loader) {
      LogSection::LogWarning(std::string("找不到资源") + ResLoadManager::kRoot + path, LogSection::kLoadingPhase);
      continue;
    }
    engine::Node* board = loader->Instantiate(*tpl, point, false);
    if (!board) continue;
    board->SetRotation(engine::Quaternion());
    board->SetLocalPosition({});
    board->SetLocalEulerAngles({});
    // The board grows with the level: 1.5 for model 1, then 2, 2.5 and 3 for model 4.
    board->SetLocalScale(engine::Vector3::One() * (1.0f + 0.5f * static_cast<float>(k)));
    // Clears the offset of the mesh inside the board, so that the mesh sits right on the point.
    if (auto* mesh = board->GetComponentInChildren<engine::MeshRenderer>(true)) mesh->GetNode()->SetLocalPosition({});
    board->SetActive(true);
  }
}

void Merchant::ShowLevelModel(int number) {
  // Numbers start at 1 while the list starts at 0, and a number outside the list is ignored. Other
  // models are not hidden here; SetModel does that.
  if (number < 1 || number > static_cast<int>(modelSwitcher.size())) return;
  if (engine::Node* m = modelSwitcher[number - 1].Get()) m->SetActive(true);
}

void Merchant::InitPopup() {
  // In the mini-game the panel is not looked up or placed.
  if (MergeGameMain3D::isGame) return;
  engine::Node* hud = GetNode()->Find("Hud");
  HudPanel = hud;
  if (!hud) return;
  hud->SetLocalScale(engine::Vector3::One() * kHudScale);
  // Set as a world rotation, not a local one, so the building's own rotation does not turn the
  // panel.
  hud->SetEulerAngles(CurrentSceneUiRotation());
  PlaceHud();
}

void Merchant::PlaceHud() {
  engine::Node* hud = HudPanel.Get();
  if (!hud || !cfg) return;
  if (auto h = HudHeight(cfg->Category.value_or(""))) hud->SetLocalPosition({0, *h, 0});
}

void Merchant::MakeOrderHead() {
  engine::Node* hud = HudPanel.Get();
  if (hud && HasPackage("SceneUI")) _HudMerchantHead = std::make_shared<HudMerchantHead>(hud, this);
}

void Merchant::PickCookingOrder() {
  if (!data) return;
  std::shared_ptr<OrderData> order = data->GetProduceOrder();
  // With nothing left to cook, the last order in the list is shown, so the head is not blank while
  // orders wait for a rider.
  if (!order && !data->Order().empty()) order = data->Order().back();
  if (order) SetCookingFood(order);
}

void Merchant::Update() {
  engine::Node* hud = HudPanel.Get();
  if (!hud || !valid_) return;
  if (!IsUnlock()) {
    // Checked each frame, so the signing bubble appears as soon as the price can be paid and goes
    // when it no longer can.
    hud->SetActive(CouldSignMerchant());
    return;
  }
  if (MergeGameMain3D::isGame) {
    hud->SetActive(false);
    return;
  }
  // The bar is read from the order each frame, while Produce advances that order only once per
  // cooking tick.
  if (cookingorder) {
    hud->SetActive(true);
    if (_HudMerchantHead) _HudMerchantHead->FillAmount(cookingorder->ProduceProgress());
  }
}

// ---------------------------------------------------------------- levels, checks and signing

int Merchant::ShopLevel() const {
  // The level belongs to the branch, so its restaurants share it. Without a branch it counts as
  // the first level.
  Rest* r = rest.Get();
  return r ? r->merchantsLevel : 1;
}

std::vector<engine::Ref<Merchant>>* Merchant::InviteQueue() const {
  CityManger* city = CityManger::Instance();
  return city ? &city->InviteQueue : nullptr;
}

bool Merchant::CouldSignMerchant() const {
  Rest* r = rest.Get();
  // The branch has to be unlocked before its restaurants can be signed, and a signed one cannot be
  // signed again.
  if (!r || !r->IsUnlock() || IsUnlock() || MergeGameMain3D::isGame) return false;
  CityManger* city = CityManger::Instance();
  // No price (-1) cannot be paid.
  return city && TownWallet::CanPay(city->NextSignMoney(), false);
}

bool Merchant::CouldUpgrade() const {
  Rest* r = rest.Get();
  if (!r || !levelCfg || r->GetDisableMerchants()) return false;
  DataTablesHelper* t = Tables();
  // Has to stand before RestaurantUpgradeLimit(), whose result is dereferenced on the next line.
  if (!t || !t->dataTables.RestaurantUpgrade || t->dataTables.RestaurantUpgrade->empty()) return false;
  // At the top level there is nothing left to buy: with a limit of 5, a shop at 4 can go on and
  // one at 5 cannot.
  if (ShopLevel() >= t->RestaurantUpgradeLimit().second->RestaurantLevel) return false;
  return TownWallet::CanPay(levelCfg->UpgradeMoney, false);
}

// Pays for the contract and sets the restaurant to work. The result goes back to the popup: false
// leaves it open, true closes it. A restaurant already unlocked that passes the checks pays
// nothing and only replays the building effect.
bool Merchant::MerchantEnable() {
  const std::string name = GetNode()->Name();
  Rest* r = rest.Get();
  if (!r || !r->IsUnlock()) {
    engine::Log::Info(name + "签约失败");
    return false;
  }
  CityManger* city = CityManger::Instance();
  const Money price = city ? city->NextSignMoney() : Money(-1);
  const Money gold = TownWallet::Gold();
  // Logs what is missing: a price of 500 with 300 gold gives 200. A price of -1 passes this test
  // and is refused before the payment below.
  if (price.Sign() >= 0 && gold < price) {
    engine::Log::Info("金币不足" + (price - gold).ToString());
    return false;
  }
  if (!IsUnlock()) {
    // -1 stands for no price row: paying it would add gold.
    if (price.Sign() < 0 || !TownWallet::Pay(price)) {
      engine::Log::Info(name + "签约失败");
      return false;
    }
    // The order head is built later on the same panel node, so the bubble's view and its panel
    // component are removed first.
    if (_HudMerchantPop) {
      _HudMerchantPop->Dispose();
      if (fgui::UIPanel* old = _HudMerchantPop->frame.Get()) engine::Destroy(old);
      _HudMerchantPop.reset();
    }
    data->SetEnable(true);
    DataManager::SetDirty(true);
    if (engine::Node* point = Lv1Point.Get()) {
      point->SetActive(true);
      // The signboard's point grows from nothing to 1.2 in 0.3 seconds, then settles at 1 in 0.5.
      // The board below it keeps the scale HangSignboards gave it.
      point->SetLocalScale(engine::Vector3::Zero());
      auto seq = engine::Tweens::NewSequence();
      seq->Append(engine::Tweens::Scale(point, 1.2f, 0.3f)).Append(engine::Tweens::Scale(point, 1.0f, 0.5f));
      Shoptweener = seq;
    }
    if (SceneBuildingGroup* g = _residents.Get()) {
      // Start hid the group of an unsigned restaurant, so it is set up and shown before its
      // buildings are animated.
      g->Init();
      g->GetNode()->SetActive(true);
      PopInResidents();
    }
    StartWork();
    engine::Log::Info(name + "签约成功");
    const ::Quality quality = Calculator::OrderGenerateQuality(ManagementLevel());
    SceneQuery* query = SceneQuery::Instance();
    // This order is made at once, while GenerateOrder, started just above, still waits out
    // kFirstOrderDelay. It needs a resident to deliver to.
    if (query && query->RandomValidResident()) MakeOrder(quality, 0);
    MakeOrderHead();
    PlaceHud();
  }
  StartCoroutine(BuildEff());
  return true;
}

void Merchant::PopInResidents() {
  SceneBuildingGroup* g = _residents.Get();
  if (!g) return;
  father.clear();
  CollectTree(g->GetNode(), father);
  // The whole group has just become visible, so the buildings are shrunk to nothing within a
  // millisecond and then grow back one by one.
  for (const auto& n : father)
    if (n && n->Name() == kResidentRoot) tweener = engine::Tweens::Scale(n.Get(), 0.0f, 0.001f);
  engine::Random& random = engine::Random::Global();
  const int count = static_cast<int>(father.size());
  // Shuffles the whole list, so the buildings pop up in a random order and not in that of the
  // tree.
  for (int i = 0; i < count; ++i) std::swap(father[i], father[random.Range(0, count)]);
  StartCoroutine(PopInRoutine(father));
}

// Works on its own copy of the list, so refilling father does not disturb it. Nodes that are gone
// or have another name are skipped without a wait.
engine::Routine Merchant::PopInRoutine(std::vector<engine::Ref<engine::Node>> order) {
  for (const auto& ref : order) {
    engine::Node* n = ref.Get();
    if (!n || n->Name() != kResidentRoot) continue;
    n->SetLocalScale(engine::Vector3::Zero());
    auto seq = engine::Tweens::NewSequence();
    seq->Append(engine::Tweens::Scale(n, 1.2f, 0.5f)).Append(engine::Tweens::Scale(n, 1.0f, 0.5f));
    tweener = seq;
    // One building takes 1 second to grow but the next starts after 0.2, so up to five are moving
    // at once.
    co_yield engine::WaitForSeconds{0.2f};
  }
}

void Merchant::LevelUp() {
  // Expects the branch's level to be raised already. The row is read anew first, because SetModel
  // takes the look from levelCfg.
  levelCfg = UpgradeRow(ShopLevel());
  StartCoroutine(UpgradeEff());
}

void Merchant::BeSelect() { LogSection::LogTrace(GetNode()->Name(), LogSection::kRunningTracePhase); }

void Merchant::SetModel() {
  for (const auto& m : modelSwitcher)
    if (m) m->SetActive(false);
  const int level = ShopLevel();
  engine::Log::Info("当前商店等级为" + std::to_string(level));
  if (!levelCfg) return;
  const int number = levelCfg->ImproveAppearance;
  // The row's number starts at 1 like that of ShowLevelModel; one outside the list leaves all
  // models hidden.
  if (number < 1 || number > static_cast<int>(modelSwitcher.size())) return;
  engine::Node* model = modelSwitcher[number - 1].Get();
  if (!model) return;
  model->SetActive(true);
  engine::Node* second = model->GetChild(1);
  if (!second) return;
  second->SetLocalEulerAngles({});
  // Only at level 2 is this child switched on and turned. At other levels its rotation is cleared
  // and its visibility is left alone.
  if (level == 2) {
    second->SetActive(true);
    second->SetLocalEulerAngles({-90, 90, 0});
  }
}

engine::Routine Merchant::UpgradeEff() {
  // Holds the new look and the effect back until the main page's view is closed.
  co_yield engine::WaitUntil([] { return MainPageController::ViewClosed; });
  SetModel();
  PlayEffectSign();
}

engine::Routine Merchant::BuildEff() {
  co_yield engine::WaitUntil([] { return MainPageController::ViewClosed; });
  // Above level 1 the look is left to SetModel, so the first model is not switched on over it.
  if (ShopLevel() == 1) ShowLevelModel(1);
  PlayEffectSign();
}

void Merchant::PlayEffectSign() {
  if (engine::Node* fx = GetNode()->Find("effectSign"))
    if (auto* ps = fx->GetComponentInChildren<engine::ParticleSystem>(true)) ps->Play();
}

engine::Routine Merchant::PlayFireWork() {
  co_yield engine::WaitForSeconds{1.0f};
  if (auto* ps = SimpleUI_Kv::Utils::FindComponentInChildren<engine::ParticleSystem>(GetNode(), "Fx_Flow")) ps->Play();
}

// ---------------------------------------------------------------- taps and popups

void Merchant::TouchBuilding() {
  if (MergeGameMain3D::isGame) return;
  engine::Camera* cam = SceneHelper::MainCamera();
  EasyCamera* rig = cam && cam->GetNode() ? cam->GetNode()->GetComponent<EasyCamera>() : nullptr;
  // A tap meant for the interface must not reach the building behind it. TouchBuildingImpl does
  // not make this test itself.
  if ((rig && rig->IsInFakeUI()) || EasyCamera::IsClickUGUI()) return;
  TouchBuildingImpl();
}

void Merchant::TouchBuildingImpl() {
  if (MergeGameMain3D::isGame || !valid_) return;
  if (IsUnlock()) {
    // The branch is told of the tap even when no upgrade can be bought.
    if (Rest* r = rest.Get()) r->SelectMerchants();
    if (CouldUpgrade()) UpgradePopup();
  } else if (CouldSignMerchant()) {
    SignPopup();
  }
}

void Merchant::CenterCamera() {
  engine::Camera* cam = SceneHelper::MainCamera();
  if (EasyCamera* rig = cam && cam->GetNode() ? cam->GetNode()->GetComponent<EasyCamera>() : nullptr)
    rig->SetCenterPos(GetNode()->Position(), true);
}

// Opens the confirmation that signing and upgrading share. The action runs on the confirm button
// and decides by its result whether the popup closes; succeeded runs only after it has closed.
// Returns null without the UI package, so callers test the result before they fill in the texts.
std::shared_ptr<MerchantPopup> Merchant::OpenPopup(std::function<bool()> action, std::function<void()> succeeded) {
  if (!HasPackage("Popup")) {
    engine::Log::Warning("Merchant: no UI package \"Popup\" for the confirmation of " + GetNode()->Name());
    return nullptr;
  }
  auto p = std::make_shared<MerchantPopup>(MerchantPopup{nullptr, RestConfirmPopup(std::move(action), "")});
  p->view = Popup::UI_ConstructionAndContractingPopup::CreateInstance();
  p->view->view->MakeFullScreen();
  fgui::GRoot::inst()->AddChild(p->view->view);
  popup = p;
  // The handlers hold the popup; disposing the view clears them.
  auto& body = *p->view->m_n1;
  body.m_BtnConstructionAndContracting->view->onClick.Set([p, succeeded] {
    // Ignored while closing; a failed action leaves the popup open.
    if (!p->guard.Confirm()) return;
    if (auto* e = engine::Engine::Current()) e->StartTask(ClosePopupLater(p, succeeded));
  });
  if (body.m_closeButton)
    body.m_closeButton->onClick.Set([p] {
      // A second press during the closing delay is dropped, so the view is not disposed twice.
      if (p->guard.Closing()) return;
      p->guard.Close();
      if (auto* e = engine::Engine::Current()) e->StartTask(ClosePopupLater(p, nullptr));
    });
  return p;
}

void Merchant::SignPopup() {
  if (MergeGameMain3D::isGame) return;
  // The popup can outlive the restaurant, so its callbacks hold a weak handle and test it.
  engine::Ref<Merchant> self(this);
  auto p = OpenPopup([self] { return self && self->MerchantEnable(); },
                     [self] {
                       if (!self) return;
                       // Runs once the popup is gone, so it does not cover the camera move and the
                       // fireworks.
                       self->CenterCamera();
                       self->StartCoroutine(self->PlayFireWork());
                     });
  if (!p) return;
  auto& body = *p->view->m_n1;
  const std::string& name = GetNode()->Name();
  DataTablesHelper* t = Tables();
  const RestaurantModelRow* model = t ? t->QueryRestaurantModelByName(name) : nullptr;
  CityManger* city = CityManger::Instance();
  body.m_TextTitle->SetText("签约");
  body.m_Level->SetText("");
  body.m_Title->SetText(name);
  body.m_TextFire->SetText(model ? model->TextDescription.value_or("") : "");
  body.m_img->SetUrl(kPopupIcon);
  body.m_arrow->SetScale(0, 0);
  body.m_BtnConstructionAndContracting->m_Switcher->SetUrl(kSignSwitcher);
  body.m_BtnConstructionAndContracting->m_SigMoney->SetText(Calculator::GoldToString(city ? city->NextSignMoney() : Money(-1)));
  // Only the shown title and text are replaced, and only until DoOnce is cleared. The node's name,
  // which is the key to the tables and the save data, stays as it is.
  if (body.m_Title->text() == "翠芬饭馆" && DoOnce) {
    body.m_Title->SetText("曾好吃饭馆");
    body.m_TextFire->SetText("签约店铺【曾好吃饭馆】,开放接单！");
    DoOnce = false;
  }
}

void Merchant::UpgradePopup() {
  if (MergeGameMain3D::isGame) return;
  engine::Ref<Merchant> self(this);
  auto p = OpenPopup(
      [self] {
        Rest* r = self ? self->rest.Get() : nullptr;
        // When the branch refuses the upgrade, false keeps the popup open and the look unchanged.
        if (!r || !r->levelUpMerchant()) return false;
        self->SetModel();
        return true;
      },
      [self] {
        if (self) self->CenterCamera();
      });
  if (!p) return;
  auto& body = *p->view->m_n1;
  // The price stands in the row of the current level, so it is what leaving that level costs.
  const Money price = levelCfg ? levelCfg->UpgradeMoney : Money(-1);
  std::string text;
  DataTablesHelper* t = Tables();
  CityManger* city = CityManger::Instance();
  // The description depends on how many branches are enabled in the city, not on this restaurant's
  // level.
  const int built = city ? static_cast<int>(city->LstEnableRest.size()) : 0;
  if (const BranchBuildingRow* row = t ? t->QueryBranchBuildingRow(built) : nullptr) text = row->UpgradeRestaurantText.value_or("");
  Rest* r = rest.Get();
  body.m_TextTitle->SetText("升级");
  body.m_Level->SetText("(Lv" + std::to_string(ShopLevel()) + "/Lv" + std::to_string(r ? r->maxMerchantLevel : 0) + ")");
  body.m_arrow->SetScale(0, 0);
  body.m_Title->SetText("升级餐厅");
  body.m_TextFire->SetText(text);
  body.m_img->SetUrl(kPopupIcon);
  body.m_BtnConstructionAndContracting->m_Switcher->SetUrl(kUpgradeSwitcher);
  body.m_BtnConstructionAndContracting->m_SigMoney->SetText(Calculator::GoldToString(price));
}

// ---------------------------------------------------------------- the order loop

void Merchant::StartWork() {
  if (auto* q = InviteQueue()) q->emplace_back(this);
  StartCoroutine(GenerateOrder());
  StartCoroutine(Produce());
  StartCoroutine(InvateDeliveryman());
}

// Leaving the queue matters as much as stopping the routines: a stopped restaurant at the head
// would never move on, and all those behind it would wait forever.
void Merchant::StopWork() {
  if (auto* q = InviteQueue()) std::erase_if(*q, [this](const engine::Ref<Merchant>& m) { return m.Get() == this; });
  StopAllCoroutines();
}

// Adds an order for a random resident, with food chosen by the restaurant's name and the quality.
// Without a resident to deliver to, or without save data, nothing is added.
void Merchant::MakeOrder(::Quality quality, float progress) {
  SceneQuery* query = SceneQuery::Instance();
  Resident* resident = query ? query->RandomValidResident() : nullptr;
  if (!resident || !data) return;
  auto order = std::make_shared<OrderData>();
  order->SetResidentialBuilding(resident->GetNode()->Name());
  order->SetFoodName(Calculator::RandomFood(GetNode()->Name(), quality));
  order->Quality = quality;
  order->SetProduceProgress(progress);
  data->AddOrder(std::move(order));
}

engine::Routine Merchant::GenerateOrder() {
  co_yield engine::WaitForSeconds{kFirstOrderDelay};
  // The branch can be gone after the first delay, and then no orders are made.
  if (!rest) co_return;
  // A management level without a rate row makes no orders.
  auto rate = [](int level) {
    DataTablesHelper* t = Tables();
    return t ? t->QueryOrderGenerateRateRowByLevel(level) : nullptr;
  };
  for (;;) {
    // Polled every frame, and a full restaurant is the common case: its own count is tested first.
    co_yield engine::WaitUntil([this, rate] {
      if (!data || data->OrderNum() >= maxOrderCount()) return false;
      const int level = ManagementLevel();
      return level > 0 && rate(level);
    });
    const OrderGenerateRateRow* row = rate(ManagementLevel());
    // The row is looked up again after the wait; if it is missing, the loop goes back to waiting.
    if (!row) continue;
    // The value is used as seconds between orders, whatever its name says: 12 means a wait of 12
    // seconds.
    co_yield engine::WaitForSeconds{row->GeneratPerMinitue};
    // The level is read again here, so a management room upgraded during the wait already counts
    // for the quality.
    MakeOrder(Calculator::OrderGenerateQuality(ManagementLevel()), 0);
  }
}

engine::Routine Merchant::Produce() {
  auto now = [] {
    const engine::Engine* e = engine::Engine::Current();
    return e ? e->GameTimeExact() : 0.0;
  };
  double last = now();
  for (;;) {
    co_yield engine::WaitForSeconds{kCookTick};
    // By the game time since the last tick, so the pace is the same at any frame rate.
    const double at = now();
    const float passed = static_cast<float>(at - last);
    // Moved on before the checks below, so time spent without an order or a level row is not
    // credited to the next order.
    last = at;
    if (!data || !levelCfg) continue;
    std::shared_ptr<OrderData> order = data->GetProduceOrder();
    if (!order) continue;
    // Adds the share of the cooking time that has passed: with a FoodTime of 20, half a second
    // adds 0.025.
    order->Produce(passed / levelCfg->FoodTime);
    SetCookingFood(order);
  }
}

// Restaurants take turns at calling riders. Each waits to reach the head of the city's queue,
// calls at most one rider if it needs one, and goes back to the tail.
engine::Routine Merchant::InvateDeliveryman() {
  for (;;) {
    co_yield engine::WaitUntil([this] {
      auto* q = InviteQueue();
      return q && !q->empty() && q->front().Get() == this;
    });
    int capacity = 0;
    for (const auto& [name, rider] : callingmans)
      if (rider) capacity += rider->BagMaxSize;
    int started = 0;
    if (data)
      for (const auto& o : data->Order())
        if (o->ProduceProgress() != 0) ++started;
    // Compares the bag space of the riders already called with the orders begun or finished. One
    // rider with a bag of 3 covers three such orders; a fourth calls another rider.
    if (capacity < started) {
      DeliverymanMgr* mgr = DeliverymanMgr::Instance();
      DeliveryRider* rider = mgr ? mgr->InvateDeliveryman(this) : nullptr;
      if (!rider) continue;  // keeps the head and tries again next frame
      callingmans.try_emplace(rider->Name(), rider);
    }
    co_yield engine::WaitForEndOfFrame{};
    // The queue is fetched again after the wait, as the city may have gone in that frame.
    if (auto* q = InviteQueue(); q && !q->empty()) {
      q->erase(q->begin());
      q->emplace_back(this);
    }
  }
}

engine::Routine Merchant::DeliverymanArrive(std::string CommingName) {
  // Runs inside the rider's routine: this restaurant may go meanwhile.
  engine::Ref<Merchant> self(this);
  // Named, not a temporary of the yield: the compiler mishandles temporaries with handles in them.
  engine::WaitUntil finished([self] { return !self || (self->data && self->data->HasCompleteOrder()); });
  co_yield std::move(finished);
  if (!self) co_return;
  // Looked up only after the wait, since a rider dismissed meanwhile has been erased by the
  // handler set in Start.
  auto it = callingmans.find(CommingName);
  if (it == callingmans.end() || !it->second) {
    engine::Log::Warning(CommingName + " 外卖员不存在, 可能被解雇了");
    co_return;
  }
  engine::Ref<DeliveryRider> rider = it->second;
  // Every condition is tested again for each parcel, because TakePack takes time in which
  // restaurant or rider may go. The loop ends when the bag is full or no finished order is left.
  while (self && rider && data->HasCompleteOrder() && rider->CanPackageMore()) {
    std::shared_ptr<OrderData> order = data->GetAndRemoveCompleteOrder();
    const ::Quality quality = order->Quality;
    rider->RecvOrder(order);
    engine::Routine take = rider->TakePack(GetNode()->Position(), rider->GetNode()->Position(), quality);
    co_yield std::move(take);
  }
  if (!self) co_return;
  if (rider) rider->PackageEnd();
  // The rider is leaving, so its bag no longer counts as capacity and InvateDeliveryman can call
  // the next one.
  callingmans.erase(CommingName);
}

void Merchant::SetCookingFood(std::shared_ptr<OrderData> order) {
  // Stored even when there is no head, because Update reads the progress from it.
  cookingorder = std::move(order);
  if (!_HudMerchantHead || !cookingorder || !data) return;
  _HudMerchantHead->SetOrderQuality(*cookingorder);
  _HudMerchantHead->SetCount(data->CompleteOrderNum(), data->OrderNum());
}

void Merchant::AddOrder(::Quality quality, float progress) { MakeOrder(quality, progress); }

void Merchant::ClearOrder() {
  if (data) data->ClearOrder();
}

// Takes the finished orders out of the save data and hands them to the caller, who must keep or
// deliver them. The data is marked for saving only if something was taken.
OrderList Merchant::GetAllCompleteOrder() {
  OrderList out;
  if (!data) return out;
  while (auto order = data->GetAndRemoveCompleteOrder()) out.push_back(std::move(order));
  if (!out.empty()) DataManager::SetDirty(true);
  return out;
}

int Merchant::GetProduceOrderCount() const {
  if (!data) return 0;
  // Counts orders whose cooking has not begun. With progress 0, 0, 0.4 and 1 the result is 2; the
  // other two are those InvateDeliveryman counts as started.
  return static_cast<int>(std::count_if(data->Order().begin(), data->Order().end(),
                                        [](const auto& o) { return o->ProduceProgress() == 0; }));
}

engine::Routine Merchant::PassDeliver(engine::Node* target, float duration, ::Quality quality) {
  // The target may be destroyed while the parcel is in the air, so only a weak handle is kept.
  engine::Ref<engine::Node> to(target);
  auto tpl = ResLoadManager::Instance()->GetPrefab(kPackTemplate);
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!tpl || !loader) {
    engine::Log::Warning(std::string("Merchant: no parcel template ") + kPackTemplate);
    co_return;
  }
  engine::Ref<engine::Node> box = loader->Instantiate(*tpl, GetNode()->Position(), engine::Quaternion());
  if (!box) co_return;
  box->Translate({2, 3, -3});
  box->SetLocalScale(box->LocalScale() * 5.0f);
  if (auto* anim = box->GetComponentInChildren<engine::Animator>(true)) {
    engine::Node* moving = anim->GetNode();
    moving->Translate({0, 0, 3}, true);
    moving->SetLocalScale(moving->LocalScale() * 5.0f);
  }
  // The quality's number is used directly as the index of the look, so the switcher's entries have
  // to follow the order of the enum.
  if (auto* looks = box->GetComponentInChildren<ObjectSwitcher>(true)) looks->SetActiveIndex(static_cast<int>(quality));
  // Read once before the jump, so a moving target is not followed. Without a target the parcel
  // jumps on the spot.
  const engine::Vector3 dest = to ? to->Position() : box->Position();
  engine::TweenPtr jump = engine::Tweens::Jump(box.Get(), dest, 2.0f, 1, duration);
  engine::WaitWhile jumping([jump] { return jump->IsActive(); });
  co_yield std::move(jumping);
  // The parcel may have gone with its scene during the jump, so the handle is tested before it is
  // destroyed.
  if (box) engine::Destroy(box.Get());
}
