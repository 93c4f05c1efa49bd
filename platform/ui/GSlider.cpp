/*
 * Stores the player's value before onChanged runs, so listeners read the new one, and stays silent
 * when nothing changed.
 */
#include "platform/ui/GSlider.h"

#include <algorithm>
#include <cmath>

namespace fgui {

void GSlider::SetValueByUser(float v) {
  // std::clamp needs an upper bound no lower than the lower one, hence the max.
  v = std::clamp(v, min_, std::max(min_, max_));
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  SetValue(v);
  onChanged.Call();
}

void GSlider::Dispose() {
  if (IsDisposed()) return;
  onChanged.Clear();
  GProgressBar::Dispose();
}

}  // namespace fgui
