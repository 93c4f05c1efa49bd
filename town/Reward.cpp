/*
 * Runs a tip coin from its drop to its payment. Until it is picked, Update spins it and counts its
 * life down; a tap or another caller's Pickup starts PickupRoutine, which hides the coin, waits,
 * pays and destroys it. The _picked flag links these paths: it stops the expiry and blocks a
 * second payment. Coins that touch each other are frozen in place by Settle.
 */
#include "town/Reward.h"

#include <utility>

#include "data/Calculator.h"
#include "foundation/ResLoadManager.h"
#include "headquarters/Company.h"
#include "platform/components/Collider.h"
#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneLoader.h"
#include "town/EasyCamera.h"
#include "town/Resident.h"
#include "town/TownWallet.h"

void Reward::Init(const Money& value, std::function<void(Reward*)> onPicked) {
  gold = value;
  callback = std::move(onPicked);
  life = kLife;
  RotationSpeed = kRotationSpeed;
  EffectScale = kEffectScale;
}

void Reward::Start() {
  if (engine::Node* n = GetNode()) resi = n->GetComponentInParent<Resident>(true);
}

void Reward::Update() {
  engine::Node* n = GetNode();
  // A picked coin is being paid: it no longer expires.
  if (!_picked) {
    life -= engine::Time::DeltaTime();
    if (life < 0) {
      engine::Destroy(n);
      return;
    }
  }
  // Scaled by the frame time, so the spin keeps its pace at any frame rate: at speed 360, a 0.02 s
  // frame turns it by 7.2.
  if (RotationSpeed != 0) n->Rotate({0, RotationSpeed * engine::Time::DeltaTime(), 0}, true);
}

void Reward::OnMouseDown() {
  if (!EasyCamera::IsClickUGUI()) Pickup(true);
}

void Reward::OnCollisionEnter(const engine::Collision& collision) {
  engine::Node* other = collision.collider ? collision.collider->GetNode() : nullptr;
  Reward* coin = other ? other->GetComponentInParent<Reward>(true) : nullptr;
  if (!coin || coin == this) return;
  // Both sides hear the contact; settling twice changes nothing.
  Settle();
  coin->Settle();
}

void Reward::Settle() {
  auto* body = GetComponent<engine::Rigidbody>();
  if (!body) return;
  const int frozen = engine::FreezePosition | engine::FreezeRotationX | engine::FreezeRotationZ;
  // Already settled, so repeated contacts leave the body untouched.
  if (!body->UseGravity() && body->Constraints() == frozen) return;
  body->SetUseGravity(false);
  body->SetVelocity({0, 0, 0});
  body->SetAngularVelocity({0, 0, 0});
  body->SetConstraints(frozen);
}

void Reward::Pickup(bool byHand) {
  if (_picked) return;
  StartCoroutine(PickupRoutine(byHand));
}

Money Reward::Credit(const Money& value) {
  // The factor counts whole times only: 1.9 pays once.
  const long factor = static_cast<long>(Calculator::OrderIncomeTimes());
  // Worth 50 at a factor of 2.7, the coin pays 100.
  return value * Money(factor);
}

engine::Routine Reward::PickupRoutine(bool byHand) {
  if (_picked) co_return;
  // Set before the first wait, so a tap and a branch collection within the pay delay cannot both
  // pay.
  _picked = true;
  RotationSpeed = 0;
  engine::Node* node = GetNode();
  if (auto tpl = ResLoadManager::Instance()->GetPrefab(kEffect))
    if (engine::SceneLoader* loader = engine::SceneLoader::Current()) loader->Instantiate(*tpl, node);
  if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
  // The node lives on through the delay, so its colliders go off now to stop further taps and
  // contacts.
  for (engine::Collider* c : node->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
  // Runs before the delay, so the listener hears of the pick before the money arrives.
  if (callback) callback(this);
  co_yield engine::WaitForSeconds{kPayDelay};
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetUseGravity(false);
  const Money credit = Credit(gold);
  Company* company = Company::Instance();
  // A hand pick without a company still pays, through the town wallet.
  if (byHand && company) {
    company->SetGoldByHand(company->GoldByHand() + credit);
    engine::Log::Info("小费拾取成功，获得" + Calculator::GoldToString(credit));
  } else {
    TownWallet::SetGold(TownWallet::Gold() + credit);
  }
  engine::Destroy(node);
}
