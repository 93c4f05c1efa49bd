/*
 * Runs a residential building that receives orders and holds tips. Start finds its area by name,
 * registers there and prepares the hidden rating panel. Tip coins are tracked both here and in the
 * area's pickup list, so a touch or the area's automatic collection can take them; a picked coin
 * reports back, leaves the list and bounces the building. The animator and the per-frame update
 * sleep between bounces.
 */
#include "town/Resident.h"

#include <algorithm>

#include "data/Calculator.h"
#include "delivery/DeliveryPackEffects.h"
#include "foundation/ResLoadManager.h"
#include "foundation/ui/Hud.h"
#include "incidents/BoostMarkers.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIPackage.h"
#include "town/DeliveryCoinUI.h"
#include "town/HudResident.h"
#include "town/Rest.h"
#include "town/Reward.h"
#include "town/SceneQuery.h"

namespace {
// The rating bubble and the coin pop come from this package; a run without the UI packages has none.
constexpr const char* kScenePackage = "SceneUI";
bool HasScenePackage() { return fgui::UIPackage::GetByName(kScenePackage) != nullptr; }

// A coin whose node is already waiting for destruction counts as gone, even while its handle still
// resolves.
bool Live(const engine::Ref<Reward>& coin) {
  Reward* r = coin.Get();
  return r && r->GetNode() && !r->GetNode()->IsDestroyPending();
}
}  // namespace

Resident::~Resident() = default;

bool Resident::IsUnlock() const {
  Rest* r = rest.Get();
  return r && r->IsUnlock();
}

void Resident::Start() {
  coinShouldShow.clear();
  CoinPrefab = ResLoadManager::Instance()->GetPrefab(kCoinPrefab);
  engine::Node* node = GetNode();
  SceneQuery* query = SceneQuery::Instance();
  rest = query ? query->QueryRest(restName) : nullptr;
  // Without an area the building gets neither animator nor panel, so Duang returns early and
  // ShowStar has no bubble to show.
  if (!rest) {
    engine::Log::Info(node->Name() + " 没有配置合适的区域-" + restName);
    return;
  }
  rest->RegisterResident(this);
  // The animator only runs during bounces.
  animator = GetComponent<engine::Animator>();
  if (engine::Animator* a = animator.Get()) a->SetCullingMode(engine::AnimatorCullingMode::CullCompletely);
  animator_cd = 0;
  MakePanel();
}

void Resident::MakePanel() {
  engine::Node* node = GetNode();
  engine::Node* panel = engine::Node::Create("住宅楼" + node->Name() + "面板");
  panel->SetLayer(engine::Layers::NameToLayer("UI"));
  panel->SetParent(node, false);
  panel->SetLocalPosition({0, 20, 0});
  panel->SetLocalScale(engine::Vector3::One() * 0.05f);
  expression = panel;
  if (HasScenePackage()) hud = std::make_shared<HudResident>(panel);
  panel->SetActive(false);
}

void Resident::Update() {
  engine::Animator* a = animator.Get();
  if (!a || !a->Enabled()) {
    // Out of the frame's walk until the next bounce: only a bounce turns the animator back on.
    SetUpdateIdle(true);
    return;
  }
  animator_cd -= engine::Time::DeltaTime();
  if (animator_cd <= 0) {
    a->SetEnabled(false);
    a->SetCullingMode(engine::AnimatorCullingMode::CullCompletely);
  }
}

namespace {
// The coroutine's own parameter keeps the pack alive until its run has ended.
engine::Routine RunMoveUp(std::shared_ptr<DeliveryMoveUpPack> pack) {
  engine::Routine run = pack->Run();
  co_yield std::move(run);
}
}  // namespace

void Resident::MakeMoveUpPack(::Quality quality) {
  StartCoroutine(RunMoveUp(std::make_shared<DeliveryMoveUpPack>(GetNode()->Position(), quality)));
}

