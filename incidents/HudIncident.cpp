/*
 * Builds the bubble on the given frame, then picks its picture from a table keyed by incident
 * kind. The view's parts are checked before use, so a bubble without an icon or button is still
 * constructed.
 */
#include "incidents/HudIncident.h"

#include "platform/core/Node.h"

HudIncident::HudIncident(engine::Node* frame, E_TriggerType type) : Hud(frame, "TownEvent", "BtnBubble") {
  // Filled before the SetIcon call below, which would otherwise find no entry.
  LstIcon = {{E_TriggerType::Tornado, "ui://7zka63zlqqq9c"},       {E_TriggerType::RoadDamage, "ui://7zka63zlqqq97"},
             {E_TriggerType::StealFood, "ui://7zka63zlnr35r"},     {E_TriggerType::PeerCompetition, "ui://7zka63zlqqq99"},
             {E_TriggerType::Fire, "ui://7zka63zlqqq9a"},          {E_TriggerType::Storm, "ui://7zka63zlqqq96"}};
  _icon = view && view->m_n3 ? view->m_n3->m_icon : nullptr;
  _btn = view ? view->view : nullptr;
  if (_btn)
    if (engine::Node* n = _btn->displayObject()->node()) n->SetName(frame->Name() + "气泡");
  SetIcon(type);
  frame->SetLocalScale(engine::Vector3::One() * 0.1f);
  // A press that starts on the bubble still reaches the town's swipe check.
  if (_btn) _btn->displayObject()->IsEnableCameraMove = true;
}

// A kind without an entry leaves the current picture in place.
void HudIncident::SetIcon(E_TriggerType type) {
  auto it = LstIcon.find(type);
  if (_icon && it != LstIcon.end()) _icon->SetUrl(it->second);
}
