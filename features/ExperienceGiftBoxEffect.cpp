/*
 * Plays the experience effect over the main widget and then highlights the top bar. The
 * constructor keeps weak handles to the bar's parts, EffectRun attaches the component and starts
 * Run, and Run holds the effect object through both waits before disposing the component, 1.25 +
 * 0.5 = 1.75 s after the start.
 */
#include "features/ExperienceGiftBoxEffect.h"

#include "foundation/MainPageController.h"
#include "platform/core/Engine.h"
#include "platform/core/Task.h"
#include "platform/ui/UI.h"
#include "views/Top/UI_Experience.h"
#include "views/Top/UI_TopNav.h"

namespace {
engine::Task Run(std::shared_ptr<ExperienceGiftBoxEffect> self) {
  co_await engine::Delay{ExperienceGiftBoxEffect::kShowSeconds};
  if (auto t = self->titleCompanyTransition.lock()) t->Play();
  // Locked once and held across the second wait, so the light switched on is the one switched off.
  auto light = self->goldLight.lock();
  if (light) light->SetVisible(true);
  co_await engine::Delay{ExperienceGiftBoxEffect::kLightSeconds};
  // Effects close together share the light: the first to end hides it.
  if (light) light->SetVisible(false);
  if (self->effect) self->effect->Dispose();
}
}  // namespace

ExperienceGiftBoxEffect::ExperienceGiftBoxEffect(const std::shared_ptr<Top::UI_TopNav>& topNav)
    : CenterPlayEffect(CreateEffect()) {
  if (!topNav) return;
  titleCompanyTransition = topNav->m_t0;
  if (auto& level = topNav->m_TitleCompanyPlayerLevel; level && level->m_BtnUpgrade) goldLight = level->m_BtnUpgrade->m_light;
}

std::shared_ptr<ExperienceGiftBoxEffect> ExperienceGiftBoxEffect::Create(const std::shared_ptr<Top::UI_TopNav>& topNav) {
  return std::make_shared<ExperienceGiftBoxEffect>(topNav);
}

std::shared_ptr<fgui::GComponent> ExperienceGiftBoxEffect::CreateEffect() { return Top::UI_Experience::CreateComponent(); }

void ExperienceGiftBoxEffect::EffectRun() {
  auto widget = MainPageController::maintableWidget.lock();
  auto* e = engine::Engine::Current();
  if (!widget || !widget->view || !effect || !e) return;
  widget->view->AddChild(effect);
  // The cast needs this object to be owned by a shared_ptr, which Create provides.
  auto self = std::static_pointer_cast<ExperienceGiftBoxEffect>(shared_from_this());
  e->StartTask(Run(std::move(self)), std::weak_ptr<const void>(widget));
}
