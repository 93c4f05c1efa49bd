/*
 * Shows a money text on an anchor object, lifts the anchor with a tween and destroys it when the
 * tween ends.
 */
#include "town/DeliveryCoinUI.h"

#include "data/Calculator.h"
#include "foundation/GameObjectRunningParametersLoader.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

namespace {
// Made outside the routine: a lambda with captures built inside a co_yield is destroyed twice.
engine::WaitUntil Over(engine::TweenPtr tween) {
  // The tween is captured by value, so the wait keeps it alive for as long as it asks about it.
  return engine::WaitUntil([tween] { return !tween->IsActive(); });
}
}  // namespace

DeliveryCoinUI::DeliveryCoinUI(engine::Node* anchor, const Money& money) : Hud(anchor, "SceneUI", "AddGoldCoins") {
  duration = GameObjectRunningParametersLoader::UIAddCoin_Life();
  // Height follows from time and speed: a life of 2 and a speed of 1.5 give 3.
  high = duration * GameObjectRunningParametersLoader::UIAddCoin_Speed();
  if (view && view->m_n2) view->m_n2->SetText("+" + Calculator::GoldToString(money));
  anchor->SetLocalScale(engine::Vector3::One() * (0.05f * GameObjectRunningParametersLoader::UIAddCoin_Scale()));
  if (view && view->view) view->view->displayObject()->IsEnableCameraMove = true;
}

DeliveryCoinUI::DeliveryCoinUI(engine::Node* anchor, float rise, float seconds)
    : Hud(anchor, "SceneUI", "DigitalAnimation"), high(rise), duration(seconds) {}

engine::Routine DeliveryCoinUI::Run() {
  engine::Ref<engine::Node> anchor = bindGameObject;
  if (!anchor) co_return;
  engine::TweenPtr rise = engine::Tweens::MoveY(anchor.Get(), high, duration);
  co_yield Over(rise);
  engine::Destroy(anchor.Get());
}

// The shared pointer is a by-value parameter, so it lives in the coroutine's frame until Run has
// finished.
engine::Routine DeliveryCoinUI::Play(std::shared_ptr<DeliveryCoinUI> pop) { co_yield pop->Run(); }
