/*
 * Runs one delivery rider: walking, taking and throwing parcels, settling orders, resting and
 * recharging. The state field selects among four coroutines started together in Start; each polls
 * until the state is its own, does its leg and goes back to polling. RecvTask sends the rider to a
 * restaurant, RecvOrder fills the bag, PackageEnd starts the tour, and ToDeliveryRoutine ends it
 * in rest or, with no energy left, at the headquarters. Orders, level and pose live in the
 * DeliverymanData record, energy in the rider. Quality has to be set before Init, and Init has to
 * run before Start, since each uses what the earlier one left.
 */
#include "delivery/DeliveryRider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "data/GlobalDataManager.h"
#include "delivery/Carrier.h"
#include "delivery/DeliveryAnimator.h"
#include "delivery/DeliveryPackEffects.h"
#include "delivery/DeliverymanMgr.h"
#include "delivery/ManColor.h"
#include "delivery/RiderAppearance.h"
#include "delivery/RiderHeadUI.h"
#include "foundation/CatchableEnumerator.h"
#include "foundation/SceneHelper.h"
#include "foundation/ui/Hud.h"
#include "headquarters/Company.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/RoomBase.h"
#include "incidents/BoostMarkers.h"
#include "incidents/ColliderHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "town/Merchant.h"
#include "town/Resident.h"
#include "town/Rest.h"
#include "town/SceneQuery.h"

