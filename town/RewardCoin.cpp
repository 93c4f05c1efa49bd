#include "town/RewardCoin.h"

#include "foundation/GameObjectRunningParametersLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

namespace {
// Made outside the routine: a lambda with captures built inside a co_yield is destroyed twice.
engine::WaitUntil Over(engine::TweenPtr tween) {
  return engine::WaitUntil([tween] { return !tween->IsActive(); });
}
}  // namespace

RewardCoin::RewardCoin(engine::Node* object, const Money& amount) : Hud(object, "SceneUI", "DigitalAnimation") {
  if (view && view->m_AddGoldCoins && view->m_AddGoldCoins->m_n2)
    view->m_AddGoldCoins->m_n2->SetText("+" + amount.ToString());
  object->SetLocalScale(engine::Vector3::One() * (0.05f * GameObjectRunningParametersLoader::UIAddCoin_Scale()));
  // A press that starts on the number still reaches the town's swipe check.
  if (view && view->view) view->view->displayObject()->IsEnableCameraMove = true;
}

engine::Routine RewardCoin::Run() {
  engine::Ref<engine::Node> object = bindGameObject;
  if (!object) co_return;
  engine::Log::Info("==============================start===============================");
  engine::TweenPtr rise = engine::Tweens::MoveY(object.Get(), kRiseHeight, kRiseSeconds);
  co_yield Over(rise);
  engine::Log::Info("==============================over===============================");
  if (object) engine::Destroy(object.Get());
}
