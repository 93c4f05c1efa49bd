/*
 * Builds the visual extras of an incident: reward numbers on a fresh "CoinUI" node, and effects
 * spawned from templates through IncidentSpawner. The effects can come back null when their
 * template is missing, while the numbers need no template here.
 */
#include "incidents/IncidentEffects.h"

#include "incidents/IncidentSpawner.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "town/RewardCoin.h"

namespace IncidentEffects {

engine::Node* RisingReward(engine::Component* runner, engine::Node* parent, engine::Vector3 at, const Money& reward) {
  engine::Node* coin = engine::Node::Create("CoinUI");
  if (parent) coin->SetParent(parent, false);
  // Set after parenting, so that `at` holds as a world position whatever the parent's pose.
  coin->SetPosition(at);
  RewardCoin number(coin, reward);
  // Without a runner the routine is not started and the number does not rise.
  if (runner) runner->StartCoroutine(number.Run());
  return coin;
}

engine::Node* StillReward(engine::Node* parent, engine::Vector3 local, const Money& reward) {
  engine::Node* coin = engine::Node::Create("CoinUI");
  if (parent) coin->SetParent(parent, false);
  coin->SetLocalPosition(local);
  RewardCoin number(coin, reward);
  return coin;
}

engine::Node* Smoke(engine::Node* parent, engine::Vector3 at, engine::Quaternion rotation) {
  engine::Node* smoke = IncidentSpawner::Spawn(kSmoke, parent);
  if (!smoke) return nullptr;
  smoke->SetPosition(at);
  smoke->SetRotation(rotation);
  // Smoke with a parent goes when the parent does; loose smoke has no such owner, so it gets its
  // own 3 s limit.
  if (!parent) engine::Destroy(smoke, kLooseEffectLife);
  return smoke;
}

engine::Node* Attach(const std::string& path, engine::Node* parent) { return IncidentSpawner::Spawn(path, parent); }

}  // namespace IncidentEffects