namespace {

DataTablesHelper& Tables() { return Calculator::CurrentTables(); }

// Turns a missing object into an exception that names what was missing. When thrown in a state
// routine, it is reported through the handler given in StartStateRoutine.
template <class T>
T& Need(T* p, const std::string& what) {
  if (!p) throw engine::NullReferenceError("DeliveryRider: " + what);
  return *p;
}

SavedVector3 ToSaved(engine::Vector3 v) { return {v.x, v.y, v.z}; }
SavedQuaternion ToSaved(engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }

// TtailSwitch shows the body and hat trails for these vehicles; a vehicle not listed here rides
// without them.
bool IsFxVehicle(::Vehicle v) {
  switch (v) {
    case ::Vehicle::bicycleFX:
    case ::Vehicle::superbicycleFX:
    case ::Vehicle::motorFX:
    case ::Vehicle::supermotorFX:
    case ::Vehicle::flymachineFX:
    case ::Vehicle::flycarFX:
      return true;
    default:
      return false;
  }
}

// UTF-16 code units of a UTF-8 text; building names are compared by these, so a character beyond
// the basic plane (a surrogate pair) sorts before U+E000..U+FFFF as it does in the tables' tool.
std::u16string Utf16(const std::string& s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length. A stray continuation byte or an invalid lead counts as
    // length 1 and is taken as it stands, so the loop moves on in any case. A sequence cut off by
    // the end of the text uses the bytes that are there.
    const int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<std::size_t>(len);
    if (cp >= 0x10000) {
      // Example: U+1F600 less 0x10000 is 0xF600; its upper ten bits 0x3D and lower ten 0x200 give
      // the pair D83D DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// Runs a parcel effect that the caller does not keep.
template <class Effect>
engine::Routine RunEffect(std::shared_ptr<Effect> effect) {
  // The coroutine's parameter owns the effect. Run reads the effect's fields after its wait, and
  // without this owner they would be gone once the caller drops its pointer.
  engine::Routine run = effect->Run();
  co_yield std::move(run);
}

// Facing of a rider that leaves a branch or the headquarters.
const engine::Vector3 kLeaveEuler{0, 60, 0};

// The head panel's world rotation in the current town. Every rider sets it every frame; the table of
// town rotations is fixed, so the looked-up and converted rotation is kept until the current town
// may have changed (no town reads as no rotation, the same way).
engine::Quaternion PanelRotation() {
  static std::uint64_t seen = 0;
  static engine::Quaternion rotation;
  if (const std::uint64_t now = GlobalDataManager::CurrentDataGeneration(); now != seen) {
    rotation = engine::Quaternion::Euler(CurrentSceneUiRotation());
    seen = now;
  }
  return rotation;
}

}  // namespace

// ---- the delivery work ------------------------------------------------------------------------

void DeliveryRider::DeliverableImpl::RecvTask(::Merchant* m) {
  // Nothing moves yet: ToMerchantRoutine sees the state at its next poll and reads the merchant
  // then. The new state also ends the wait of a rider that is resting or at home.
  DeliveryRider& r = *rider;
  r.merchant = m;
  r.state = States::ToMerchant;
}

void DeliveryRider::DeliverableImpl::RecvOrder(std::shared_ptr<OrderData> order) {
  // A null order is ignored. The bag size is not tested here; CanPackageMore answers that before
  // an order is handed over.
  if (!order) return;
  rider->data->AddOrder(std::move(order));
}

bool DeliveryRider::DeliverableImpl::CanPackageMore() {
  DeliveryRider& r = *rider;
  return static_cast<int>(r.data->Orders().size()) < r.BagMaxSize;
}

void DeliveryRider::DeliverableImpl::PackageEnd() {
  DeliveryRider& r = *rider;
  // Sorting puts orders for the same building next to each other, so the tour serves them in a
  // row. The record's own list is sorted, and ToDeliveryRoutine works from its front.
  auto& orders = r.data->Orders();
  // Ordinal order of the building names; null orders (never handed over) sort first and are dropped there.
  std::sort(orders.begin(), orders.end(), [](const std::shared_ptr<OrderData>& a, const std::shared_ptr<OrderData>& b) {
    // Two nulls compare as equal; std::sort requires that a before b and b before a are not both
    // true.
    if (!a || !b) return !a && b;
    return Utf16(a->ResidentialBuilding()) < Utf16(b->ResidentialBuilding());
  });
  DataManager::SetDirty(true);
  // Worked out now because the list is empty when the tour ends: 2 orders at 50 each will cost
  // 100.
  r.m_energyReduceThisPacking = static_cast<int>(orders.size()) * r.DefaultEnergyReduce;
  r.state = States::ToDelivery;
}

// The order of the steps matters. The price is in the row of the old level, so it is paid before
// SetLevel; the speed and the new row follow from the new level, and the vehicle from the new row.
// CouldUpgrade has tested gold and both rows beforehand, so a refusal changes nothing.
bool DeliveryRider::DeliverableImpl::Upgrade() {
  DeliveryRider& r = *rider;
  if (!r.CouldUpgrade()) return false;
  Company& hq = Need(Company::Instance(), "no headquarters building");
  hq.SetGold(hq.Gold() - r.NextLevelCost());
  r.SetLevel(r.Level() + 1);
  r.Agent().SetSpeed(r.Speed());
  r.Agent().SetAcceleration(99999.0f);
  r.upgradeRow = Tables().QueryDeliveryManUpgradeRow(r.Level());
  r.SetCarrierType(Need(r.upgradeRow, "no upgrade row for level " + std::to_string(r.Level())).VehicleChanges);
  return true;
}

// ---- the rider ---------------------------------------------------------------------------------

DeliveryRider::DeliveryRider() = default;
DeliveryRider::~DeliveryRider() = default;

void DeliveryRider::Awake() {
  agent = GetComponent<engine::NavMeshAgent>();
  // Made here rather than at the first frame: a restaurant may hand the rider a task before then.
  deliverableImplementation = std::make_unique<DeliverableImpl>(this);
}

engine::NavMeshAgent& DeliveryRider::Agent() const {
  return Need(agent.Get(), "no navigation agent on " + std::string(GetNode() ? GetNode()->Name() : ""));
}

const DeliveryManQualitySpeedRow& DeliveryRider::SpeedRow() const {
  return Need(speedRow, "no speed row for quality " + std::to_string(static_cast<int>(quality)));
}

// Takes over the saved record and brings the rider in line with it. The speed row and bag size are
// chosen by quality, so SetQuality has to come first, and the agent must have been found in Awake.
void DeliveryRider::Init(std::shared_ptr<DeliverymanData> record) {
  data = std::move(record);
  DefaultEnergyReduce = 50;
  DefaultEnergy = 100;
  DefaultEnergyAdd = 5;
  state = States::ToRest;
  upgradeRow = Tables().QueryDeliveryManUpgradeRow(data->Level());
  speedRow = Tables().QueryQualitySpeedRows(quality);
  BagMaxSize = BagMaxSizes[static_cast<std::size_t>(quality)];

  // An object without an agent (not the rider template) keeps its record but cannot walk.
  if (engine::NavMeshAgent* a = agent.Get()) {
    // Speed reads the speed row fetched above and throws when the quality has none.
    a->SetSpeed(Speed());
    a->SetAcceleration(SpeedRow().acceleration());
  }

  collider = GetNode()->GetComponentInChildren<engine::Collider>();
  if (engine::Collider* c = collider.Get()) c->GetNode()->AddComponent<ColliderHandler>();

  const SavedVector3& p = data->Pos();
  const SavedQuaternion& q = data->Rot();
  GetNode()->SetPosition({p.x, p.y, p.z});
  // Four stored numbers need not form a unit quaternion, so the rotation is normalised before use.
  GetNode()->SetRotation(engine::Quaternion{q.x, q.y, q.z, q.w}.Normalized());

  // Orders in the record mean that a tour was under way: the rider goes on delivering from the
  // saved place. A rider without orders is offered to the manager as idle.
  if (!data->Orders().empty()) {
    state = States::ToDelivery;
  } else {
    state = States::ToRest;
    AddSelfToIdle();
  }
  // Energy is not taken from the record; after Init it is 100.
  energy = std::max(DefaultEnergy, 0);
}

void DeliveryRider::Start() {
  engine::Node* self = GetNode();
  const DeliveryManCardPoolRow& card = Tables().QueryMan(Name());
  // A Legend rider of any sex but male gets the female look, the same choice the riders page
  // makes.
  switch (quality) {
    case ::Quality::Legend:
      if (card.Sex == ::Sex::male) Appearance = std::make_unique<LegendRiderImpl>(this);
      else Appearance = std::make_unique<LegendFemaleRiderImpl>(this);
      break;
    case ::Quality::Hero: Appearance = std::make_unique<HeroRiderImpl>(this, Name()); break;
    default: Appearance = std::make_unique<NormalRider>(this); break;
  }
  Model = Appearance->ModelMake();
  // The body has to exist before the rest, because the box, the animator driver, the colour and
  // the head panel are all attached to it.
  engine::Node* model = &Need(Model.Get(), "the look made no body model for " + self->Name());
  Appearance->AttachBox(model);
  trails = Appearance->AttachTrail();

  // A level without an upgrade row has no vehicle of its own: the rider walks.
  const ::Vehicle kind = upgradeRow ? upgradeRow->VehicleChanges : ::Vehicle::none;
  if (Carrier) Carrier->Dispose();  // a walking carrier made by an early read of the vehicle
  Carrier = CarrierFactory::Create(self, kind);
  // An early read of the vehicle puts a driver on the rider's own node, as there is no model yet.
  // It is removed at once, so that two drivers do not work side by side; the new one sits on the
  // model.
  if (DeliveryAnimator* early = OnCarrierAnimator.Get()) engine::DestroyImmediate(early);
  OnCarrierAnimator = model->AddComponent<DeliveryAnimator>();
  model->AddComponent<ManColor>();
  OnCarrierAnimator->SetCarrier(kind);
  BagMaxSize = BagMaxSizes[static_cast<std::size_t>(quality)];
  if (!deliverableImplementation) deliverableImplementation = std::make_unique<DeliverableImpl>(this);

  for (auto& t : trails)
    if (ManTrail* trail = t.Get()) trail->Change(quality);
  if (ManTrail* trail = Carrier ? Carrier->Trails() : nullptr) trail->Change(quality);

  engine::Node* panel = self->GetEngine()->CreateNode(self->Name() + "面板", self->GetScene());
  panel->SetParent(model, false);
  panelGameObject = panel;
  hud = std::make_unique<RiderHeadUI>(panel, self->Name());

  // Started after look and carrier are complete, because a rider with saved orders sets off at
  // once. All four keep running, and the state picks the one that begins a leg.
  StartStateRoutine(ToRestRoutine());
  StartStateRoutine(ToMerchantRoutine());
  StartStateRoutine(ToDeliveryRoutine());
  StartStateRoutine(ToHomeRoutine());
  TtailSwitch();
}

void DeliveryRider::StartStateRoutine(engine::Routine routine) {
  engine::Ref<engine::Node> self = GetNode();
  // Holds a reference and not a raw node, since the node may be gone by the time an error is
  // reported.
  auto wrapped = std::make_shared<CatchableEnumerator>(std::move(routine), [self] {
    engine::Log::Error((self ? self->Name() : std::string()) + " Catched!");
  });
  StartCoroutine(wrapped);
}

void DeliveryRider::Update() {
  // The state routines switch the agent off during a hand-over. Running then gets false in each
  // frame, so the Running(false) of TakePack and ThrowPack is not undone by the next Update.
  engine::NavMeshAgent* a = agent.Get();
  Running(a && a->Enabled());
  if (engine::Node* panel = panelGameObject.Get()) panel->SetRotation(PanelRotation());
}

// ---- properties --------------------------------------------------------------------------------

float DeliveryRider::Speed() const {
  // Example: a base of 2, 0.1 per level at level 5 and a vehicle addition of 1 give 3.5, before
  // any boost. The agent does not follow this value by itself; it has to be passed on with
  // SetSpeed after a change.
  const DeliveryManQualitySpeedRow& row = SpeedRow();
  const int level = Level();
  float speed = row.DefaultSpeed + row.CoefficientSpeed * static_cast<float>(level) + Calculator::VehicleSpeedAddition(level);
  if (GetComponent<FullSpeedUpBufferGroup::Buffer>()) speed += kFullSpeedBonus;
  return speed;
}

void DeliveryRider::SetLevel(int v) { data->SetLevel(v); }

void DeliveryRider::SetQuality(::Quality q) {
  // Updates the bag size but not the speed row, which Init looks up.
  quality = q;
  BagMaxSize = BagMaxSizes[static_cast<std::size_t>(quality)];
}

// Reads are capped at 100 and SetEnergy stores nothing below 0, so readers see 0 to 100: a stored
// 107 reads as 100, and setting -50 stores 0.
int DeliveryRider::Energy() const { return std::min(energy, 100); }
void DeliveryRider::SetEnergy(int value) { energy = std::max(value, 0); }

OrderList& DeliveryRider::Orders() { return data->Orders(); }

Money DeliveryRider::NextLevelCost() const {
  const auto last = Tables().DeliveryManUpgradeLimit().second;
  // The top level has no next price. The largest int64 marks that, and the riders page tests for
  // this exact value to show "Max".
  if (last && Level() == last->DeliveryManLevel) return Money(std::numeric_limits<std::int64_t>::max());
  return Need(upgradeRow, "no upgrade row for level " + std::to_string(Level())).Money;
}

bool DeliveryRider::CouldUpgrade() const {
  const auto last = Tables().DeliveryManUpgradeLimit().second;
  if (last && Level() == last->DeliveryManLevel) return false;
  // The price is the row of the level left, the vehicle the row of the level reached: without them
  // the upgrade would stop half-way, paid.
  if (!upgradeRow || !Tables().QueryDeliveryManUpgradeRow(Level() + 1)) return false;
  Company& hq = Need(Company::Instance(), "no headquarters building");
  return hq.Gold() >= NextLevelCost();
}

// ---- forwarding --------------------------------------------------------------------------------

void DeliveryRider::RecvTask(::Merchant* m) { deliverableImplementation->RecvTask(m); }
void DeliveryRider::RecvOrder(std::shared_ptr<OrderData> order) { deliverableImplementation->RecvOrder(std::move(order)); }
void DeliveryRider::PackageEnd() { deliverableImplementation->PackageEnd(); }
bool DeliveryRider::CanPackageMore() { return deliverableImplementation->CanPackageMore(); }

bool DeliveryRider::Upgrade() {
  const bool done = deliverableImplementation->Upgrade();
  // The trails are set again even after a refusal. The event is raised for a success alone, when
  // level and vehicle have already changed.
  TtailSwitch();
  if (!done) return false;
  if (DeliverymanMgr* mgr = DeliverymanMgr::Instance()) mgr->EvtUpgrade.Raise(this);
  return true;
}

// ---- looks and vehicle -------------------------------------------------------------------------

void DeliveryRider::Dismissal() {
  engine::Node* self = GetNode();
  // A copy, because destroying a child may change the node's own list during the loop.
  const std::vector<engine::Node*> children = self->Children();
  for (engine::Node* child : children) engine::Destroy(child);
  if (DataManager* town = DataManager::Instance(); town && data) town->DestroyDeliverymanData(data);
  engine::Destroy(self);
}

void DeliveryRider::SetVisible(bool visible) {
  // Hiding moves the rider to another layer and leaves its node active. A layer name that is not
  // found gives a negative number and falls back to layer 0.
  const int layer = engine::Layers::NameToLayer(visible ? "Default" : "公司内部");
  SceneHelper::toChangeGameObjectLayer(GetNode(), layer < 0 ? 0 : layer);
}

void DeliveryRider::Running(bool flag) {
  if (Carrier) Carrier->Running(flag);
  if (DeliveryAnimator* anim = OnCarrierAnimator.Get()) anim->Running(flag);
}

void DeliveryRider::TtailSwitch() {
  // CarrierType makes a walking carrier if there is none, so this also works before Start. A trail
  // path that is not found on the node is skipped.
  const bool fx = IsFxVehicle(CarrierType());
  for (const char* path : {kBodyTrail, kHatTrail})
    if (engine::Node* trail = GetNode()->Find(path)) trail->SetActive(fx);
}

// Lets vehicle and animation be used before Start has built the look. It makes a walking carrier
// and, without a model, puts the driver on the rider's own node; Start later replaces both. When
// both exist, nothing changes.
void DeliveryRider::EnsureCarrier() {
  engine::Node* body = Model ? Model.Get() : GetNode();
  if (!Carrier) Carrier = CarrierFactory::Create(GetNode(), ::Vehicle::none);
  if (!OnCarrierAnimator) {
    OnCarrierAnimator = body->AddComponent<DeliveryAnimator>();
    OnCarrierAnimator->SetCarrier(Carrier->CarrierType);
  }
}

::Vehicle DeliveryRider::CarrierType() {
  EnsureCarrier();
  return Carrier->CarrierType;
}

void DeliveryRider::SetCarrierType(::Vehicle kind) {
  // Reading CarrierType also makes sure that carrier and driver exist, so they are used below
  // without a test. An upgrade that keeps the same vehicle returns here and rebuilds nothing.
  if (CarrierType() == kind) return;
  Carrier->Dispose();
  Carrier = CarrierFactory::Create(GetNode(), kind);
  OnCarrierAnimator->SetCarrier(kind);
  if (ManTrail* trail = Carrier->Trails()) trail->Change(quality);
}

std::string DeliveryRider::AnimationName() const {
  DeliveryAnimator* driver = OnCarrierAnimator.Get();
  engine::Animator* body = driver ? driver->_manAnimator.Get() : nullptr;
  // The name is empty while there is no driver, no body animator or no current clip.
  if (!body) return {};
  auto clip = body->CurrentClip();
  return clip ? clip->name : std::string();
}

// ---- hand-over and delivery --------------------------------------------------------------------

engine::Routine DeliveryRider::TakePack(engine::Vector3 from, engine::Vector3 to, ::Quality orderQuality) {
  // The parcel's flight and the carrier's motion are started as coroutines of their own; after the
  // one-second pause this routine waits for the body's motion alone. EnsureCarrier comes first so
  // that a driver exists even before Start.
  EnsureCarrier();
  Running(false);
  co_yield engine::WaitForSeconds{1.0f};
  StartCoroutine(RunEffect(std::make_shared<DeliveryMoveToRiderPack>(from, to, kTakeSeconds, orderQuality)));
  if (Carrier) StartCoroutine(Carrier->TakePack());
  engine::Routine take = Need(OnCarrierAnimator.Get(), "no body animator driver").TakePack();
  co_yield std::move(take);
  const auto& orders = data->Orders();
  // An empty list or a null first order is shown as Normal.
  if (hud) hud->SetOrder(orders.empty() || !orders.front() ? ::Quality::Normal : orders.front()->Quality,
                         static_cast<int>(orders.size()));
}

engine::Routine DeliveryRider::ThrowPack(engine::Vector3 from, engine::Vector3 to, ::Quality orderQuality) {
  EnsureCarrier();
  Running(false);
  co_yield engine::WaitForSeconds{1.0f};
  StartCoroutine(RunEffect(std::make_shared<DeliveryMoveToRiderPack>(from, to, kThrowSeconds, orderQuality)));
  if (Carrier) StartCoroutine(Carrier->ThrowPack());
  engine::Routine toss = Need(OnCarrierAnimator.Get(), "no body animator driver").ThrowPack();
  co_yield std::move(toss);
  // Settlement takes the order out before the throw, so the panel shows what is left: the quality
  // of the next order and the number still in the bag.
  const auto& orders = data->Orders();
  if (hud) {
    if (orders.empty()) hud->SetOrder(::Quality::Normal, 0);
    else hud->SetOrder(orders.front() ? orders.front()->Quality : ::Quality::Normal, static_cast<int>(orders.size()));
  }
  // A second parcel rises from the landing point once the throwing motion has ended. It runs on
  // its own and does not delay the settlement.
  StartCoroutine(RunEffect(std::make_shared<DeliveryMoveUpPack>(to, orderQuality)));
}

DeliveryRider::Receipt DeliveryRider::Settle(::Quality riderQuality, ::Quality orderQuality, float income, float tipRate) {
  Receipt r;
  // An order two grades above the rider gives 5 - 2 = 3 stars and no tip. For a rider of equal or
  // higher quality, stars keep their initial value and a tip is possible.
  const int gap = static_cast<int>(orderQuality) - static_cast<int>(riderQuality);
  if (gap > 0) {
    r.stars = 5 - gap;
    return r;
  }
  const float tip = income * tipRate;
  if (tip > 0) {
    r.coin = true;
    // The fraction is cut off, not rounded: an income of 250 at a rate of 0.05 is 12.5, and 12 is
    // passed on.
    r.tip = Calculator::IncomeToMoney(std::trunc(tip));
  }
  return r;
}

engine::Routine DeliveryRider::Settlement(engine::Ref<Resident> resident) {
  // The collider stays off during the hand-over and comes back on in the last line, also when
  // there was no order.
  if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
  // The order leaves the bag before the throw, so ToDeliveryRoutine finds the next one in front
  // afterwards. The local pointer keeps this one alive across the waits.
  std::shared_ptr<OrderData> order = data->PopOrder();
  if (order) {
    Resident& building = Need(resident.Get(), "the residential building is gone");
    engine::Routine toss = ThrowPack(GetNode()->Position(), building.GetNode()->Position(), order->Quality);
    co_yield std::move(toss);
    // Fetched again after the wait, because the building may have been destroyed during the throw.
    Resident& at = Need(resident.Get(), "the residential building is gone");
    const float income = at.ThrowGold(order->Quality);
    float tipRate = 0;
    // Settle uses the rate only when the rider is good enough for the order, so the management
    // room is asked for in that case alone. Otherwise the rate stays 0 and no room is needed.
    if (static_cast<int>(quality) >= static_cast<int>(order->Quality)) {
      CompanyInside& inside = Need(CompanyInside::Instance(), "no headquarters interior");
      tipRate = Calculator::CompanyRangeTipsRate(Need(inside.GetRoom(RoomBase::RoomType::Management), "no management room").Level());
    }
    const Receipt receipt = Settle(quality, order->Quality, income, tipRate);
    StartCoroutine(at.ShowStar(receipt.stars, 5.0f));
    if (receipt.coin) at.AddTippingCoin(receipt.tip);
  }
  // Without an order nothing is thrown or paid, and the count grows by 0.
  Need(Company::Instance(), "no headquarters building").AddOrderCount(order ? 1 : 0);
  if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
}

engine::Routine DeliveryRider::Charging() {
  // Read before charging changes it. A rider that arrives with 0 was not offered as idle at the
  // end of its tour, so that happens here once it is charged. One sent home for lack of a resting
  // place was offered before it set out.
  const bool exhausted = Energy() <= 0;
  while (true) {
    // Charging ends when another 5 would go past 100: at 96 it stops, at 95 it takes one more
    // round.
    if (Energy() + DefaultEnergyAdd > DefaultEnergy) {
      if (exhausted) AddSelfToIdle();
      co_return;
    }
    co_yield engine::WaitForSeconds{1.0f};
    // The rate is cut to a whole number: 7.8 adds 7 per second.
    SetEnergy(Energy() + static_cast<int>(std::trunc(Calculator::DeliveryHealthRecoveryRate())));
  }
}

// ---- the four state routines -------------------------------------------------------------------

bool DeliveryRider::Arrived(float distance) const {
  // Measures the straight line to the agent's destination, not the path that is left. Without an
  // agent the rider does not count as arrived.
  const engine::NavMeshAgent* a = agent.Get();
  engine::Node* self = GetNode();
  return a && self && engine::Vector3::Distance(a->Destination(), self->Position()) < distance;
}

void DeliveryRider::SavePose() {
  // Called by WalkTo on arrival, so the record holds the last place reached and not a point on the
  // way.
  engine::Node* self = GetNode();
  data->SetPos(ToSaved(self->Position()));
  data->SetRot(ToSaved(self->Rotation()));
}

// The walk every state shares: resync the agent, head for the destination (read after the resync),
// wait for arrival and save the pose there. Nested, so the state routine goes on in the arrival frame.
engine::Routine DeliveryRider::WalkTo(std::function<engine::Vector3()> destination, float distance) {
  engine::Node* self = GetNode();
  Agent().Warp(self->Position());
  // The callback is called once, at the start of the walk; a target that moves later is not
  // followed.
  Agent().SetDestination(destination());
  co_yield engine::WaitUntil([this, distance] { return Arrived(distance); });
  SavePose();
}

void DeliveryRider::AddSelfToIdle() {
  if (DeliverymanMgr* mgr = DeliverymanMgr::Instance()) mgr->AddIdleDeliveryman(this);
}

engine::Routine DeliveryRider::ToRestRoutine() {
  engine::Node* self = GetNode();
  while (true) {
    if (state != States::ToRest) {
      co_yield engine::WaitForSeconds{kIdlePoll};
      continue;
    }
    ::Rest* rest = Need(SceneQuery::Instance(), "no town registry").QueryNearestRest(self->Position());
    // Without a resting place in town the rider goes home instead; ToHomeRoutine takes over at its
    // next poll.
    if (!rest) {
      state = States::ToHome;
      co_yield engine::WaitForSeconds{kIdlePoll};
      continue;
    }
    Rest = rest;
    engine::Routine walk = WalkTo([at = engine::Ref<::Rest>(rest)] { return at->ArrivePosWorld(); }, kArriveDistance);
    co_yield std::move(walk);
    // A resting rider is hidden by zero scale and by layer. Both are undone after the wait below.
    self->SetLocalScale(engine::Vector3::Zero());
    SetVisible(false);
    Agent().Warp(self->Position());
    // Nothing in this routine ends the rest; a new state set from outside does, such as the one
    // from RecvTask.
    co_yield engine::WaitUntil([this] { return state != States::ToRest; });
    self->SetEulerAngles(kLeaveEuler);
    self->SetLocalScale(engine::Vector3::One());
    // Set afresh because the level or a boost may have changed during the rest.
    Agent().SetSpeed(Speed());
    SetVisible(true);
  }
}

engine::Routine DeliveryRider::ToMerchantRoutine() {
  engine::Node* self = GetNode();
  while (true) {
    if (state != States::ToMerchant) {
      co_yield engine::WaitForSeconds{kIdlePoll};
      continue;
    }
    engine::Routine walk =
        WalkTo([this] { return Need(merchant.Get(), "the calling restaurant is gone").ArrivePosWorld(); }, kArriveDistance);
    co_yield std::move(walk);
    Agent().Warp(self->Position());
    Agent().SetEnabled(false);
    // This routine does not change the state itself; PackageEnd moves it on to ToDelivery. If it
    // is still ToMerchant after the hand-over, the loop walks again, to the merchant set by then.
    engine::Routine handOver = Need(merchant.Get(), "the calling restaurant is gone").DeliverymanArrive(Name());
    co_yield std::move(handOver);
    Agent().SetEnabled(true);
  }
}

engine::Routine DeliveryRider::ToDeliveryRoutine() {
  engine::Node* self = GetNode();
  while (true) {
    if (state != States::ToDelivery) {
      co_yield engine::WaitForSeconds{kIdlePoll};
      continue;
    }
    // Goes from stop to stop without the polling pause in between.
    while (state == States::ToDelivery) {
      auto& orders = data->Orders();
      if (orders.empty()) {
        // The whole tour is charged once, at its end. From 100, one order leaves 50, and the rider
        // rests and is idle again. Two leave 0, and three would give -50, stored as 0; the rider
        // then goes home and is not yet offered as idle.
        SetEnergy(Energy() - m_energyReduceThisPacking);
        if (Energy() <= 0) {
          state = States::ToHome;
        } else {
          state = States::ToRest;
          AddSelfToIdle();
        }
        continue;
      }
      // The order stays at the front during the walk and is taken out in Settlement, so a record
      // saved on the way still contains it.
      const std::shared_ptr<OrderData> order = orders.front();
      Resident* resident = order ? Need(SceneQuery::Instance(), "no town registry").QueryResident(order->ResidentialBuilding()) : nullptr;
      if (!resident) {
        // A null order, or one whose building is not found, is dropped without pay. Left in place
        // it would hold up the tour, since the loop takes the front order each time.
        orders.erase(orders.begin());
        continue;
      }
      Agent().SetEnabled(true);
      engine::Ref<Resident> target = resident;
      engine::Routine walk = WalkTo([target] { return target->ArrivePosWorld(); }, kArriveResidentDistance);
      co_yield std::move(walk);
      Agent().Warp(self->Position());
      Agent().SetEnabled(false);
      engine::Routine settle = Settlement(target);
      co_yield std::move(settle);
      Agent().SetEnabled(true);
    }
  }
}

engine::Routine DeliveryRider::ToHomeRoutine() {
  engine::Node* self = GetNode();
  while (true) {
    if (state != States::ToHome) {
      co_yield engine::WaitForSeconds{kIdlePoll};
      continue;
    }
    Company* hq = Need(SceneQuery::Instance(), "no town registry").company();
    engine::Routine walk = WalkTo([at = engine::Ref<Company>(hq)] { return Need(at.Get(), "no headquarters building").GetCompanyPos(); },
                                 kArriveDistance);
    co_yield std::move(walk);
    self->SetLocalScale(engine::Vector3::Zero());
    // Stopped here, not when it leaves: a call may set the restaurant's path in the very frame the
    // wait below ends, and a warp then would drop that path for good.
    Agent().Warp(self->Position());
    // A rider that comes home exhausted also appears inside the headquarters. The flag keeps it
    // from being announced twice.
    if (Energy() == 0 && !ExsistInCompany) {
      ExsistInCompany = true;
      Need(CompanyInside::Instance(), "no headquarters interior").DeliveryManComing(this);
    }
    SetVisible(false);
    // A rider that still has energy charges here too; with 96 or more the routine returns at once.
    engine::Routine charge = Charging();
    co_yield std::move(charge);
    co_yield engine::WaitUntil([this] { return state != States::ToHome; });
    self->SetEulerAngles(kLeaveEuler);
    self->SetLocalScale(engine::Vector3::One());
    Agent().SetSpeed(Speed());
    SetVisible(true);
  }
}
