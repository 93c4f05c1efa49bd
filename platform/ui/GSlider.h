#pragma once
// A slider: a progress bar the player can set; onChanged reports changes made through it.
#include "platform/ui/GProgressBar.h"

namespace fgui {

class GSlider : public GProgressBar {
 public:
  GSlider() { opaque_ = true; }
  EventListener onChanged;
  bool wholeNumbers = false;
  // A change made by the player: rounded when wholeNumbers, clamped, reported by onChanged.
  void SetValueByUser(float v);
  void Dispose() override;
};

}  // namespace fgui
