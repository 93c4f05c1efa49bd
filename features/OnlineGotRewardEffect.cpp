/*
 * Adds the coin component to the main screen's widget and removes it after a delay. EffectRun does
 * nothing if the widget, its view, the effect or the engine is missing.
 */
#include "features/OnlineGotRewardEffect.h"

#include "foundation/MainPageController.h"
#include "platform/core/Engine.h"
#include "platform/core/Task.h"
#include "platform/ui/UI.h"
#include "views/OnlineDuration/UI_GoldCoins.h"

namespace {
// Holding self by shared pointer keeps the effect alive through the wait, even if the caller drops
// it at once.
engine::Task Run(std::shared_ptr<OnlineGotRewardEffect> self) {
  co_await engine::Delay{OnlineGotRewardEffect::kShowSeconds};
  if (self->effect) self->effect->Dispose();
}
}  // namespace

OnlineGotRewardEffect::OnlineGotRewardEffect() : CenterPlayEffect(CreateEffect()) {}

std::shared_ptr<OnlineGotRewardEffect> OnlineGotRewardEffect::Create() { return std::make_shared<OnlineGotRewardEffect>(); }

std::shared_ptr<fgui::GComponent> OnlineGotRewardEffect::CreateEffect() { return OnlineDuration::UI_GoldCoins::CreateComponent(); }

// Uses shared_from_this, so the object must be owned by a shared pointer, as Create ensures.
void OnlineGotRewardEffect::EffectRun() {
  auto widget = MainPageController::maintableWidget.lock();
  auto* e = engine::Engine::Current();
  if (!widget || !widget->view || !effect || !e) return;
  widget->view->AddChild(effect);
  e->StartTask(Run(std::static_pointer_cast<OnlineGotRewardEffect>(shared_from_this())), std::weak_ptr<const void>(widget));
}
