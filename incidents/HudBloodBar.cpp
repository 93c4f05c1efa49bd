/*
 * Builds the tap button on the given frame and keeps handles to its bar and text for later calls.
 * A part the view lacks leaves its handle null, and the calls that need it do nothing.
 */
#include "incidents/HudBloodBar.h"

#include "platform/core/Node.h"

HudBloodBar::HudBloodBar(engine::Node* frame) : Hud(frame, "SceneUI", "BtnThief") {
  btn = view ? view->view : nullptr;
  if (view && view->m_BloodStripBar) {
    _bloodBar = view->m_BloodStripBar->m_bar;
    _text = view->m_BloodStripBar->m_describe;
  }
  frame->SetLocalPosition({0, 10, 0});
  frame->SetLocalScale(engine::Vector3::One() * 0.1f);
  SetFill(1);
  if (btn) btn->displayObject()->IsEnableCameraMove = true;
}

void HudBloodBar::Play() {
  if (view && view->m_t0) view->m_t0->Play();
}

void HudBloodBar::SetFill(float amount) {
  if (_bloodBar) _bloodBar->SetFillAmount(amount);
}

// A missing bar reads as 0, just like an empty one.
float HudBloodBar::Fill() const { return _bloodBar ? _bloodBar->fillAmount() : 0.f; }