void Resident::Duang() {
  engine::Animator* a = animator.Get();
  if (!a) return;
  a->SetEnabled(true);
  a->SetCullingMode(engine::AnimatorCullingMode::AlwaysAnimate);
  animator_cd = kBounceSeconds;
  // Update puts itself to sleep once the animator is off; without this wake-up the countdown would
  // not run and the animator would stay on. Another bounce during the countdown starts the two
  // seconds afresh.
  SetUpdateIdle(false);
  a->SetTrigger(kAnimTrigger);
}

float Resident::ThrowGold(::Quality quality) {
  float income = Calculator::OrderInComeByQuality(quality);
  engine::Node* node = GetNode();
  // The doubling comes before both the display and the return, so the caller gets the amount the
  // coin shows: 10 becomes 20 in both places.
  if (node->GetComponent<DoubleRevenueBufferGroup::Buffer>()) income *= 2;
  // Only shown: without its package the order is still settled.
  if (!HasScenePackage()) return income;
  engine::Node* anchor = engine::Node::Create("CoinUI");
  anchor->SetParent(node, false);
  anchor->SetPosition(node->Position());
  StartCoroutine(DeliveryCoinUI::Play(std::make_shared<DeliveryCoinUI>(anchor, Calculator::IncomeToMoney(income))));
  return income;
}

engine::Routine Resident::ShowStar(int good, float duration) {
  // The caller may run this on itself: reach the building through a handle after the wait.
  engine::Ref<Resident> self(this);
  if (engine::Node* panel = expression.Get()) {
    panel->SetActive(true);
    // The panel exists without the UI package too, but then has no hud to fill.
    if (hud) hud->ShowStart(good);
  }
  co_yield engine::WaitForSeconds{duration};
  if (Resident* me = self.Get())
    if (engine::Node* panel = me->expression.Get()) panel->SetActive(false);
}

void Resident::AddTippingCoin(const Money& gold) {
  // Expired coins are dropped first, so they never hold a place under the cap.
  std::erase_if(coinShouldShow, [](const engine::Ref<Reward>& c) { return !Live(c); });
  // At four live coins a further tip is dropped without a coin; its value is not added to another
  // one.
  if (static_cast<int>(coinShouldShow.size()) >= kMaxCoins) return;
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!CoinPrefab || !loader) {
    engine::Log::Error(std::string("Resident: no coin template ") + kCoinPrefab);
    return;
  }
  engine::Node* node = GetNode();
  // The purge above leaves only live coins, so the last one has a node to read. Coins stack: the
  // first starts 20 above the building, the next 20 above wherever the first is now.
  engine::Vector3 base = coinShouldShow.empty() ? node->Position() : coinShouldShow.back()->GetNode()->Position();
  engine::Node* coin = loader->Instantiate(*CoinPrefab, base + engine::Vector3{0, kCoinDropHeight, 0},
                                           engine::Quaternion(), node);
  if (!coin) return;
  Money value = gold;
  // Fixed when the coin drops; a buffer that starts or ends later does not change its worth.
  if (node->GetComponent<DoubleTheTipBufferGroup::Buffer>()) value *= Money(2);
  Reward* reward = coin->AddComponent<Reward>();
  engine::Ref<Resident> self(this);
  reward->Init(value, [self](Reward* picked) {
    if (Resident* me = self.Get()) me->OnCoinPicked(picked);
  });
  coinShouldShow.emplace_back(reward);
  if (Rest* r = rest.Get()) r->AddtoPickupLst(reward);
}

void Resident::OnCoinPicked(Reward* coin) {
  // Removal frees a place under the cap for the next tip.
  std::erase_if(coinShouldShow, [coin](const engine::Ref<Reward>& c) { return c.Get() == coin; });
  Duang();
}

void Resident::TouchBuilding() {
  // Searches from the back for the newest coin and passes over those already being destroyed,
  // which stay listed until the next tip or pickup.
  auto newest = std::find_if(coinShouldShow.rbegin(), coinShouldShow.rend(), Live);
  if (newest != coinShouldShow.rend()) {
    (*newest)->Pickup(true);
    return;
  }
  engine::Log::Info(GetNode()->Name() + "没有待拾取的小费");
}
