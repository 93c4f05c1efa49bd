#pragma once
// The tap bubble with an icon over the tornado, the road damage and the flood.
#include <map>
#include <memory>
#include <string>

#include "foundation/ui/Hud.h"
#include "incidents/E_TriggerType.h"
#include "views/TownEvent/UI_BtnBubble.h"

class HudIncident : public Hud<TownEvent::UI_BtnBubble> {
public:
  std::shared_ptr<fgui::GLoader> _icon;
  std::shared_ptr<fgui::GComponent> _btn;
  std::map<E_TriggerType, std::string> LstIcon;

  HudIncident(engine::Node* frame, E_TriggerType type);
  void SetIcon(E_TriggerType type);
};
